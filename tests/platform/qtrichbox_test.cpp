// What only the on-screen box has: the document it shows, the mapping of
// positions, the user's own caret and keys, mouse signals and speed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <chrono>

#include "platform/qt/qtrichbox.h"
#include "support/accessibility.h"

namespace qv {
namespace {

QString Shown(QtRichBox& b) {
  b.Flush();
  return b.document()->toPlainText();
}

void ToGlyph(QtRichBox& b, int32_t pos, const char* font) {
  b.SetSelStart(pos);
  b.SetSelLength(1);
  b.SetSelFontName(font);
}

TEST(QtRichBox, ShowsSymbolLettersAsGreekAtTheSamePlace) {
  QtRichBox b;
  b.SetText("a @ b\r\nx e y");
  b.SetSelStart(2);
  b.SetSelLength(1);
  b.SetSelText("e");
  ToGlyph(b, 2, kSymbolFont);
  EXPECT_EQ(Shown(b), QString::fromUtf8("a \u03B5 b\nx e y"));
  EXPECT_EQ(b.document()->characterAt(b.QtPos(2)), QChar(0x03B5));
  EXPECT_EQ(b.Text(), "a e b\r\nx e y");
  // The logical font travels with the character although another family shows it.
  QTextCursor c(b.document());
  c.setPosition(b.QtPos(3));
  EXPECT_EQ(c.charFormat().stringProperty(QTextFormat::UserProperty + 1), "Symbol");
  EXPECT_NE(c.charFormat().fontFamilies().toStringList().value(0), "Symbol");
  // Leaving the symbol font shows the Latin letter again.
  const std::string snapshot = b.RichText();
  ToGlyph(b, 2, "Courier New");
  EXPECT_EQ(Shown(b), "a e b\nx e y");

  // A snapshot put back (an Undo) shows its text, glyphs and formats again,
  // however little or much of them changed.
  b.SetSelStart(0);
  b.SetSelLength(b.TextLength());
  b.SetSelColor(RgbOf(200, 0, 0));
  b.SetSelStart(8);
  b.SetSelText("zz\r\n");
  b.SetRichText(snapshot);
  EXPECT_EQ(b.RichText(), snapshot);
  EXPECT_EQ(Shown(b), QString::fromUtf8("a \u03B5 b\nx e y"));
  EXPECT_EQ(b.MirrorFault(), "");
}

TEST(QtRichBox, TagFontDigitsShowAsArrows) {
  QtRichBox b;
  b.SetText("4 Conclusion, 5");
  ToGlyph(b, 0, kTagFont);
  ToGlyph(b, 14, kTagFont);
  EXPECT_EQ(Shown(b), QString::fromUtf8("\u25B6 Conclusion, \u25B2"));
  EXPECT_EQ(b.Text(), "4 Conclusion, 5");
  b.SetSelStart(0);
  b.SetSelLength(1);
  EXPECT_EQ(b.SelFontName(), kTagFont);
}

TEST(QtRichBox, PositionsMapAcrossBreaks) {
  QtRichBox b;
  b.SetText("ab\r\n\r\ncd");
  // Text positions 0..8, document positions 0..6.
  const int expected[] = {0, 1, 2, 2, 3, 3, 4, 5, 6};
  for (int32_t p = 0; p <= 8; ++p) EXPECT_EQ(b.QtPos(p), expected[p]) << p;
  for (int q = 0; q <= 6; ++q) EXPECT_EQ(b.QtPos(b.TextPos(q)), q) << q;
  // Each paragraph of the document is one line of the text.
  EXPECT_EQ(b.document()->blockCount(), 3);

  // A paragraph longer than a block is shown as several, after a blank each,
  // joined by soft breaks that are no character of the text; a selection
  // across one, read or copied from the widget, holds none.
  std::string words;
  while (words.size() < 3 * QtRichBox::kBlockChars) words += "word ";
  const std::string text = "ab\r\n" + words + "\r\ncd";
  b.SetText(text);
  b.Flush();
  EXPECT_EQ(b.document()->blockCount(), 5);
  EXPECT_EQ(b.Text(), text);
  for (int32_t p = 0; p <= static_cast<int32_t>(text.size()); ++p) {
    if (p == 0 || text[p - 1] != '\r') {
      ASSERT_EQ(b.TextPos(b.QtPos(p)), p) << p;
    }
  }
  const QTextBlock soft = b.document()->findBlockByNumber(2);
  const int32_t at = b.TextPos(soft.position());
  EXPECT_EQ(text.substr(at - 1, 2), " w");
  QTextCursor c(b.document());
  c.setPosition(soft.position() - 3);
  c.setPosition(soft.position() + 3, QTextCursor::KeepAnchor);
  b.setTextCursor(c);
  EXPECT_EQ(b.SelText(), text.substr(at - 2, 5));
  b.copy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text.substr(at - 2, 5));
  EXPECT_EQ(b.MirrorFault(), "");

