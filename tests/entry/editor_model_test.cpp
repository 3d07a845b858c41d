// A differential test of the Introduction editor's box, offscreen: a seeded
// random run of real input (letters, blanks, Enter, Backspace, Delete, arrows
// with and without Shift and Ctrl, Home and End, select all, a click and a
// shift-click, the editor's Cut, Copy, Paste, Undo and Redo by key and by
// button, the middle button) on long paragraphs shown in many blocks, checked
// after every event against a model of the text that follows the editor's
// own rules: the box's text, caret and selection must be the model's, and the
// box's document must show exactly its text. At the end Continue must write
// the model's text, trimmed, as the proof's Introduction.
//
// The short fixed-seed run is part of the test suite. Longer runs:
//   QV_EDITOR_MODEL_EVENTS=N     events in all (default 900)
//   QV_EDITOR_MODEL_SEED=S       first seed (each sequence takes the next one)
//   QV_EDITOR_MODEL_SEQUENCE=N   events per sequence, each on a fresh text (default 150)
//   QV_EDITOR_MODEL_TRACE=1      prints every input as it is made
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "document/doc_fixture.h"
#include "entry/forms_qt.h"
#include "entry/install.h"
#include "platform/commands.h"
#include "platform/qt/qtrichbox.h"
#include "support/qt_app.h"

namespace qv {
namespace {


long EnvLong(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// The text as the editor's rules change it, with the caret at `pos` and the
// selection from `anchor` to it, the one-level Undo and Redo, and the clipboard.
struct Model {
  std::string text;
  int32_t anchor = 0, pos = 0;
  struct Snap {
    std::string text;
    int32_t start = 0, length = 0;
  } undo, redo;
  bool undoOn = false, redoOn = false;
  std::string clip;

  int32_t Start() const { return std::min(anchor, pos); }
  int32_t Length() const { return std::abs(pos - anchor); }
  int32_t Len() const { return static_cast<int32_t>(text.size()); }
  Snap Now() const { return {text, Start(), Length()}; }
  void Put(const Snap& s) {
    text = s.text;
    anchor = s.start;
    pos = s.start + s.length;
  }
  void Caret(int32_t p) { anchor = pos = std::clamp(p, 0, Len()); }
  // Replaces the selection; the caret goes after the new text.
  void Replace(const std::string& with) {
    const int32_t s = Start();
    text.replace(s, Length(), with);
    Caret(s + static_cast<int32_t>(with.size()));
  }
  // One character on or back; a CR LF is one step.
  int32_t Next(int32_t p) const { return p >= Len() ? p : p + (text[p] == '\r' ? 2 : 1); }
  int32_t Prev(int32_t p) const { return p <= 0 ? p : p - (p >= 2 && text[p - 1] == '\n' ? 2 : 1); }
  // Ctrl+Right and Ctrl+Left: blanks, then a run of punctuation or of other
  // characters, then blanks; a paragraph's end is one step.
  int32_t Word(int32_t p, bool forward) const {
    auto kind = [&](int32_t i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') return 3;
      if (c == ' ' || c == '\t') return 0;
      return std::string_view(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").find(c) != std::string_view::npos ? 1 : 2;
    };
    if (forward) {
      if (p >= Len()) return p;
      if (kind(p) == 3) return Next(p);
      const int k = kind(p);
      if (k != 0)
        while (p < Len() && kind(p) == k) ++p;
      while (p < Len() && kind(p) == 0) ++p;
      return p;
    }
    if (p <= 0) return p;
    if (kind(p - 1) == 3) return Prev(p);
    while (p > 0 && kind(p - 1) == 0) --p;
    if (p == 0 || kind(p - 1) == 3) return p;
    const int k = kind(p - 1);
    while (p > 0 && kind(p - 1) == k) --p;
    return p;
  }
  // What Continue writes: no blanks at either end, no trailing line breaks.
  std::string Written() const {
    std::string t = text;
    const size_t a = t.find_first_not_of(' ');
    t = a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(' ') - a + 1);
    while (t.size() > 1 && t.back() == '\n') t.resize(t.size() - 2);
    return t;
  }
};

class EditorModel : public DocTest {
 protected:
  EditorModel() {
    TestApp();
    InstallEntryForms(S, commands, nullptr);
    PutAxioms(1);
  }
  ~EditorModel() override {
    QList<QPointer<QDialog>> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w)) dialogs.append(d);
    for (const QPointer<QDialog>& d : dialogs) delete d.data();
  }

