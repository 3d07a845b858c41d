// The entry, comment and warning windows on screen (offscreen): keys typed
// into their boxes, their buttons, Esc and the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <functional>

#include "document/doc_fixture.h"
#include "entry/forms_qt.h"
#include "entry/install.h"
#include "platform/commands.h"
#include "mainwindow/rulecommands.h"
#include "support/qt_app.h"
#include "view/view.h"
#include "platform/qt/qtrichbox.h"

namespace qv {
namespace {

// Each test installs the entry forms on a fresh document state, queues its checks with WhenShown
// before the call that opens a modal window, and reads the document once that call returns.
class EntryUi : public DocTest {
 protected:
  EntryUi() {
    TestApp();
    InstallEntryForms(S, commands, nullptr);
  }
  ~EntryUi() override {
    // The windows belong to this test's state; menus die with their window.
    QList<QPointer<QDialog>> dialogs;
    // All dialogs are gathered before any is deleted. A QPointer turns null if its dialog is
    // destroyed by an earlier delete, and deleting null does nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w)) dialogs.append(d);
    for (const QPointer<QDialog>& d : dialogs) delete d.data();
  }

  // Returns the first top-level widget with that object name, cast to T. The result is null when
  // no widget has the name or when that widget is not a T.
  template <class T>
  static T* Dialog(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(name)) return qobject_cast<T*>(w);
    return nullptr;
  }
  static void Type(QWidget* box, const std::string& text) {
    for (char c : text) {
      // Qt's key codes for letters are the upper-case ASCII codes, so 'x' is sent as key 'X' with
      // the text "x". Other characters are sent as their own code. Only presses are sent, no
      // releases.
      const int key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar::fromLatin1(c)));
      QApplication::sendEvent(box, &press);
    }
  }
  static void Key(QWidget* box, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(box, &press);
  }
  static void Click(QWidget* dialog, const char* button) {
    // A missing button fails the test, but the fatal assertion returns from this helper only; the
    // caller goes on.
    auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  // A left click (with `mods`) on the box at a document position, scrolled into view.
  static void ClickAt(QtRichBox* b, int qtPos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    b->Flush();
    QTextCursor c(b->document());
    c.setPosition(qtPos);
    QScrollBar* bar = b->verticalScrollBar();
    // Scrolls by the distance from the position's centre to mid-viewport. For example, a centre at
    // y 900 in a 400-pixel viewport scrolls by 700, which brings it to y 200.
    bar->setValue(bar->value() + b->cursorRect(c).center().y() - b->viewport()->height() / 2);
    // The rect is read again after scrolling, because cursorRect is in viewport coordinates and
    // has moved.
    const QPoint p = b->cursorRect(c).center() + QPoint(1, 0);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, p, b->viewport()->mapToGlobal(p), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
      QApplication::sendEvent(b->viewport(), &e);
    }
    // The click must put the caret exactly on qtPos; otherwise the test fails and only this helper
    // returns.
    ASSERT_EQ(b->textCursor().position(), qtPos);
  }
  // Runs `act` once the next modal window is up; closes it if `act` left it open.
  void WhenShown(std::function<void()> act) {
    // A zero-delay timer runs `act` when the event loop next turns, which the modal window's own
    // loop does. So WhenShown must be called before the call that shows the window. `act` is
    // copied in, since the lambda outlives this call.
    QTimer::singleShot(0, [act] {
      act();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(0);
    });
  }

  CommandRegistry commands;
};

TEST_F(EntryUi, APremiseTypedAndContinuedIsAdded) {
  WhenShown([] {
    auto* d = Dialog<TestParserDialog>("TestParser");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Premise Rule: Enter a premise"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("StatusLine"))->text(),
              QStringLiteral("Suggestion: Use letters a-j for bound variables"));
    Type(d->Box(), "x=y");
    Click(d, "cmdContinue");
    EXPECT_FALSE(d->isVisible());
  });
  // The premise command shows the window modally; the lines below run after it has closed.
  optPremise_Click(S);
  ASSERT_EQ(S.Doc.StmtCount, 1);
  EXPECT_EQ(Formula(1), "x=y");
  EXPECT_EQ(Line(1).Rule, kRulePremise);
  EXPECT_EQ(S.Doc.RuleMode, 0);
  Check();
}