  // Text taken out across a soft break takes the break with it: what is
  // left maps and shows as before.
  b.SetSelStart(at - 3);
  b.SetSelLength(6);
  b.SetSelText("");
  std::string cut = text;
  cut.erase(at - 3, 6);
  EXPECT_EQ(b.Text(), cut);
  EXPECT_EQ(b.MirrorFault(), "");
  for (int32_t p = 0; p <= static_cast<int32_t>(cut.size()); ++p) {
    if (p == 0 || cut[p - 1] != '\r') {
      ASSERT_EQ(b.TextPos(b.QtPos(p)), p) << p;
    }
  }

  // A text longer than 2 MB is not wrapped (the document's height must stay
  // within what Qt lays out); a shorter one is.
  std::string big;
  while (big.size() < (2u << 20) - 1000) big += "word ";
  b.SetText(big);
  b.Flush();
  EXPECT_EQ(b.lineWrapMode(), QTextEdit::WidgetWidth);
  b.SetText(big + std::string(2000, 'w'));
  b.Flush();
  EXPECT_EQ(b.lineWrapMode(), QTextEdit::NoWrap);
}

TEST(QtRichBox, CaretMovedInTheWidgetIsReadBack) {
  QtRichBox b;
  b.SetText("first\r\nsecond\r\nthird");
  b.Flush();
  QTextCursor c(b.document());
  c.setPosition(b.document()->findBlockByNumber(2).position() + 1);
  c.setPosition(b.document()->findBlockByNumber(1).position() + 2, QTextCursor::KeepAnchor);
  b.setTextCursor(c);  // as a drag from "t|hird" back to "se|cond" would
  EXPECT_EQ(b.SelStart(), 9);
  EXPECT_EQ(b.SelLength(), 7);
  EXPECT_EQ(b.SelText(), "cond\r\nt");
  // The selection set through the box shows in the widget.
  b.SetSelStart(12);
  b.SetSelLength(5);
  b.Flush();
  EXPECT_EQ(b.textCursor().selectedText(), QString("d") + QChar(QChar::ParagraphSeparator) + "th");
}

TEST(QtRichBox, TypedTextEntersTheModel) {
  QtRichBox b;
  b.SetDefaultFont("Courier New", 10);
  b.SetText("ab");
  b.SetSelStart(1);
  b.Flush();
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&b, &x);
  EXPECT_EQ(b.Text(), "axb");
  EXPECT_EQ(b.SelStart(), 2);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, "\r");
  QApplication::sendEvent(&b, &enter);
  EXPECT_EQ(b.Text(), "ax\r\nb");
  EXPECT_EQ(b.SelStart(), 4);
  // A letter typed with the symbol font at the caret shows as Greek.
  b.SetSelFontName(kSymbolFont);
  b.Flush();
  QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
  QApplication::sendEvent(&b, &e);
  QApplication::processEvents();
  EXPECT_EQ(b.Text(), "ax\r\neb");
  EXPECT_EQ(Shown(b), QString::fromUtf8("ax\n\u03B5b"));
  b.SetSelStart(4);
  b.SetSelLength(1);
  EXPECT_EQ(b.SelFontName(), kSymbolFont);

  // At a soft break in a long paragraph the keys act on the text as if
  // there were none: an arrow moves a character, Backspace and Delete take
  // the one beyond it, Enter breaks the paragraph there, typing goes in.
  std::string words;
  while (words.size() < 2 * QtRichBox::kBlockChars) words += "word ";
  std::string text = words;
  b.SetText(text);
  b.Flush();
  ASSERT_EQ(b.document()->blockCount(), 2);
  const int softStart = b.document()->lastBlock().position();
  const int32_t at = b.TextPos(softStart);
  auto key = [&](int k, int caret, const char* typed = "") {
    QTextCursor c(b.document());
    c.setPosition(caret);
    b.setTextCursor(c);
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString::fromLatin1(typed));
    QApplication::sendEvent(&b, &press);
  };
  key(Qt::Key_Left, softStart);
  EXPECT_EQ(b.SelStart(), at - 1);
  key(Qt::Key_Right, softStart - 1);
  EXPECT_EQ(b.SelStart(), at + 1);
  key(Qt::Key_Backspace, softStart);
  text.erase(at - 1, 1);
  EXPECT_EQ(b.Text(), text);
  key(Qt::Key_Delete, b.QtPos(at - 1) - 1);
  text.erase(at - 1, 1);
  EXPECT_EQ(b.Text(), text);
  key(Qt::Key_Return, b.QtPos(at - 1), "\r");
  text.insert(at - 1, "\r\n");
  EXPECT_EQ(b.Text(), text);
  EXPECT_EQ(b.document()->blockCount(), 2);
  key(Qt::Key_X, b.QtPos(at + 1), "x");
  text.insert(at + 1, "x");
  EXPECT_EQ(b.Text(), text);
  EXPECT_EQ(b.MirrorFault(), "");

  // A visual block emptied leaves no second soft break at its place: Right
  // moves on one character and Delete takes one.
  text = words + words;
  b.SetText(text);
  b.Flush();
  ASSERT_EQ(b.document()->blockCount(), 4);
  const QTextBlock mid = b.document()->findBlockByNumber(1);
  const int32_t from = b.TextPos(mid.position()), to = b.TextPos(mid.position() + mid.length() - 1);
  QTextCursor sel(b.document());
  sel.setPosition(mid.position());
  sel.setPosition(mid.position() + mid.length() - 1, QTextCursor::KeepAnchor);
  b.setTextCursor(sel);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&b, &del);
  text.erase(from, to - from);
  EXPECT_EQ(b.Text(), text);
  EXPECT_EQ(b.MirrorFault(), "");
  key(Qt::Key_Right, b.QtPos(from - 1));
  key(Qt::Key_Right, b.textCursor().position());
  EXPECT_EQ(b.SelStart(), from + 1);
  const QTextBlock first = b.document()->firstBlock();
  key(Qt::Key_Delete, first.position() + first.length() - 1);
  text.erase(from, 1);
  EXPECT_EQ(b.Text(), text);

  // A selection of a soft break alone is none: Delete, Backspace and Right
  // act as at a caret, and the box copies nothing.
  const int32_t t = b.TextPos(b.document()->findBlockByNumber(1).position());
  auto onBreak = [&](int k, const char* typed = "") {
    const int brk = b.document()->findBlockByNumber(1).position();
    QTextCursor c(b.document());
    c.setPosition(brk - 1);
    c.setPosition(brk, QTextCursor::KeepAnchor);
    b.setTextCursor(c);
    QKeyEvent press(QEvent::KeyPress, k, k == Qt::Key_C ? Qt::ControlModifier : Qt::NoModifier,
                    QString::fromLatin1(typed));
    QApplication::sendEvent(&b, &press);
  };
  onBreak(Qt::Key_Right);
  EXPECT_EQ(b.SelStart(), t + 1);
  EXPECT_EQ(b.SelLength(), 0);
  onBreak(Qt::Key_Delete);
  text.erase(t, 1);
  EXPECT_EQ(b.Text(), text);
  onBreak(Qt::Key_Backspace);
  text.erase(t - 1, 1);
  EXPECT_EQ(b.Text(), text);
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  onBreak(Qt::Key_C);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  EXPECT_EQ(b.MirrorFault(), "");

  // All the text taken out in the widget, a paste, Enter at a soft break and
  // a letter: the break and the letter land where they were typed.
  auto press = [&](int k, Qt::KeyboardModifiers mods, const char* typed = "") {
    QKeyEvent e(QEvent::KeyPress, k, mods, QString::fromLatin1(typed));
    QApplication::sendEvent(&b, &e);
  };
  press(Qt::Key_End, Qt::ControlModifier);
  press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  press(Qt::Key_Backspace, Qt::NoModifier, "\b");
  QApplication::clipboard()->setText(QString::fromLatin1(words + words));
  press(Qt::Key_V, Qt::ControlModifier);
  b.Flush();
  text = words + words;
  const int32_t second = b.TextPos(b.document()->findBlockByNumber(1).position());
  key(Qt::Key_Return, b.document()->findBlockByNumber(1).position(), "\r");
  press(Qt::Key_B, Qt::NoModifier, "b");
  text.insert(second, "\r\nb");
  EXPECT_TRUE(b.Text() == text);
  EXPECT_EQ(b.MirrorFault(), "");

  // Ctrl+Shift+Right selects a word longer than a block, and its blank.
  text = "a " + std::string(5000, 'w') + " b";
  b.SetText(text);
  b.Flush();
  QTextCursor c(b.document());
  c.setPosition(2);
  b.setTextCursor(c);
  QKeyEvent word(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(&b, &word);
  EXPECT_EQ(b.SelStart(), 2);
  EXPECT_EQ(b.SelLength(), 5001);
}

