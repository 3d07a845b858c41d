// The main window on screen (offscreen): its title at start, its menus and
// toolbar, the undo and redo controls, Esc and the close box.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <atomic>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <qpa/qplatformsessionmanager.h>
#include <qpa/qwindowsysteminterface.h>
#include <set>
#include <thread>

#include "axioms/subset_qt.h"
#include "entry/forms_qt.h"
#include "entry/caption.h"
#include "files/dialogs.h"
#include "files/files.h"
#include "mainwindow/mainwindow.h"
#include "platform/host.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qtproofview.h"
#include "platform/qt/qtrichbox.h"
#include "rules/egen_qt.h"
#include "rules/inputbox.h"
#include "rules/substitute.h"
#include "rules/substitute_qt.h"
#include "support/accessibility.h"
#include "support/app_ui_test.h"
#include "support/queued_input.h"
#include "support/window_events.h"
#include "view/view.h"

namespace qv {
namespace {

// Ends the program when what it watches has not returned in time: a step
// that hangs fails the test instead of stalling it.
class Watchdog {
 public:
  Watchdog(std::string what, int seconds)
      : thread_([this, what = std::move(what), seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
          std::fflush(stdout);
          std::fprintf(stderr, "%s: not answered in %d s\n", what.c_str(), seconds);
          std::_Exit(1);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

class WindowTest : public AppUiTest {
 protected:
  WindowTest() : AppUiTest("window") {
    // A modal window left open would stall the test: close it and fail.
    watchdog.setInterval(50);
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (w != unanswered) unansweredTicks = 0;
      unanswered = w;
      if (!w || answering) return;
      if (!answers.empty()) {
        // The user's answer: the button of that name in the open window, or
        // the window's own Cancel. It runs after this timer's event, so that
        // a window it opens meets the timer again.
        const std::string a = answers.front();
        QObject* target = w;
        const char* method = "reject";
        if (a != "reject") {
          target = w->findChild<QPushButton*>(QString::fromStdString(a));
          method = "click";
        }
        if (target) {
          answers.pop_front();
          answered.push_back(w->windowTitle().toStdString());
          // Until the answer has been given the window is still up: a tick
          // in between must not answer it a second time.
          answering = true;
          QPointer<QObject> t(target);
          QMetaObject::invokeMethod(
              qApp,
              [this, t, method] {
                answering = false;
                if (t) QMetaObject::invokeMethod(t, method);
              },
              Qt::QueuedConnection);
          return;
        }
      }
      // A window that its own code is about to close may still be up for a
      // tick under load; one that stays up unanswered is a failure.
      if (++unansweredTicks < 20) return;
      ADD_FAILURE() << "unexpected modal window " << w->windowTitle().toStdString();
      w->close();
    });
    watchdog.start();
    app->WindowState().Quit = [this] { ++quits; };
  }

  QAction* Action(const char* name) {
    return app->Window().findChild<QAction*>(QString::fromLatin1(name));
  }
  QPushButton* Button(const char* name) {
    return app->Window().findChild<QPushButton*>(QString::fromLatin1(name));
  }
  void Esc() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(app->Window().View(), &press);
  }