  // A starting text of kind k: long paragraphs with and without blanks,
  // CR LF and empty paragraphs between, or a text just under the no-wrap limit.
  std::string StartText(int k) {
    auto paragraph = [&](int32_t n, bool blanks) {
      std::string p;
      while (static_cast<int32_t>(p.size()) < n) {
        if (blanks && !p.empty() && Pick(6) == 0) p += ' ';
        else p += static_cast<char>('a' + Pick(26));
      }
      return p;
    };
    switch (k % 7) {
      case 0: return paragraph(2040 + Pick(21), true);
      case 1: return paragraph(4090 + Pick(11), false);
      case 2: return paragraph(2040 + Pick(21), false) + "\r\n\r\n" + paragraph(4090 + Pick(11), true);
      case 3: return paragraph(8200, true) + "\r\n" + paragraph(8200, false);
      case 4: return paragraph(100000, true) + "\r\n\r\n\r\n" + paragraph(2050, true);
      case 5: return paragraph(100000, false);
      default: return paragraph(QtRichBox::kWrapChars - 4096 - Pick(1000), true);
    }
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void Note(const std::string& what) {
    if (std::getenv("QV_EDITOR_MODEL_TRACE") && box_) {
      const QTextCursor c = box_->textCursor();
      std::fprintf(stderr, "%ld %s (caret %d, anchor %d, block %d of %d)\n", events_, what.c_str(), c.position(), c.anchor(),
                   c.block().blockNumber(), box_->document()->blockCount());
    }
    log_.push_back(what);
    if (log_.size() > 20) log_.pop_front();
  }

  void Fail(const std::string& why) {
    if (!failure_.empty()) return;
    std::string log;
    for (const std::string& l : log_) log += "\n  " + l;
    failure_ = "seed " + std::to_string(seed_) + ", event " + std::to_string(events_) + ": " + why + "\nlast input:" + log;
  }

  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(box_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(box_, &release);
  }

  // The point of a document position that the box shows.
  QPoint PointAt(int qtPos) {
    box_->Flush();
    QTextCursor c(box_->document());
    c.setPosition(qtPos);
    return box_->cursorRect(c).center() + QPoint(1, 0);
  }
  // A press and release of `button` at a point of the box.
  void MouseAt(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, p, box_->viewport()->mapToGlobal(p), button, t == QEvent::MouseButtonPress ? button : Qt::NoButton,
                    mods);
      QApplication::sendEvent(box_->viewport(), &e);
    }
  }

  // A document position that the box shows, worth clicking: near a
  // block's start, often.
  int Target() {
    box_->Flush();
    const QTextDocument* doc = box_->document();
    // What the user sees is laid out: Qt lays a long text out a piece at a
    // time, and a point would else meet another place once it is done.
    QApplication::processEvents();
    doc->documentLayout()->documentSize();
    const QRect r = box_->viewport()->rect();
    const int first = box_->cursorForPosition(r.topLeft()).position();
    const int last = box_->cursorForPosition(r.bottomRight()).position();
    const QTextBlock a = doc->findBlock(first), b = doc->findBlock(last);
    if (Pick(2) == 0 || a == b) return first + Pick(last - first + 1);
    const QTextBlock k = doc->findBlockByNumber(a.blockNumber() + 1 + Pick(b.blockNumber() - a.blockNumber()));
    return std::clamp(k.position() + Pick(5) - 2, first, last);
  }

  void Paste(Model& m) {
    if (m.clip.empty()) return;
    m.undo = m.Now();
    m.undoOn = true;
    m.Replace(m.clip);
  }