// A screen reader hears a long paragraph as it was typed: the soft breaks
// between its blocks are no character, the caret steps one character a key
// across one, a selection across one reads what Copy copies, and what
// changes there is told at the text's own offsets.
TEST(QtRichBox, AScreenReaderHearsALongParagraphAsTyped) {
  AccessibilityListener listener;
  for (const size_t n : {5000u, 100000u}) {
    std::string para;
    for (int k = 0; para.size() < n; ++k) para += "w" + std::to_string(k) + " ";
    para.resize(n);
    const std::string text = "ab\r\n" + para + "\r\ncd";
    QtRichBox b;
    b.resize(400, 300);
    b.show();
    b.SetText(text);
    b.Flush();
    QApplication::processEvents();
    ASSERT_GE(b.document()->blockCount(), 5);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&b);
    QAccessibleTextInterface* t = a->textInterface();
    const QString shown = QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(t->characterCount(), shown.size());
    EXPECT_EQ(t->text(0, t->characterCount()), shown);
    EXPECT_EQ(a->text(QAccessible::Value), shown);

    const int32_t at = b.TextPos(b.document()->findBlockByNumber(2).position());  // a soft break
    const int o = at - 1;  // its offset: one CR LF before it
    auto key = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& typed = {}) {
      QKeyEvent press(QEvent::KeyPress, k, mods, typed), release(QEvent::KeyRelease, k, mods, typed);
      QApplication::sendEvent(&b, &press);
      QApplication::sendEvent(&b, &release);
      QApplication::processEvents();
    };
    auto heard = [&](std::initializer_list<QAccessible::Event> types) { return listener.Of(&b, types); };
    b.SetSelStart(at - 1);
    b.Flush();
    QApplication::processEvents();
    listener.heard().clear();
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(t->cursorPosition(), o + 1);
    std::vector<int> carets;
    for (const auto& h : heard({QAccessible::TextCaretMoved})) carets.push_back(h.position);
    EXPECT_EQ(carets, (std::vector<int>{o, o + 1}));

    b.SetSelStart(at - 3);
    b.Flush();
    for (int k = 0; k < 5; ++k) key(Qt::Key_Right, Qt::ShiftModifier);
    int s = -1, e = -1;
    t->selection(0, &s, &e);
    EXPECT_EQ(s, o - 3);
    EXPECT_EQ(e, o + 2);
    b.copy();
    EXPECT_EQ(t->text(s, e), QApplication::clipboard()->text());
    EXPECT_EQ(t->text(s, e).toStdString(), text.substr(at - 3, 5));
    const auto selections = heard({QAccessible::TextSelectionChanged});
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(std::pair(selections.back().selStart, selections.back().selEnd), std::pair(o - 3, o + 2));
    // The word and the screen row after the soft break start at it; the row before ends there.
    QtRichBox::SetWordRules(nullptr, [](const CharFormat&) { return true; });  // prose
    const std::string word = text.substr(at, text.find(' ', at) - at);
    EXPECT_EQ(t->textAtOffset(o + 1, QAccessible::WordBoundary, &s, &e).toStdString(), word);
    EXPECT_EQ(std::pair(s, e), std::pair(o, o + static_cast<int>(word.size())));
    t->textAtOffset(o, QAccessible::LineBoundary, &s, &e);
    EXPECT_EQ(s, o);
    t->textBeforeOffset(o, QAccessible::LineBoundary, &s, &e);
    EXPECT_EQ(e, o);
    QtRichBox::SetWordRules(nullptr, nullptr);

    // A letter typed at the soft break and taken again.
    b.SetSelStart(at);
    b.Flush();
    QApplication::processEvents();
    listener.heard().clear();
    key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    key(Qt::Key_Backspace);
    const auto changes = heard({QAccessible::TextInserted, QAccessible::TextRemoved, QAccessible::TextUpdated});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].type, QAccessible::TextInserted);
    EXPECT_EQ(std::pair(changes[0].position, changes[0].inserted), std::pair(o, QStringLiteral("x")));
    EXPECT_EQ(changes[1].type, QAccessible::TextRemoved);
    EXPECT_EQ(std::pair(changes[1].position, changes[1].removed), std::pair(o, QStringLiteral("x")));
    EXPECT_EQ(t->text(0, t->characterCount()), shown);
  }
}