  QTimer watchdog;
  std::deque<std::string> answers;    // buttons to click in the next modal windows
  std::vector<std::string> answered;  // titles of the windows answered
  int quits = 0;
  bool answering = false;  // an answer is queued and not yet given
  QPointer<QWidget> unanswered;  // the modal window seen at the last tick
  int unansweredTicks = 0;       // ticks it has been up with no answer left
};

TEST_F(WindowTest, StartsUntitledWithTheKeyPrompt) {
  EXPECT_EQ(app->Window().windowTitle().toStdString(), " Quorvane 2.0  -  (Untitled)");
  EXPECT_EQ(S->StatusLine->Text(), "Press any key to continue");
  auto* label = app->Window().findChild<QLabel*>(QStringLiteral("InsertLineLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), "");
  EXPECT_EQ(app->Window().View()->objectName().toStdString(), "RTB");
  EXPECT_EQ(S->WorkArea, app->Window().WorkArea());  // held in memory, never shown

  Form_Activate(*S, app->WindowState());
  EXPECT_EQ(S->StatusLine->Text(), "Click Help** Button to start Tutorial");
  EXPECT_EQ(S->StatusLine->SelAlignment(), Align::Centre);
}

// The status line shows every message in bold, on screen as in its text.
TEST_F(WindowTest, TheStatusLineIsBold) {
  auto* status = app->Window().findChild<QtRichBox*>(QStringLiteral("StatusLine"));
  ASSERT_NE(status, nullptr);
  auto shownBold = [status] {
    QApplication::processEvents();
    QTextCursor c(status->document());
    c.setPosition(1);
    return c.charFormat().fontWeight() == QFont::Bold;
  };
  auto textBold = [this] {
    S->StatusLine->SetSelStart(0);
    S->StatusLine->SetSelLength(S->StatusLine->TextLength());
    return S->StatusLine->SelBold();
  };
  EXPECT_TRUE(textBold());  // "Press any key to continue"
  EXPECT_TRUE(shownBold());
  ShowStatus(*S, "Split:  Click any active AND (&) statement");
  EXPECT_TRUE(textBold());
  EXPECT_TRUE(shownBold());
  ClearStatus(*S);
  ShowStatus(*S, "Unable to process request");
  EXPECT_TRUE(textBold());
  EXPECT_TRUE(shownBold());
}

TEST_F(WindowTest, EveryMenuItemExistsAndTheHiddenOnesAreHidden) {
  const char* shown[] = {
      "optNew", "optOpen", "optSave", "optSaveAs", "optHTML", "optPrint", "optSelectDir",
      "optExit", "optUndo", "optRedo", "optInsert", "optCopy", "DeleteAllRef",
      "DelAllSubsequent", "optFind", "optRepeatFind", "optCaption", "optIntro", "optComment",
      "optToggleHighlight", "optRichTextMode", "optHideDetails", "optShowDetails",
      "optShowLastDetails", "optDetails", "optPremiseBlock", "optShowAllStmts",
      "optShowHighlights", "optSmallText", "optMediumText", "optLargeText", "optPremise",
      "optAxiom", "optJoin", "optSplit", "optDNegRemove", "optConclusion", "optImplies",
      "optImliesOr", "optIff", "optDeMorgan", "optDetachment", "optContrapositive", "optCases",
      "optArbAntecedent", "optArbConsequent", "optArbOrRight", "optArbOrLeft", "optOrNot",
      "optQuantifierSwitch", "optSpec", "optEGen", "optRename", "optReorder",
      "optCopyStatement", "optSubset", "optCartesianProd", "optPowerSet", "optSetEquality",
      "optReflexivity", "optSymmetry", "optSubstitution", "optFunction", "optFunctionSpace",
      "optPairwiseUnion", "optArbitraryUnion", "optChoice", "optNumberAxioms", "optAdd",
      "optSubtraction", "optMultiplicationProperties", "optDivision", "optExponentPropeterties",
      "OptLessThan", "optGreateThan", "optLessThanOrEqual", "optGreaterThanOrEqual",
      "optShowTip", "optUserManual", "optQuorvaneOnlline", "optAbout"};
  const char* hidden[] = {"optDebug", "bar6", "optFile1", "optFile2", "optFile3", "optFile4",
                          "optFile5", "optUGen", "optNtupleEQ", "optFunctionAxioms",
                          "optFunctionEquality", "optSetOps", "optSumShortcut",
                          "optProdShortcut", "optAddProperties", "optSummationProperties",
                          "optProductProperties", "optGroupAxioms", "optRingAxioms"};
  for (const char* name : shown) {
    QAction* a = Action(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_TRUE(a->isVisible()) << name;
  }
  for (const char* name : hidden) {
    QAction* a = Action(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_FALSE(a->isVisible()) << name;
  }
  for (const char* menu : {"mnuFile", "mnuEdit", "mnuView", "mnuLogic", "mnuSets", "mnuNumbers",
                           "optHelp", "optTextSize", "optArbOr", "optUnionOfSets",
                           "mnuAlgProperties"})
    EXPECT_NE(app->Window().findChild<QMenu*>(QString::fromLatin1(menu)), nullptr) << menu;
}

TEST_F(WindowTest, CaptionsKeysChecksAndEnabledStatesAreAsDesigned) {
  struct Item {
    const char* name;
    const char* caption;
  } items[] = {
      {"optHTML", "Make HTML File   (*.html)"},
      {"optExit", "E&xit"},
      {"optInsert", "&Insert Mode "},
      {"optComment", "Comment            (Click Stmt Text)"},
      {"optPremiseBlock", "Show / Hide Premise Block  (Click \"Conclusion\")"},
      {"optImplies", "'=>'      <-->   '&&'                (Implies-And)"},
      {"optOrNot", "P | ~P                                 (Or Not)    "},
      {"optCases", "C&ases "},
      {"optUGen", "&Universal  Gen                (U Gen)"},
      {"optSymmetry", "S&ymmetry  (x=y, y=x)         (Sym)"},
      {"optRingAxioms", "&Ring Axioms         (r, 0, 1, +, _ , *)"},
      {"optFile3", "File 3"},
      {"optQuorvaneOnlline", "Quorvane Online"},
  };
  for (const Item& i : items) {
    ASSERT_NE(Action(i.name), nullptr) << i.name;
    EXPECT_EQ(Action(i.name)->text().toStdString(), i.caption) << i.name;
  }
  EXPECT_EQ(Action("optUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(Action("optRedo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
  EXPECT_EQ(Action("optRepeatFind")->shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_EQ(Action("optShowHighlights")->shortcut(), QKeySequence(Qt::Key_F12));
  EXPECT_TRUE(Action("optRichTextMode")->isChecked());
  EXPECT_TRUE(Action("optMediumText")->isChecked());
  EXPECT_FALSE(Action("optSmallText")->isChecked());
  EXPECT_TRUE(Action("optShowTip")->isChecked());
  EXPECT_FALSE(Action("optInsert")->isChecked());
  EXPECT_FALSE(Action("optUGen")->isEnabled());
  EXPECT_FALSE(Action("optFunctionEquality")->isEnabled());

  // Choosing a checked item changes its mark only through its command.
  bool ran = false;
  app->Commands().Add("optRichTextMode", [&] { ran = true; });
  Action("optRichTextMode")->trigger();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(Action("optRichTextMode")->isChecked());
}

TEST_F(WindowTest, ToolbarButtonsRunTheirMenuCommands) {
  const char* buttons[] = {"cmdNew",   "cmdOpen",   "cmdSave", "cmdUndo",       "cmdRedo",
                           "cmdPremise", "cmdSplit", "cmdJoin", "cmdDetach",     "cmdIff",
                           "cmdConclusion", "cmdSpecify", "cmdSubAllOccurrences", "cmdEGen",
                           "cmdHelp"};
  for (const char* b : buttons) ASSERT_NE(Button(b), nullptr) << b;
  EXPECT_EQ(Button("cmdHelp")->text().toStdString(), "Help** ");
  EXPECT_EQ(Button("cmdJoin")->toolTip().toStdString(),
            "Join two statements to form an AND statement, introducing '&' ");
  std::string ran;
  app->Commands().Add("optSave", [&] { ran = "optSave"; });
  Button("cmdSave")->click();
  EXPECT_EQ(ran, "optSave");
}

// A screen reader finds a name on every button of the window, on every menu
// (in the bar and opened) and on every item of the menus.
TEST_F(WindowTest, EveryButtonAndMenuHasAnAccessibleName) {
  auto name = [](QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name).trimmed().toStdString() : std::string();
  };
  auto itemsNamed = [](QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    std::vector<int> unnamed;
    for (int k = 0; a && k < a->childCount(); ++k)
      if (a->child(k)->role() != QAccessible::Separator && a->child(k)->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.push_back(k);
    return unnamed;
  };
  const QList<QPushButton*> buttons = app->Window().findChildren<QPushButton*>();
  EXPECT_EQ(buttons.size(), 15);
  for (QPushButton* b : buttons) EXPECT_NE(name(b), "") << b->objectName().toStdString();
  EXPECT_EQ(itemsNamed(app->Window().menuBar()), std::vector<int>{});
  const QList<QMenu*> menus = app->Window().findChildren<QMenu*>();
  EXPECT_EQ(menus.size(), 11);
  for (QMenu* m : menus) {
    EXPECT_NE(name(m), "") << m->objectName().toStdString();
    EXPECT_EQ(itemsNamed(m), std::vector<int>{}) << m->objectName().toStdString();
  }
  EXPECT_EQ(name(Action("mnuFile")->menu()), "File");
}

// A screen reader names each text control by its place, as a sighted user
// reads it: the proof, the status line, the entry window's expression box;
// the Find window's and the input box's boxes by their labels, the comment
// and caption editors' boxes by what they hold, while they are shown.
TEST_F(WindowTest, TheTextControlsAreNamedByTheirPlace) {
  auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString(); };
  EXPECT_EQ(name(app->Window().View()), "Proof");
  EXPECT_EQ(name(app->Window().Status()), "Status line");
  answers = {"cmdCancel"};
  Command("optPremise");
  EXPECT_EQ(answered, std::vector<std::string>{"Premise Rule: Enter a premise"});
  auto* entry = app->Window().findChild<TestParserDialog*>();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(name(entry->Box()), "Expression");

  std::vector<std::string> names;
  auto nameOfBox = [&](const char* box, const std::function<void()>& open) {
    WhenShown([&, box](QWidget* w) {
      names.push_back(name(w->findChild<QWidget*>(QString::fromLatin1(box))));
      Press(w, "Cancel");
    });
    open();
  };
  nameOfBox("CommentBox", [&] { Command("optIntro"); });
  nameOfBox("RTB", [&] { Command("optCaption"); });
  Premise("EXIST(x):P(x)");
  nameOfBox("Text1", [&] {
    Command("optSpec");
    ClickAt(1);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Introduction", "Caption Line", "Enter the name of a new free variable:"}));
  Command("optFind");
  auto* find = app->Window().findChild<QDialog*>(QStringLiteral("Find"));
  ASSERT_TRUE(find && find->isVisible());
  EXPECT_EQ(name(find->findChild<QWidget*>(QStringLiteral("SearchStringTextBox"))), "Search String (Case Sensitve)");
  find->hide();
}

// Every window the program opens, each through its own command (or, where
// none opens it, as the program makes it), is walked as it is shown, and a
// screen reader finds a name on every box in it: every registered form and
// every window left at the end has been walked.
TEST_F(WindowTest, EveryBoxOfEveryWindowHasAnAccessibleName) {
  struct Walker : QObject {
    std::set<QWidget*> walked;
    int walks = 0;
    std::vector<std::string> unnamed;  // "window: box"
    void Walk(QWidget* w) {
      walked.insert(w);
      ++walks;
      for (QWidget* b : w->findChildren<QWidget*>()) {
        QWidget* up = b->parentWidget();
        const bool box = qobject_cast<QLineEdit*>(b) || qobject_cast<QTextEdit*>(b) ||
                         qobject_cast<QPlainTextEdit*>(b) || qobject_cast<QAbstractSpinBox*>(b) ||
                         qobject_cast<QComboBox*>(b) || qobject_cast<QtProofView*>(b);
        if (!box || b->window() != w || !b->isVisibleTo(w) || qobject_cast<QAbstractSpinBox*>(up) ||
            qobject_cast<QComboBox*>(up))
          continue;  // a spin box's or combo box's own line is part of it
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
          unnamed.push_back((w->objectName() + ": " + b->objectName() + " " + b->metaObject()->className()).toStdString());
      }
    }
    bool eventFilter(QObject* o, QEvent* e) override {
      auto* w = qobject_cast<QWidget*>(o);
      if (e->type() == QEvent::Show && w && w->isWindow() && w->windowType() != Qt::Popup) Walk(w);
      return false;
    }
  } walker;
  qApp->installEventFilter(&walker);
  walker.Walk(&app->Window());
  const std::string page = (dir / "page.html").string();
  std::ofstream(page) << "<html><title>Page</title><body>Text</body></html>";
  auto reject = [this](const char* command) {
    answers = {"reject"};
    Command(command);
  };
  int at = 0;  // the line before the premises
  const std::pair<std::string, std::function<void()>> opens[] = {
      {kInductionForm, [&] { Command("optNumberAxioms"); reject("optAdd"); }},
      {"TestParser", [&] {
         at = S->Doc.StmtCount;
         for (const char* p : {"x=y", "P(x)", "Set(n)", "EXIST(a):Q(a)"}) Premise(p);
       }},
      {"Comment", [&] { reject("optIntro"); }},
      {kCaptionFormName, [&] { reject("optCaption"); }},
      {kInputBoxForm, [&] { reject("optSpec"); ClickAt(at + 4); }},
      {kGeneralizeForm, [&] { reject("optEGen"); ClickAt(at + 2, 2); }},
      {kSubstitutionForm, [&] { reject("optSubstitution"); ClickAt(at + 1, 2); ClickAt(at + 2); }},
      {kSubsetForm, [&] { reject("optSubset"); ClickAt(at + 3); }},
      {"Warning", [&] {
         Command("optJoin");  // a line that cites the first premise
         ClickAt(at + 1);
         ClickAt(at + 2);
         reject("DeleteAllRef");
         ClickAt(at + 1);
       }},
      {"SaveChanges", [&] { S->Ui.ProofChanged = true; reject("optNew"); }},
      {"StartUp", [&] { StartUpDialog(&app->Window()).show(); }},
      {"AboutQuorvane", [&] { reject("optAbout"); }},
      {"Tips", [&] { answers = {"reject"}; app->HostRef().ShowModal("Tips"); }},
      {"SelectDir", [&] { reject("optSelectDir"); }},
      {"PrintProof", [&] { reject("optPrint"); }},
      {"Open", [&] { S->Ui.ProofChanged = false; reject("optOpen"); }},
      {"Find", [&] { Command("optFind"); }},
      {"Help", [&] { app->HostRef().OpenHelp(page); }},
  };
  std::set<std::string> opened;
  for (const auto& [form, open] : opens) {
    const int before = walker.walks;
    open();
    QApplication::processEvents();
    EXPECT_GT(walker.walks, before) << form;
    opened.insert(form);
  }
  qApp->removeEventFilter(&walker);
  EXPECT_EQ(walker.unnamed, std::vector<std::string>{});
  for (const std::string& form : static_cast<QtHost&>(app->HostRef()).FormNames())
    EXPECT_TRUE(opened.count(form)) << form << " is never opened";
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowType() == Qt::Popup) continue;
    EXPECT_TRUE(walker.walked.count(w)) << w->objectName().toStdString() << " " << w->metaObject()->className();
  }
}

// A screen reader reads a three-line proof in the view, with the caret and
// the selection where they are, and hears the line that a rule adds: what
// it heard, applied to what it read, is what the view shows now.
TEST_F(WindowTest, AScreenReaderReadsTheProofAndHearsTheLineARuleAdds) {
  AccessibilityListener listener;
  Premise("P(f(m,n)) & Q");
  Command("optSplit");
  ClickAt(1);
  ASSERT_EQ(S->Doc.StmtCount, 3);
  QWidget* view = app->Window().View();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(a, nullptr);
  QAccessibleTextInterface* t = a->textInterface();
  ASSERT_NE(t, nullptr);
  // The view shows the whole proof text: as read, each CR LF is one "\n".
  auto shown = [this](size_t upTo = std::string::npos) {
    return QString::fromLatin1(S->Doc.ProofText.substr(0, upTo).c_str())
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  };
  const QString before = shown();
  EXPECT_EQ(a->text(QAccessible::Value), before);
  EXPECT_EQ(t->characterCount(), before.size());

  const StmtRec& third = S->Doc.Stmts[3];
  const int32_t at = third.StartStmt - 1;
  S->View->SetSelStart(at);
  S->View->SetSelLength(1);
  QApplication::processEvents();
  const int offset = static_cast<int>(shown(static_cast<size_t>(at)).size());
  int s = -1, e = -1;
  t->selection(0, &s, &e);
  EXPECT_EQ(s, offset);
  EXPECT_EQ(e, offset + 1);
  EXPECT_EQ(t->cursorPosition(), offset + 1);
  EXPECT_EQ(t->text(s, e), QStringLiteral("Q"));
  EXPECT_EQ(t->textAtOffset(offset, QAccessible::LineBoundary, &s, &e), QStringLiteral("3\tQ\n"));
  // Word by word as the statement language has it.
  EXPECT_EQ(t->textAtOffset(static_cast<int>(before.indexOf(u'&')), QAccessible::WordBoundary, &s, &e), "&");
  EXPECT_EQ(t->textAtOffset(static_cast<int>(before.indexOf(QStringLiteral("Split"))) + 2, QAccessible::WordBoundary, &s, &e),
            "Split");
  S->View->SetSelLength(0);
  QApplication::processEvents();

  listener.heard().clear();
  Command("optJoin");
  ClickAt(2);
  ClickAt(3);
  ASSERT_EQ(S->Doc.StmtCount, 4);
  const QString after = shown();
  EXPECT_EQ(a->text(QAccessible::Value), after);
  QString told = before;
  const auto heard =
      listener.Of(view, {QAccessible::TextInserted, QAccessible::TextRemoved, QAccessible::TextUpdated});
  EXPECT_FALSE(heard.empty());
  for (const auto& h : heard) told.replace(h.position, h.removed.size(), h.inserted);
  EXPECT_EQ(told, after);
  EXPECT_TRUE(told.contains(QStringLiteral("\n\n4\tP(f(m,n)) & Q\n\tJoin, 2, 3"))) << told.toStdString();
}

// In the Introduction a word is one of text (letters, Latin-1's included,
// and digits; any other mark a word of its own), in a statement's lines a
// token: at every offset a screen reader reads the word that starts there
// or before it, and Ctrl+Right stops at each word's start.
TEST_F(WindowTest, TheIntroductionIsReadWordByWordAsText) {
  WhenShown([](QWidget* w) {
    Type(w->findChild<QWidget*>(QStringLiteral("CommentBox")), "Caf\xE9 Z\xFCrich, na\xEFve x''=2.");
    Press(w, "Continue");
  });
  Command("optIntro");
  Premise("P(x)");
  QWidget* view = app->Window().View();
  QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(view)->textInterface();
  const QString shown = t->text(0, t->characterCount());
  const char* const words[] = {"Caf\xE9", "Z\xFCrich", ",", "na\xEFve", "x", "'", "'", "=", "2", ".",
                               "1",        "P",          "(", "x",        ")", "Premise"};
  std::vector<int> starts;
  for (const char* w : words)
    starts.push_back(static_cast<int>(shown.indexOf(QString::fromLatin1(w), starts.empty() ? 0 : starts.back() + 1)));
  ASSERT_EQ(starts.front(), 0) << shown.toStdString();
  ASSERT_GT(starts.back(), 0) << shown.toStdString();
  for (int o = 0, k = 0; o <= shown.size(); ++o) {
    while (k + 1 < static_cast<int>(starts.size()) && starts[k + 1] <= o) ++k;
    int s = -1, e = -1;
    EXPECT_EQ(t->textAtOffset(o, QAccessible::WordBoundary, &s, &e).toStdString(),
              QString::fromLatin1(words[k]).toStdString())
        << o;
  }
  view->setFocus();
  S->View->SetSelStart(0);
  for (size_t k = 1; k < starts.size(); ++k) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, Qt::Key_Right, Qt::ControlModifier);
      QApplication::sendEvent(view, &key);
    }
    QApplication::processEvents();
    EXPECT_EQ(t->cursorPosition(), starts[k]) << words[k];
  }
}

TEST_F(WindowTest, UndoAndRedoControlsFollowTheChanges) {
  for (const char* n : {"cmdUndo", "cmdRedo"}) EXPECT_FALSE(Button(n)->isEnabled()) << n;
  EXPECT_FALSE(Action("optUndo")->isEnabled());
  EXPECT_FALSE(Action("optRedo")->isEnabled());

  S->Parser.ExprText = "A";
  S->Doc.RuleMode = kRuleAxiom;
  BackUpUndo(*S);
  ASSERT_TRUE(PutStmt(*S));
  S->Parser.ExprText = "B";
  BackUpUndo(*S);
  ASSERT_TRUE(PutStmt(*S));
  S->Doc.RuleMode = 0;
  EXPECT_TRUE(Action("optUndo")->isEnabled());
  EXPECT_TRUE(Button("cmdUndo")->isEnabled());
  EXPECT_FALSE(Action("optRedo")->isEnabled());
  EXPECT_FALSE(Button("cmdRedo")->isEnabled());

  Action("optUndo")->trigger();
  EXPECT_EQ(S->Doc.StmtCount, 1);
  EXPECT_FALSE(Action("optUndo")->isEnabled());
  EXPECT_FALSE(Button("cmdUndo")->isEnabled());
  EXPECT_TRUE(Action("optRedo")->isEnabled());
  EXPECT_TRUE(Button("cmdRedo")->isEnabled());

  Button("cmdRedo")->click();
  EXPECT_EQ(S->Doc.StmtCount, 2);
  EXPECT_TRUE(Action("optUndo")->isEnabled());
  EXPECT_FALSE(Action("optRedo")->isEnabled());
  EXPECT_EQ(S->View->Text(), S->Doc.ProofText);
}

TEST_F(WindowTest, EscInTheViewCancelsTheRuleOnceAndThenExits) {
  S->Doc.RuleMode = kRuleSplit;
  Esc();
  EXPECT_EQ(S->Doc.RuleMode, 0);
  EXPECT_EQ(quits, 0);
  Esc();
  EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, TheSaveChangesWindowAnswersExitAndNew) {
  S->Ui.ProofChanged = true;
  answers = {"cmdCancel"};
  app->Window().RunCommand("optExit");
  EXPECT_EQ(answered, std::vector<std::string>{"Save changes to current proof?"});
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(S->Ui.ProofChanged);

  S->Parser.ExprText = "A";
  S->Doc.RuleMode = kRuleAxiom;
  ASSERT_TRUE(PutStmt(*S));
  S->Doc.RuleMode = 0;
  answers = {"cmdNo"};
  app->Window().RunCommand("optNew");
  EXPECT_EQ(answered.size(), 2u);
  EXPECT_EQ(S->Doc.StmtCount, 0);
  EXPECT_EQ(app->Window().windowTitle().toStdString(), " Quorvane 2.0 - (Untitled)");

  // Yes on an untitled proof asks for a name; cancelling that is Cancel.
  S->Ui.ProofChanged = true;
  answers = {"cmdYes", "reject"};
  app->Window().RunCommand("optExit");
  EXPECT_EQ(answered.size(), 4u);
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(S->Ui.ProofChanged);

  // Each file dialog gets the icons the last one had, so the pixmaps drawn
  // from them are found again in Qt's cache rather than added to it.
  const QStyle* style = QApplication::style();
  for (QStyle::StandardPixmap icon : {QStyle::SP_FileDialogBack, QStyle::SP_DirIcon, QStyle::SP_FileIcon})
    EXPECT_EQ(style->standardIcon(icon).cacheKey(), style->standardIcon(icon).cacheKey()) << icon;
  // And the header of every file dialog's list draws the same picture
  // beside "Name", as the header takes it from its model.
  qint64 picture[2] = {};
  for (qint64& key : picture) {
    QTimer::singleShot(0, [&key] {
      QWidget* dialog = QApplication::activeModalWidget();
      auto* header = dialog ? dialog->findChild<QHeaderView*>() : nullptr;
      if (!header) return;
      const QVariant v = header->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole);
      QIcon icon = qvariant_cast<QIcon>(v);
      if (icon.isNull()) icon = QIcon(qvariant_cast<QPixmap>(v));
      key = icon.pixmap(QSize(16, 16)).cacheKey();
    });
    answers = {"reject"};
    app->Window().RunCommand("optSaveAs");
  }
  EXPECT_NE(picture[0], 0);
  EXPECT_EQ(picture[0], picture[1]);
}

TEST_F(WindowTest, CloseBoxAsksAndCancelKeepsTheWindow) {
  app->Window().show();
  S->Ui.ProofChanged = true;
  app->HostRef().RegisterForm("SaveChanges", [this] { SaveChangesCancel(*S); });
  EXPECT_FALSE(app->Window().close());
  EXPECT_TRUE(app->Window().isVisible());
  EXPECT_EQ(quits, 0);

  app->HostRef().RegisterForm("SaveChanges", [this] { SaveChangesNo(*S); });
  EXPECT_TRUE(app->Window().close());
  EXPECT_EQ(quits, 1);
}

// The signals the test raises are at their default however it was started
// (the program keeps one it was started to ignore ignored).
const bool kSignalsAtDefault = [] {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) std::signal(sig, SIG_DFL);
  return true;
}();

// A session manager of the test's own in the application's, for its life.
struct TestSession : QPlatformSessionManager {
  TestSession() : QPlatformSessionManager({}, {}) { Swap(); }
  ~TestSession() override { Swap(); }
  // Qt exports no type information for its private part, which the
  // sanitizer build's check of the cast would need.
  __attribute__((no_sanitize("vptr"))) void Swap() {
    auto* session = QGuiApplicationPrivate::instance()->session_manager;
    std::swap(static_cast<QSessionManagerPrivate*>(QObjectPrivate::get(session))->platformSessionManager, platform);
  }
  bool allowsInteraction() override { return true; }
  void cancel() override { cancelled = true; }
  bool cancelled = false;
  QPlatformSessionManager* platform = this;
};

// The desktop session's end and a termination signal ask as the close box,
// at once whatever window is up, and once.
TEST_F(WindowTest, TheSessionsEndAndATerminationSignalAskFirst) {
  app->Window().show();
  S->Ui.ProofChanged = true;
  answers = {"cmdYes", "reject"};
  EXPECT_TRUE(app->Window().KeepSession([] { return true; }));
  EXPECT_EQ(answered.size(), 2u);
  EXPECT_TRUE(app->Window().KeepSession([] { return false; }));  // no leave to ask: told it is unsaved

  answers = {"cmdCancel", "cmdCancel"};
  for (int sig : {SIGTERM, SIGINT}) {  // Ctrl+C in the terminal asks too
    ::raise(sig);
    RunQueued();
  }
  EXPECT_EQ(answered.size(), 4u);
  EXPECT_EQ(quits, 0);
  answers = {"cmdNo"};
  ::raise(SIGHUP);
  RunQueued();
  EXPECT_EQ(answered.size(), 5u);
  EXPECT_EQ(quits, 1);

  // Over a modal window (a handler runs): the signal, then up to a second
  // for the program to end or ask.
  auto signalOver = [this](int sig, bool changed) {
    app->WindowState().ExitRequested = false;
    quits = 0;
    S->Ui.ProofChanged = changed;
    const size_t asked = answered.size();
    ::raise(sig);
    QElapsedTimer t;
    t.start();
    while (quits == 0 && answered.size() == asked && t.elapsed() < 1000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  };
  // The start-up window and nothing unsaved: the program ends at once.
  app->HostRef().RegisterForm("StartUp", [this] { StartUpDialog(&app->Window()).exec(); });
  for (int sig : {SIGTERM, SIGHUP}) {
    WhenShown([&, sig](QWidget* startUp) {
      signalOver(sig, false);
      EXPECT_EQ(quits, 1) << sig;
      static_cast<QDialog*>(startUp)->reject();
    });
    app->WindowState().FirstActivate = true;
    app->Window().Dispatch([this] { Form_Activate(*S, app->WindowState()); });
  }
  EXPECT_EQ(answered.size(), 5u);

  // A rule's window and the proof unsaved: one question at once over it
  // for the signals that come together and one that comes while it is up;
  // Cancel leaves the proof and the window as they were.
  const std::string proof = S->Doc.ProofText;
  WhenShown([&](QWidget* rule) {
    answers = {"cmdCancel"};
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&during, rule] {
      if (QApplication::activeModalWidget() == rule) return;
      during.stop();
      ::raise(SIGHUP);
    });
    during.start(5);
    ::raise(SIGINT);
    signalOver(SIGTERM, true);
    RunQueued();
    EXPECT_EQ(answered.size(), 6u);
    EXPECT_TRUE(rule->isVisible());
    answers = {"cmdNo"};
    signalOver(SIGTERM, true);
    EXPECT_EQ(answered.size(), 7u);
    EXPECT_EQ(quits, 1);
    static_cast<QDialog*>(rule)->reject();
  });
  Command("optPremise");
  EXPECT_EQ(S->Doc.ProofText, proof);

  // The session's end answered No and then cancelled by another program:
  // the close box asks again.
  app->WindowState().ExitRequested = false;
  quits = 0;
  answers = {"cmdNo", "cmdCancel"};
  EXPECT_FALSE(app->Window().KeepSession([] { return true; }));
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
      app->Window().windowHandle());
  EXPECT_EQ(answered.size(), 9u);
  EXPECT_EQ(quits, 0);