TEST_F(EntryUi, AFailedCheckKeepsTheWindowOpenUntilCancel) {
  WhenShown([this] {
    auto* d = Dialog<TestParserDialog>("TestParser");
    ASSERT_NE(d, nullptr);
    // "x=" does not parse: Continue leaves the window up with a status message and at least one
    // beep.
    Type(d->Box(), "x=");
    Click(d, "cmdContinue");
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->findChild<QLabel*>(QStringLiteral("StatusLine"))->text(), QString());
    EXPECT_GE(host.beeps, 1);
    Click(d, "cmdCancel");
    EXPECT_FALSE(d->isVisible());
  });
  optPremise_Click(S);
  // Cancel is reported through ParseErr as "Cancelled", adds no statement and leaves the proof
  // unmarked as changed.
  EXPECT_EQ(S.Parser.ParseErr, "Cancelled");
  EXPECT_EQ(S.Doc.StmtCount, 0);
  EXPECT_FALSE(S.Ui.ProofChanged);
}

TEST_F(EntryUi, EscAndTheCloseBoxAbandonTheEntry) {
  WhenShown([] {
    auto* d = Dialog<TestParserDialog>("TestParser");
    ASSERT_NE(d, nullptr);
    Type(d->Box(), "x=y");
    Key(d->Box(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  optPremise_Click(S);
  EXPECT_EQ(S.Doc.StmtCount, 0);

  WhenShown([] {
    auto* d = Dialog<TestParserDialog>("TestParser");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Box()->Text(), "");  // every opening starts empty
    Type(d->Box(), "x=y");
    // The close box abandons the entry just as Cancel does.
    d->close();
  });
  optPremise_Click(S);
  EXPECT_EQ(S.Parser.ParseErr, "Cancelled");
  EXPECT_EQ(S.Doc.StmtCount, 0);
  EXPECT_EQ(S.Doc.RuleMode, 0);
}

TEST_F(EntryUi, TheAtKeyAndCtrlKeysInTheBox) {
  WhenShown([] {
    auto* d = Dialog<TestParserDialog>("TestParser");
    ASSERT_NE(d, nullptr);
    Type(d->Box(), "x@s");
    EXPECT_EQ(d->Box()->Text(), "xes");
    d->Box()->SetSelStart(1);
    d->Box()->SetSelLength(1);
    EXPECT_EQ(d->Box()->SelFontName(), kSymbolFont);
    d->Box()->SetSelStart(3);
    // With the caret at 3, Ctrl+A inserts the ALL template there rather than selecting all.
    Key(d->Box(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d->Box()->Text(), "xesALL():");
    Click(d, "cmdContinue");  // "xesALL():" does not parse: stays open
    EXPECT_TRUE(d->isVisible());
    // Clear empties the box, so the retyped "x@s" is the only text and parses. The formula is
    // stored with blanks around the glyph.
    Click(d, "cmdClear");
    Type(d->Box(), "x@s");
    Click(d, "cmdContinue");
    EXPECT_FALSE(d->isVisible());
  });
  optPremise_Click(S);
  ASSERT_EQ(S.Doc.StmtCount, 1);
  EXPECT_EQ(Formula(1), "x @ s");
}

TEST_F(EntryUi, DeleteAndShiftDeleteTakeTheUndoSnapshotAndLeaveTheClipboard) {
  WhenShown([] {
    auto* d = Dialog<TestParserDialog>("TestParser");
    ASSERT_NE(d, nullptr);
    auto* undo = d->findChild<QPushButton*>(QStringLiteral("CmdUndo"));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Type(d->Box(), "abc");
    // With the caret at 0, Delete removes 'a', then Shift+Delete removes 'b'. Neither writes the
    // clipboard.
    d->Box()->SetSelStart(0);
    // The key as the desktop delivers it, with its DEL text.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(d->Box(), &del);
    EXPECT_EQ(d->Box()->Text(), "bc");
    EXPECT_TRUE(undo->isEnabled());
    QKeyEvent shiftDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(d->Box(), &shiftDel);
    EXPECT_EQ(d->Box()->Text(), "c");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    // The one-level Undo brings back the text from before the last deletion, "bc", not the typed
    // "abc".
    Click(d, "CmdUndo");
    EXPECT_EQ(d->Box()->Text(), "bc");
    Click(d, "cmdCancel");
  });
  optPremise_Click(S);
}

TEST_F(EntryUi, TabOrderOfTheCommentWindow) {
  CommentEditorOf(S).EditingIntro = true;
  WhenShown([] {
    auto* d = Dialog<CommentDialog>("Comment");
    ASSERT_NE(d, nullptr);
    QStringList names;
    QWidget* w = d->findChild<QWidget*>(QStringLiteral("Continue"));
    // Walks the focus chain from Continue and collects each named, focusable, non-menu widget
    // once. It stops at 14 names, and at 200 steps in case the chain cycles without reaching them.
    for (int i = 0; i < 200 && names.size() < 14; ++i, w = w->nextInFocusChain())
      if (!w->objectName().isEmpty() && !names.contains(w->objectName()) && w->focusPolicy() != Qt::NoFocus &&
          !qobject_cast<QMenuBar*>(w))
        names << w->objectName();
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(),
              "Continue cmdClear Cancel CommentBox cmdUndo cmdDefine cmdProve cmdSufficient "
              "cmdAsRequired cmdRedo cmdCut cmdCopy cmdPaste cmdDelete");
  });
  host.ShowModal("Comment");
}

TEST_F(EntryUi, TheCommentWindowWritesTheIntroduction) {
  PutAxioms(1);
  CommentEditorOf(S).EditingIntro = true;
  WhenShown([] {
    auto* d = Dialog<CommentDialog>("Comment");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Introduction"));
    // The Prove button inserts "Prove: ", so typing "P1" after it gives "Prove: P1".
    Click(d, "cmdProve");
    Type(d->Box(), "P1");
    Click(d, "Continue");
    EXPECT_FALSE(d->isVisible());
  });
  host.ShowModal("Comment");
  EXPECT_EQ(S.Doc.ProofText.substr(0, S.Doc.IntroLen), "Prove: P1");
  Check();

  const std::string before = S.Doc.ProofText;
  WhenShown([] {
    auto* d = Dialog<CommentDialog>("Comment");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Box()->Text(), "Prove: P1");
    Type(d->Box(), "changed");
    // Esc discards the typed text: the proof text stays exactly as before.
    Key(d->Box(), Qt::Key_Escape);
  });
  host.ShowModal("Comment");
  EXPECT_EQ(S.Doc.ProofText, before);
}

TEST_F(EntryUi, KeysAtTheSoftBreaksOfALongIntroductionReachTheProofAsTyped) {
  PutAxioms(1);
  CommentEditorOf(S).EditingIntro = true;
  std::string words;
  // 1200 five-character words make 6000 characters, enough for the box to lay the paragraph out in
  // several blocks.
  for (int i = 0; i < 1200; ++i) words += "word ";
  // Each road: the Introduction it starts from, and what it does in the box
  // to it and to the text expected; Continue then writes the box.
  struct Road {
    const char* name;
    std::string text;
    std::function<void(QtRichBox*, std::string&)> act;
  };
  // The document position of block k, and the text position of a document
  // position in text t held by the box, when every block after it is a soft
  // break's (counted from the end, so not by the box's own mapping).
  auto soft = [](QtRichBox* b, int k) { return b->document()->findBlockByNumber(k).position(); };
  auto textPos = [](QtRichBox* b, int q, const std::string& t) {
    const int blocksAfter = b->document()->blockCount() - 1 - b->document()->findBlock(q).blockNumber();
    // Worked example: 6000 text characters in 3 blocks of 2000 give a characterCount of 6003.
    // Block 2 starts at 4002, so the text position is 6000 - (6002 - 4002) + 0 = 4000. Block 1
    // starts at 2001, so 6000 - 4001 + 1 = 2000.
    return t.size() - (b->document()->characterCount() - 1 - q) + blocksAfter;
  };
  auto enter = [](QtRichBox* b) { Key(b, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); };
  auto enterAtLastBlock = [&](QtRichBox* b, std::string& t) {
    const int at = b->document()->lastBlock().position();
    // The expected text is changed before the click and the Enter, because textPos reads the
    // document as it is before Enter splits the block.
    t.insert(textPos(b, at, t), "\r\n");
    ClickAt(b, at);
    enter(b);
  };
  const Road roads[] = {
      {"Shift+End and Ctrl+X before a soft break", "x\r\n" + words,
       [&](QtRichBox* b, std::string& t) {
         const int q = soft(b, 2);
         // The six text characters before block 2's soft break are removed from expected. The
         // click lands six positions before block 1's end, and Shift+End with Ctrl+X must cut just
         // those six characters.
         t.erase(textPos(b, q, t) - 6, 6);
         ClickAt(b, q - 1 - 6);
         Key(b, Qt::Key_End, Qt::ShiftModifier);
         Key(b, Qt::Key_X, Qt::ControlModifier);
         enterAtLastBlock(b, t);
       }},
      {"a click and a shift-click around a soft break, Delete", "x\r\n" + words,
       [&](QtRichBox* b, std::string& t) {
         const int q = soft(b, 2);
         // Selecting from block 1's end to block 2's start and pressing Delete must remove one
         // text character: the one at block 2's start.
         t.erase(textPos(b, q, t), 1);
         ClickAt(b, q - 1);
         ClickAt(b, q, Qt::ShiftModifier);
         Key(b, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
         enterAtLastBlock(b, t);
       }},
      {"Ctrl+Shift+End, Backspace, Enter, a", words.substr(0, 3000),
       [&](QtRichBox* b, std::string& t) {
         // Selecting everything and pressing Backspace empties the box, so the text is just the
         // new paragraph break and the typed 'a'.
         t = "\r\na";
         ClickAt(b, 0);
         Key(b, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
         Key(b, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
         enter(b);
         Type(b, "a");
       }},
      {"Enter, Backspace after a soft break, Enter at the next", words,
       [&](QtRichBox* b, std::string& t) {
         // The position is taken before any edit: the Enter and Backspace at block 1 cancel out,
         // so block 2's start maps to the same text position afterwards.
         const size_t at2 = textPos(b, soft(b, 2), t);
         t.insert(at2, "\r\nb");
         ClickAt(b, soft(b, 1) + 1);
         enter(b);
         Key(b, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
         ClickAt(b, soft(b, 2));
         enter(b);
         Type(b, "b");
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    WriteCommentText(S, true, 0, road.text);
    std::string expected = S.Doc.ProofText.substr(0, S.Doc.IntroLen);
    WhenShown([&] {
      auto* d = Dialog<CommentDialog>("Comment");
      ASSERT_NE(d, nullptr);
      d->resize(700, 500);
      road.act(d->Box(), expected);
      Click(d, "Continue");
    });
    host.ShowModal("Comment");
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    const std::string intro = S.Doc.ProofText.substr(0, S.Doc.IntroLen);
    // The first differing character, and twelve characters from it on each side, go into the
    // failure message.
    const size_t at = std::mismatch(intro.begin(), intro.end(), expected.begin(), expected.end()).first - intro.begin();
    EXPECT_TRUE(intro == expected) << "from character " << at << " of " << expected.size() << ": \""
                                   << intro.substr(at, 12) << "\" for \"" << expected.substr(at, 12) << "\"";
    Check();
  }
}

TEST_F(EntryUi, TheWarningBoxAnswersThroughDialogCancelled) {
  PutAxioms(2);
  Put("P1 & P2", kRuleJoin, 1, 2);
  ResetFonts(S);
  auto clickLine1 = [this] { CaretAt(1, Line(1).StartStmt); };
  WhenShown([] {
    auto* d = Dialog<WarningDialog>("Warning");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label"))->text(),
              QStringLiteral("This deletition will result in  1 other statement(s) being deleted."));
    // Cancelling the warning deletes nothing: all three statements stay.
    Click(d, "cmdCancel");
  });
  clickLine1();
  DeleteAllRef(S);
  EXPECT_EQ(S.Doc.StmtCount, 3);

  WhenShown([] {
    auto* d = Dialog<WarningDialog>("Warning");
    ASSERT_NE(d, nullptr);
    // The close box also answers as a cancel.
    d->close();
  });
  clickLine1();
  DeleteAllRef(S);
  EXPECT_EQ(S.Doc.StmtCount, 3);

  WhenShown([] {
    auto* d = Dialog<WarningDialog>("Warning");
    ASSERT_NE(d, nullptr);
    // Enter on the focused Continue button goes on.
    Key(d->findChild<QPushButton*>(QStringLiteral("cmdContinue")), Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
  });
  clickLine1();
  DeleteAllRef(S);
  EXPECT_EQ(S.Doc.StmtCount, 1);
  Check();
}

}  // namespace
}  // namespace qv