TEST(QtRichBox, KeySlotCanKeepAKeyFromTheBox) {
  QtRichBox b;
  b.SetText("ab");
  int seen = 0;
  QObject::connect(&b, &QtRichBox::keyPressed, [&](int key, int, const QString&) {
    ++seen;
    if (key == Qt::Key_Q) b.SuppressKey();
  });
  QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
  QApplication::sendEvent(&b, &q);
  QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
  QApplication::sendEvent(&b, &z);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(b.Text(), "zab");
  // A slot that sets the caret's font before the character goes in, as the
  // editors do for "@": the typed letter takes it.
  QObject::connect(&b, &QtRichBox::keyPressed, [&](int key, int, const QString&) {
    if (key == Qt::Key_E) b.SetSelFontName(kSymbolFont);
  });
  QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
  QApplication::sendEvent(&b, &e);
  QApplication::processEvents();
  EXPECT_EQ(b.Text(), "zeab");
  b.SetSelStart(1);
  b.SetSelLength(1);
  EXPECT_EQ(b.SelFontName(), kSymbolFont);
  EXPECT_EQ(Shown(b), QString::fromUtf8("z\u03B5ab"));
}

// A shown box with a line of text, counting its mouse signals, and mouse
// events sent to its viewport at one point of that line.
struct ClickedBox {
  QtRichBox b;
  QPoint p;
  int clicks = 0, doubles = 0, releases = 0;
  ClickedBox() {
    b.resize(400, 200);
    b.show();
    b.SetText("alpha beta gamma");
    b.Flush();
    QRect r = b.cursorRect(QTextCursor(b.document()->findBlockByNumber(0)));
    p = QPoint(r.left() + 50, r.center().y());
    QObject::connect(&b, &QtRichBox::clicked, [this] { ++clicks; });
    QObject::connect(&b, &QtRichBox::doubleClicked, [this] { ++doubles; });
    QObject::connect(&b, &QtRichBox::mouseReleased, [this](int, int, int, int) { ++releases; });
  }
  void Send(QEvent::Type t) {
    QMouseEvent e(t, p, b.viewport()->mapToGlobal(p), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b.viewport(), &e);
  }
};