  // The session's end answered No: its Die, which closes the windows, ends
  // the program without asking again.
  TestSession session;
  answers = {"cmdNo"};
  QTimer::singleShot(0, [&session] {
    session.appCommitData();
    QEvent die(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &die);
    QCoreApplication::exit(0);
  });
  QApplication::exec();
  EXPECT_EQ(answered.size(), 10u);
  EXPECT_FALSE(session.cancelled);
  EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, TheViewAndTheStatusRowFollowAResize) {
  MainWindow& w = app->Window();
  w.show();
  w.resize(900, 600);
  QApplication::processEvents();
  ASSERT_EQ(w.size(), QSize(900, 600));
  const QRect view = w.View()->geometry();
  const QRect status = w.Status()->geometry();
  // Outer size in twips: 900 * 15 + 120 wide, 600 * 15 + 450 high.
  EXPECT_EQ(view, QRect(100 / 15, 360 / 15, (13620 - 350) / 15, (9450 - 1530) / 15));
  EXPECT_EQ(status.top(), (9450 - 1530 + 360) / 15);
  EXPECT_EQ(status.width(), (13620 - 735 - 630) / 15);
  EXPECT_LE(status.bottom(), w.centralWidget()->height());

  w.resize(1100, 700);
  QApplication::processEvents();
  EXPECT_EQ(w.View()->width(), (1100 * 15 + 120 - 350) / 15);
  EXPECT_EQ(w.Status()->y(), (700 * 15 + 450 - 1530 + 360) / 15);
}

TEST_F(WindowTest, TheCaptionItemOpensTheCaptionEditor) {
  answers = {"Continue"};
  Action("optCaption")->trigger();
  EXPECT_EQ(answered, std::vector<std::string>{"Edit Caption Line"});
  EXPECT_EQ(S->StatusLine->Text(), "Press any key to continue");  // nothing failed
}

// A caption is one line of the title bar: a title longer than the largest
// request of an X server ends the program (a caption of 16 MB did). Neither
// a file nor the caption editor gives the window a title with more than
// kMaxCaption characters of caption.
TEST_F(WindowTest, NoRoadGivesTheWindowTitleMoreThanACaptionLine) {
  const std::string untitled = " Quorvane 2.0  -  (Untitled)";
  // The caption editor: one character too many is refused and the window
  // stays open; the longest caption is taken whole.
  auto edit = [this](size_t length, bool staysOpen) {
    WhenShown([length, staysOpen](QWidget* w) {
      auto* box = w->findChild<QtRichBox*>(QStringLiteral("RTB"));
      ASSERT_NE(box, nullptr);
      box->SetText(std::string(length, 'c'));
      Press(w, "Continue");
      EXPECT_EQ(w->isVisible(), staysOpen) << length;
      if (w->isVisible()) Press(w, "Cancel");
    });
    Command("optCaption");
  };
  edit(kMaxCaption + 1, true);
  EXPECT_TRUE(app->Window().windowTitle().toStdString() == untitled);
  edit(kMaxCaption, false);
  const std::string longest = " " + std::string(kMaxCaption, 'c') + " - (Untitled)";
  EXPECT_TRUE(app->Window().windowTitle().toStdString() == longest);

  // A file whose caption holds 16 MB of zeros (a sparse file), and an empty
  // proof text, opened from the recent-files menu (the new caption is not
  // saved).
  const std::string path = (dir / "caption.proof").string();
  const std::string head = "Quorvane 1" + std::string("\0\0\xFF\xFF\0\0\0\x01", 8);  // count 0, 16 MB
  std::ofstream(path, std::ios::binary) << head;
  std::filesystem::resize_file(path, head.size() + (size_t(16) << 20) + 2);
  app->HostRef().SetFileItemCaption("optFile1", path);
  answers = {"cmdNo"};
  Command("optFile1");
  EXPECT_EQ(S->StatusLine->Text(), "Open: Unable to open proof file");
  EXPECT_TRUE(app->Window().windowTitle().toStdString() == longest)
      << "a title of " << app->Window().windowTitle().size() << " characters";

  // A caption of NULs (which would end the title where the desktop reads it)
  // leaves the file name in sight.
  S->Ui.ProofCaption = std::string(kMaxCaption, '\0');
  S->Ui.ProofFileName = path;
  SetCaptionTitle(*S);
  EXPECT_TRUE(app->Window().windowTitle().toStdString() == " Quorvane 2.0  -  " + path);
  // So does a file name with a line break and an escape in it.
  S->Ui.ProofFileName = (dir / "two\r\nlines\x1B.proof").string();
  SetCaptionTitle(*S);
  EXPECT_EQ(app->Window().windowTitle().toStdString(), " Quorvane 2.0  -  " + (dir / "two lines.proof").string());
}

// A megabyte pasted through the desktop's clipboard into any box is
// answered at once (it took 40 to 90 s a box: a line without a blank was
// laid out in the square of its length, the glyphs converted a box edit a
// character): a box with a bound (a caption line, the longest formula the
// parser reads) refuses it unchanged, the others take it; written into the
// proof as the Introduction, the proof view shows it at once too. The bound
// on the time, from the command to the window closed, is loose for a busy
// machine.
TEST_F(WindowTest, AMegabytePastedIntoAnyBoxIsAnsweredAtOnce) {
  const int size = 1 << 20;  // text from another program, Rich Text Mode ticked as at start
  QApplication::clipboard()->setText(QString(size, QLatin1Char('x')));
  S->Ui.ProofCaption = "Kept";
  struct Row { const char *command, *box, *paste, *close; int taken; };
  for (const Row& r : {Row{"optCaption", "RTB", "Ctrl+V", "Cancel", 0}, Row{"optPremise", "RTB", "Ctrl+V", "cmdCancel", 0},
                       Row{"optIntro", "CommentBox", "Ctrl+V", "Cancel", size},
                       Row{"optFind", "SearchStringTextBox", "cmdPaste", "cmdCancel", size},
                       Row{"optFind", "SearchStringTextBox", "Shift+Ins", "cmdCancel", size},
                       Row{"optIntro", "CommentBox", "Ctrl+V", "Continue", size}}) {
    const auto t0 = std::chrono::steady_clock::now();
    auto paste = [&r](QWidget* w) {
      auto* box = w->findChild<QtRichBox*>(QLatin1String(r.box));
      ASSERT_NE(box, nullptr);
      const int32_t before = box->TextLength();
      const QKeyCombination key = QKeySequence(QString::fromLatin1(r.paste))[0];
      QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
      if (key.key() == Qt::Key_V || key.key() == Qt::Key_Insert) QApplication::sendEvent(box, &press);
      else Press(w, r.paste);
      QApplication::processEvents();
      EXPECT_EQ(box->TextLength(), before + r.taken) << r.command;
      Press(w, r.close);
    };
    if (std::string(r.command) != "optFind") WhenShown(paste);
    Command(r.command);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("Find") && w->isVisible()) paste(w);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s, %s: %.3f s\n", r.command, r.paste, secs);
    EXPECT_LT(secs, 10.0) << r.command << " " << r.paste << " " << r.close;
  }
  EXPECT_EQ(S->Ui.ProofCaption, "Kept");
  EXPECT_EQ(S->View->TextLength(), size + 4);