  // One random input, made in the box and in the model.
  void Step(Model& m) {
    const int r = Pick(100);
    const Qt::KeyboardModifiers shift = Pick(2) ? Qt::ShiftModifier : Qt::NoModifier;
    if (r < 22) {
      const char c = Pick(4) == 0 ? ' ' : static_cast<char>('a' + Pick(26));
      Note(std::string("types '") + c + "'");
      Press(c == ' ' ? Qt::Key_Space : Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar::fromLatin1(c)));
      m.Replace(std::string(1, c));
      m.undoOn = m.redoOn = false;
    } else if (r < 28) {
      Note("Enter");
      Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      m.Replace("\r\n");
      m.undoOn = m.redoOn = false;
    } else if (r < 35) {
      Note("Backspace");
      Press(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
      if (m.Length() == 0) m.anchor = m.Prev(m.pos);
      m.Replace("");
      m.undoOn = m.redoOn = false;
    } else if (r < 42) {
      Note("Delete");
      m.undo = m.Now();
      m.undoOn = true;
      Press(Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
      if (m.Length() == 0) m.anchor = m.Next(m.pos);
      m.Replace("");
    } else if (r < 64) {
      const bool right = Pick(2);
      const int how = Pick(3);  // plain, Ctrl (taken by the editor), Ctrl+Shift
      Note(std::string(how == 1 ? "Ctrl+" : how == 2 ? "Ctrl+Shift+" : shift ? "Shift+" : "") +
           (right ? "Right" : "Left"));
      if (how == 1) {
        Press(right ? Qt::Key_Right : Qt::Key_Left, Qt::ControlModifier);
      } else if (how == 2) {
        Press(right ? Qt::Key_Right : Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        m.pos = m.Word(m.pos, right);
      } else {
        Press(right ? Qt::Key_Right : Qt::Key_Left, shift);
        if (shift || m.Length() == 0)
          m.pos = right ? m.Next(m.pos) : m.Prev(m.pos);
        else
          m.pos = right ? std::max(m.anchor, m.pos) : m.Start();
        if (!shift) m.anchor = m.pos;
      }
    } else if (r < 70) {
      // Home and End go by the lines the box lays out: the model takes the
      // caret from the box, and checks that the text stayed and that a
      // selection kept its anchor.
      const bool end = Pick(2);
      const bool doc = Pick(3) == 0;
      Note(std::string(doc ? "Ctrl+Shift+" : shift ? "Shift+" : "") + (end ? "End" : "Home"));
      if (doc) {
        Press(end ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        m.pos = end ? m.Len() : 0;
      } else {
        Press(end ? Qt::Key_End : Qt::Key_Home, shift);
        m.pos = box_->TextPos(box_->textCursor().position());
        if (!shift) m.anchor = m.pos;
      }
    } else if (r < 72) {
      Note("select all");
      box_->verticalScrollBar()->setValue(0);
      box_->horizontalScrollBar()->setValue(0);
      MouseAt(PointAt(0), Qt::LeftButton, Qt::NoModifier);
      Press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
      m.anchor = 0;
      m.pos = m.Len();
    } else if (r < 80) {
      const int target = Target();
      const bool extend = Pick(3) == 0;
      Note(std::string(extend ? "shift-click" : "click") + " at document position " + std::to_string(target));
      const QPoint pt = PointAt(target);
      // Where Qt has not laid the text out yet the point may show another
      // place: the click goes where the point is.
      const int hit = box_->cursorForPosition(pt).position();
      MouseAt(pt, Qt::LeftButton, extend ? Qt::ShiftModifier : Qt::NoModifier);
      const int at = box_->textCursor().position();
      if (at != hit) Fail("a click at " + std::to_string(hit) + " put the caret at " + std::to_string(at));
      m.pos = box_->TextPos(at);
      if (!extend) m.anchor = m.pos;
    } else if (r < 82) {
      const int target = Target();
      Note("middle button at document position " + std::to_string(target));
      // With nothing selected the caret goes under the pointer first.
      const QPoint p = PointAt(target);
      if (m.Length() == 0) m.Caret(box_->CharFromPoint(p.x(), p.y()));
      MouseAt(p, Qt::MiddleButton, Qt::NoModifier);
      Paste(m);
    } else {
      const int what = Pick(5);
      const bool button = Pick(4) == 0;
      static const char* const names[] = {"Cut", "Copy", "Paste", "Undo", "Redo"};
      static const char* const buttons[] = {"cmdCut", "cmdCopy", "cmdPaste", "cmdUndo", "cmdRedo"};
      static const int keys[] = {Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_Z, 0};
      if (what == 4 && !button) return Step(m);
      Note(std::string(names[what]) + (button ? " button" : " key"));
      // The model first: the box acts on the text as it stands.
      const std::string sel = m.text.substr(m.Start(), m.Length());
      if (what == 0 && m.Length() > 0) {
        m.undo = m.Now();
        m.undoOn = true;
        m.clip = sel;
        m.Replace("");
      } else if (what == 1 && m.Length() > 0) {
        m.clip = sel;
      } else if (what == 2) {
        Paste(m);
      } else if (what == 3 && m.undoOn) {
        m.redo = m.Now();
        m.Put(m.undo);
        m.undoOn = false;
        m.redoOn = true;
      } else if (what == 4 && m.redoOn) {
        m.Put(m.redo);
        m.undoOn = true;
        m.redoOn = false;
      }
      if (button) {
        // Undo and Redo are enabled exactly when the model has them on.
        if (auto* b = dialog_->findChild<QPushButton*>(QLatin1String(buttons[what])); b && b->isEnabled()) b->click();
      } else {
        Press(keys[what], Qt::ControlModifier);
      }
    }
  }

  // "" when the box holds the model's text, caret and selection.
  std::string Compare(const Model& m) {
    const std::string why = box_->MirrorFault();
    if (!why.empty()) return why;
    if (box_->TextLength() != m.Len() || box_->Text() != m.text) {
      const std::string t = box_->Text();
      const size_t at = std::mismatch(t.begin(), t.end(), m.text.begin(), m.text.end()).first - t.begin();
      return "the box's text differs from the model's from position " + std::to_string(at) + " (length " +
             std::to_string(t.size()) + " for " + std::to_string(m.text.size()) + ")";
    }
    if (box_->SelStart() != m.Start() || box_->SelLength() != m.Length())
      return "the selection is " + std::to_string(box_->SelStart()) + "+" + std::to_string(box_->SelLength()) +
             ", the model's " + std::to_string(m.Start()) + "+" + std::to_string(m.Length());
    const int32_t caret = box_->TextPos(box_->textCursor().position());
    if (caret != m.pos) return "the caret is at " + std::to_string(caret) + ", the model's at " + std::to_string(m.pos);
    // A screen reader hears the text as typed, each CR LF one line break,
    // with the caret and the selection at the same offsets.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box_);
    QAccessibleTextInterface* t = a ? a->textInterface() : nullptr;
    if (!t) return "the box has no accessible text";
    std::string shown;
    int heardCaret = -1, anchor = -1;
    for (size_t i = 0; i <= m.text.size(); ++i) {
      if (int32_t(i) == m.pos) heardCaret = int(shown.size());
      if (int32_t(i) == m.anchor) anchor = int(shown.size());
      if (i == m.text.size()) break;
      if (m.text[i] == '\r' && i + 1 < m.text.size() && m.text[i + 1] == '\n') continue;
      shown += m.text[i];
    }
    if (t->text(0, t->characterCount()).toStdString() != shown)
      return "the accessible text differs from the model's";
    if (t->cursorPosition() != heardCaret) return "the accessible caret differs from the model's";
    const bool selected = anchor != heardCaret;
    int from = 0, to = 0;
    if (selected) t->selection(0, &from, &to);
    if (t->selectionCount() != (selected ? 1 : 0) ||
        (selected && (from != std::min(anchor, heardCaret) || to != std::max(anchor, heardCaret))))
      return "the accessible selection differs from the model's";
    return "";
  }

  // One sequence on a fresh text; returns the events it took.
  long Run(uint64_t seed, long budget) {
    rng_.seed(seed);
    seed_ = seed;
    events_ = 0;
    const int kind = Pick(7);
    if (kind == 6) budget = std::min(budget, 20L);  // a long text costs a second a check
    WriteCommentText(S, true, 0, StartText(kind));
    host.SetClipboard("", "");
    CommentEditorOf(S).EditingIntro = true;
    Model m;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Comment")) dialog_ = qobject_cast<CommentDialog*>(w);
      if (!dialog_) {
        Fail("no Comment window");
        return;
      }
      dialog_->resize(400 + Pick(400), 300);
      box_ = dialog_->Box();
      m.text = S.Doc.ProofText.substr(0, S.Doc.IntroLen);
      Note("starts from " + std::to_string(m.text.size()) + " characters, kind " + std::to_string(kind));
      if (const std::string why = Compare(m); !why.empty()) Fail(why);
      while (failure_.empty() && events_ < budget) {
        ++events_;
        Step(m);
        QApplication::processEvents();
        if (const std::string why = Compare(m); !why.empty()) Fail(why);
      }
      Note("Continue");
      dialog_->findChild<QPushButton*>(QStringLiteral("Continue"))->click();
    });
    host.ShowModal("Comment");
    if (failure_.empty() && S.Doc.ProofText.substr(0, S.Doc.IntroLen) != m.Written())
      Fail("Continue wrote another Introduction than the model's text");
    return events_;
  }

  CommandRegistry commands;
  std::mt19937_64 rng_;
  uint64_t seed_ = 0;
  long events_ = 0;
  CommentDialog* dialog_ = nullptr;
  QtRichBox* box_ = nullptr;
  std::deque<std::string> log_;
  std::string failure_;
};

TEST_F(EditorModel, RandomKeysAndClicksEditTheTextAsTheModelDoes) {
  const long total = EnvLong("QV_EDITOR_MODEL_EVENTS", 900);
  const long perSequence = std::max(1L, EnvLong("QV_EDITOR_MODEL_SEQUENCE", 150));
  const long first = EnvLong("QV_EDITOR_MODEL_SEED", 20261213);
  uint64_t seed = static_cast<uint64_t>(first);
  long events = 0, sequences = 0;
  while (events < total) {
    events += Run(seed, std::min(perSequence, total - events));
    ++sequences;
    ASSERT_EQ(failure_, "");
    ++seed;
  }
  std::printf("editor model: %ld events in %ld sequences, seeds %ld to %ld, 0 divergences\n", events, sequences,
              first, static_cast<long>(seed - 1));
}

}  // namespace
}  // namespace qv