TEST(QtRichBox, DoubleClickIsLeftToTheProgram) {
  ClickedBox c;
  c.Send(QEvent::MouseButtonPress);
  c.Send(QEvent::MouseButtonRelease);
  int32_t caret = c.b.SelStart();
  c.Send(QEvent::MouseButtonDblClick);
  c.Send(QEvent::MouseButtonRelease);
  EXPECT_EQ(c.clicks, 1);
  EXPECT_EQ(c.doubles, 1);
  EXPECT_EQ(c.releases, 2);
  EXPECT_EQ(c.b.SelLength(), 0);  // no word selected
  EXPECT_EQ(c.b.SelStart(), caret);
  EXPECT_GT(caret, 0);
}

TEST(QtRichBox, AReleaseWhileDisabledStillEndsTheDoubleClick) {
  ClickedBox c;
  c.Send(QEvent::MouseButtonPress);
  c.Send(QEvent::MouseButtonRelease);
  c.Send(QEvent::MouseButtonDblClick);
  // The double click's owner disables the box (a redraw) before the release comes.
  c.b.setEnabled(false);
  c.Send(QEvent::MouseButtonRelease);
  c.b.setEnabled(true);
  EXPECT_EQ(c.releases, 2);
  c.Send(QEvent::MouseButtonPress);
  c.Send(QEvent::MouseButtonRelease);
  EXPECT_EQ(c.clicks, 2);  // the click after it is a click
}