  // Pastes of many megabytes into the open Introduction editor, each
  // answered in a few seconds (with 13 MB there, 10 MB of words was still
  // being laid out after 9 minutes); a paste not answered in 20 s ends the
  // program, so that the test fails instead of hanging. The box keeps every
  // character pasted. With 10 MB of words in it, shown and focused, the
  // program is idle: the caret's blink laid the paragraph out again (a core
  // busy while the window stayed open).
  std::string words;
  while (words.size() < 10000000) words += "word ";
  std::string lines, nuls(1 << 20, 'n');
  while (lines.size() < (1 << 20)) lines += "a line of text\r\n";
  for (size_t i = 0; i < nuls.size(); i += 1000) nuls[i] = '\0';
  watchdog.stop();  // the editor stays up through event loops of seconds
  struct Run { std::vector<std::string> texts; bool idle; };
  for (const Run& run : {Run{{words}, true},
                         Run{{lines, nuls, std::string(1 << 20, 'y'), std::string(10 << 20, 'z'), words}, false}}) {
    WhenShown([&run](QWidget* w) {
      auto* box = w->findChild<QtRichBox*>(QStringLiteral("CommentBox"));
      ASSERT_NE(box, nullptr);
      box->SetSelStart(box->TextLength());  // after the Introduction pasted above
      std::string all = box->Text();
      for (const std::string& text : run.texts) {
        all += text;
        QApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        const auto t0 = std::chrono::steady_clock::now();
        {
          Watchdog bound("a paste of " + std::to_string(text.size()) + " characters", 20);
          QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
          QApplication::sendEvent(box, &press);
          QApplication::processEvents();
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("paste of %zu characters: %.3f s\n", text.size(), secs);
      }
      EXPECT_TRUE(box->Text() == all) << box->TextLength() << " characters of " << all.size();
      if (run.idle) {
        ActivateWindowOf(box);
        box->setFocus();
        box->document()->documentLayout()->documentSize();  // the layout done
        QApplication::processEvents();
        const std::clock_t cpu0 = std::clock();
        const auto t0 = std::chrono::steady_clock::now();
        QEventLoop idle;
        QTimer::singleShot(3000, &idle, &QEventLoop::quit);
        idle.exec();
        const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("idle: %.3f s of processor in %.3f s\n", cpu, secs);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_LT(cpu, 0.2 * secs);
      }
      Press(w, "Cancel");
    });
    Command("optIntro");
  }
}

// Text copied in another program (its plain text, maybe with HTML, or HTML
// alone; never the program's own rich form) pastes by every road of every
// box with Rich Text Mode ticked, as at start: "@" shows as the glyph, but in
// the caption, and the box's Undo comes on only when something was pasted.
// The middle button pastes the desktop's selection, not the clipboard (on a
// desktop that has one: run on an X server too).
TEST_F(WindowTest, TextFromAnotherProgramPastesByEveryRoad) {
  S->Ui.ProofCaption = "";
  const bool selection = QApplication::clipboard()->supportsSelection();
  if (QGuiApplication::platformName() == QLatin1String("xcb")) ASSERT_TRUE(selection);
  struct Row { const char *command, *box, *paste, *close, *text, *html, *shown; bool undo, htmlOnly = false; };
  for (const Row& r : {Row{"optPremise", "RTB", "Ctrl+V", "cmdCancel", "x@A", "", "xeA", true},
                       Row{"optPremise", "RTB", "Ctrl+V", "cmdCancel", "x@A", "<b>x@A</b>", "xeA", true},
                       Row{"optPremise", "RTB", "Shift+Ins", "cmdCancel", "x@A", "<b>x@A</b>", "xeA", true},
                       Row{"optPremise", "RTB", "cmdPaste", "cmdCancel", "", "", "", false},
                       Row{"optIntro", "CommentBox", "Ctrl+V", "Cancel", "x@A", "", "xeA", true},
                       Row{"optIntro", "CommentBox", "Ctrl+V", "Cancel", "x@A", "<b>x@A</b>", "xeA", true},
                       Row{"optIntro", "CommentBox", "cmdPaste", "Cancel", "x@A", "<b>x@A</b>", "xeA", true},
                       Row{"optCaption", "RTB", "Ctrl+V", "Cancel", "x@A", "<b>x@A</b>", "x@A", false},
                       Row{"optFind", "SearchStringTextBox", "Ctrl+V", "cmdCancel", "x@A", "<b>x@A</b>", "xeA", false},
                       Row{"optFind", "SearchStringTextBox", "Shift+Ins", "cmdCancel", "x@A", "", "xeA", false},
                       Row{"optPremise", "RTB", "Ctrl+V", "cmdCancel", "x@A", "<b>x@A</b>", "xeA", true, true},
                       Row{"optIntro", "CommentBox", "cmdPaste", "Cancel", "x@A", "x<i>@</i>A", "xeA", true, true},
                       Row{"optCaption", "RTB", "Shift+Ins", "Cancel", "x@A", "<b>x@A</b>", "x@A", false, true},
                       Row{"optFind", "SearchStringTextBox", "cmdPaste", "cmdCancel", "x@A", "<p>x@A</p>", "xeA", false, true},
                       Row{"optPremise", "RTB", "Middle", "cmdCancel", "x@A", "", "xeA", true},
                       Row{"optIntro", "CommentBox", "Middle", "Cancel", "x@A", "<b>x@A</b>", "xeA", true},
                       Row{"optCaption", "RTB", "Middle", "Cancel", "x@A", "", "x@A", false},
                       Row{"optFind", "SearchStringTextBox", "Middle", "cmdCancel", "x@A", "<b>x@A</b>", "xeA", false}}) {
    const bool middle = std::string(r.paste) == "Middle";
    if (middle && !selection) continue;
    auto* data = new QMimeData;
    if (*r.text && !r.htmlOnly) data->setText(QString::fromLatin1(r.text));
    if (*r.html) data->setHtml(QString::fromLatin1(r.html));
    // The middle button's text is the selection; the clipboard holds another.
    QApplication::clipboard()->setMimeData(data, middle ? QClipboard::Selection : QClipboard::Clipboard);
    if (middle) QApplication::clipboard()->setText(QStringLiteral("zz"));
    std::string shown;
    bool undo = false;
    auto paste = [&](QWidget* w) {
      auto* box = w->findChild<QtRichBox*>(QLatin1String(r.box));
      ASSERT_NE(box, nullptr);
      ActivateWindowOf(box);
      box->setFocus();
      const QKeyCombination key = QKeySequence(QString::fromLatin1(r.paste))[0];
      if (middle) WindowClick(box->viewport(), Qt::MiddleButton, QPoint(2, 2));
      else if (key.key() == Qt::Key_V || key.key() == Qt::Key_Insert) WindowKey(box, key.key(), key.keyboardModifiers());
      else Press(w, r.paste);
      shown = box->Text() + " " + ConvertEpsilon(*box);
      if (QAction* a = w->findChild<QAction*>(QStringLiteral("optUndo"))) undo = a->isEnabled();
      Press(w, r.close);
    };
    if (std::string(r.command) != "optFind") WhenShown(paste);
    Command(r.command);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("Find") && w->isVisible()) paste(w);
    EXPECT_EQ(shown, std::string(r.shown) + " " + r.text) << r.command << " " << r.paste << " " << r.html;
    EXPECT_EQ(undo, r.undo) << r.command << " " << r.paste;
  }
}