TEST(QtRichBox, CharFromPointFindsTheCharacterUnderAPoint) {
  QtRichBox b;
  b.resize(500, 300);
  b.show();
  b.SetDefaultFont("Courier New", 10);
  b.SetText("first line\r\nsecond line\r\nthird");
  b.Flush();
  for (int32_t pos : {0, 3, 12, 17, 25, 28}) {
    QTextCursor c(b.document());
    c.setPosition(b.QtPos(pos));
    QRect r = b.cursorRect(c);
    EXPECT_EQ(b.CharFromPoint(r.center().x() + 1, r.center().y()), pos) << pos;
  }
}

TEST(QtRichBox, ReformattingALongProofIsFast) {
  // About 2,000 statements, each put in place and styled range by range, then
  // the whole text styled once more, as a redraw of a long proof does.
  QtRichBox b;
  b.resize(800, 600);
  b.show();
  b.SetDefaultFont("Courier New", 10);
  const std::string block = "12  ALL(a):ALL(b):[a@n & b@n => a+b@n]\r\n\t\tU Spec, 4, 7\r\n\r\n";
  auto t0 = std::chrono::steady_clock::now();
  b.SetUpdatesEnabled(false);
  b.SetRichText("");
  for (int i = 0; i < 2000; ++i) {
    int32_t at = b.TextLength();
    b.SetSelStart(at);
    b.SetSelText(block);
    b.SetSelStart(at);
    b.SetSelLength(2);
    b.SetSelFontName("Courier New");
    b.SetSelColor(kBlack);
    b.SetSelBold(i % 7 == 0);
    b.SetSelStart(at + 4);
    b.SetSelLength(34);
    b.SetSelFontName("Courier New");
    b.SetSelColor(kBlack);
    b.SetSelBold(false);
    for (int32_t k = 0; k < 34; ++k) {
      if (block[4 + k] != '@') continue;
      b.SetSelStart(at + 4 + k);
      b.SetSelLength(1);
      b.SetSelText("e");
      b.SetSelStart(at + 4 + k);
      b.SetSelLength(1);
      b.SetSelFontName(kSymbolFont);
    }
    b.SetSelStart(at + 42);
    b.SetSelLength(14);
    b.SetSelFontSize(8);
    b.SetSelColor(RgbOf(128, 128, 128));
  }
  b.SetSelStart(0);
  b.SetSelLength(b.TextLength());
  b.SetSelColor(kBlack);
  b.SetSelLength(0);
  b.SetUpdatesEnabled(true);
  QApplication::processEvents();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(b.TextLength(), 2000 * static_cast<int32_t>(block.size()));
  EXPECT_EQ(b.document()->blockCount(), 2000 * 3 + 1);
  std::string text = b.Text();
  EXPECT_EQ(text.substr(0, 10), "12  ALL(a)");
  EXPECT_EQ(std::count(text.begin(), text.end(), '@'), 0);
  RecordProperty("seconds", std::to_string(secs));
  // A loose bound: it takes well under a second, and it is here to catch a
  // formatting cost that grows with the square of the text (minutes), not to
  // time the box on a busy machine.
  EXPECT_LT(secs, 20.0) << "took " << secs << " s";
  std::printf("long proof formatted in %.3f s\n", secs);
}

}  // namespace
}  // namespace qv