// Every window that holds a rich-text box is built (the modal ones as the
// program builds them, children of the main window and kept after use), an
// edit is left open in each box, and the program ends before the event loop
// closes them: ending a box's edit must call into nothing already destroyed
// (the sanitizer build reports it; a plain build may crash).
TEST_F(WindowTest, EndsWithAnEditOpenInEveryBoxOfEveryWindow) {
  QWidget* owner = &app->Window();
  new TestParserDialog(*S, owner);
  new CommentDialog(*S, owner);
  new SubsetDialog(*S, owner);
  new InductionDialog(*S, owner);
  new GeneralizeDialog(*S, owner);
  new SubstitutionDialog(*S, owner);
  answers = {"reject"};
  Action("optCaption")->trigger();
  Action("optFind")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(answered, std::vector<std::string>{"Edit Caption Line"});

  const QList<QtRichBox*> boxes = owner->findChildren<QtRichBox*>();
  EXPECT_EQ(boxes.size(), 1 + 8);  // the status line, and one in each window
  for (QtRichBox* box : boxes) box->SetText("A & B");
  app.reset();
}

// The program itself ends on every road out, whatever windows are up: File >
// Exit, Esc with nothing pending and the close box of the main window end
// the event loop while the Find window (which only hides on its own close
// box) is open. Each road is tried on a few fresh programs, as the order in
// which the desktop's windows are met may differ from one to the next.
class ExitTest : public AppUiTest {
 protected:
  ExitTest() : AppUiTest("exit") {}
  void Fresh() {
    app.reset();
    app = std::make_unique<Application>(dir.string(), std::vector<std::string>{"quorvane"});
    S = &app->State();
    app->HostRef().RegisterForm("StartUp", [] {});
  }
};

TEST_F(ExitTest, EveryRoadOutEndsTheProgramWithTheFindWindowOpen) {
  const std::pair<const char*, void (*)(MainWindow&)> roads[] = {
      {"File > Exit", [](MainWindow& w) { w.findChild<QAction*>(QStringLiteral("optExit"))->trigger(); }},
      {"Esc", [](MainWindow& w) { PostKey(&w, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")); }},
      {"close box", [](MainWindow& w) { QCoreApplication::postEvent(w.windowHandle(), new QCloseEvent); }},
  };
  for (const auto& [road, take] : roads) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Fresh();
      MainWindow& w = app->Window();
      ShowActive(&w);
      Command("optFind");
      auto* find = w.findChild<QDialog*>(QStringLiteral("Find"));
      ASSERT_NE(find, nullptr);
      RunQueued(5);
      ASSERT_TRUE(find->isVisible()) << road;

      bool timedOut = false;
      QTimer watchdog;
      watchdog.setSingleShot(true);
      QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
      });
      QTimer::singleShot(0, &w, [&w, take = take] { take(w); });
      watchdog.start(1000);
      const int code = QApplication::exec();
      EXPECT_FALSE(timedOut) << road << ", attempt " << attempt;
      EXPECT_EQ(code, 0) << road;
      EXPECT_TRUE(app->WindowState().ExitRequested) << road;
      if (timedOut) return;
    }
  }

  // The Find window's own close box still only hides it.
  Fresh();
  ShowActive(&app->Window());
  Command("optFind");
  auto* find = app->Window().findChild<QDialog*>(QStringLiteral("Find"));
  ASSERT_NE(find, nullptr);
  RunQueued(5);
  QCoreApplication::postEvent(find->windowHandle(), new QCloseEvent);
  RunQueued(5);
  EXPECT_FALSE(find->isVisible());
  EXPECT_TRUE(app->Window().isVisible());
  EXPECT_FALSE(app->WindowState().ExitRequested);
}

}  // namespace
}  // namespace qv
