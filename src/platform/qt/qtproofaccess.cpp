// The proof view as assistive technology reads it: Qt's accessibility
// interface for text, as a read-only QTextEdit offers it. Offsets count the
// text as shown, a line break one character "\n"; a line is a screen row,
// with the line break at the end of the last row of its line; a word is a
// word of the view (a token of the statement language, in the Introduction
// and the comments a word of text), and the word at an
// offset is the last one that starts there or before it (the one before,
// when the offset stands between words), so that no blank or line break is
// ever read as a word; sentences are found within the line (between breaks)
// that holds them.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTextLayout>
#include <algorithm>
#include <functional>

#include "platform/qt/qtproofview.h"
#include "platform/qt/qtrichbox.h"
#include "platform/qt/textaccess.h"

namespace qv {

// ---------------------------------------------------------------- words and offsets

// Ctrl+Left and Ctrl+Right: to the start of the word before or after, the
// ends of the text past the first and the last.
int32_t QtProofView::WordLeftOf(int32_t pos) const {
  return std::max(0, WordAtOrBefore(model_, pos - 1, tokenRule_, proseRule_).start);
}

int32_t QtProofView::WordRightOf(int32_t pos) const {
  const TextSpan w = WordAtOrAfter(model_, pos + 1, tokenRule_, proseRule_);
  return w.start < 0 ? model_.TextLength() : w.start;
}

// The text as shown is the text with each CR LF as one "\n" (standing where
// the CR stands) and each character as the view paints it.
void QtProofView::SyncBreaks() const {
  Sync();
  if (crlfDirty_) {
    crlfDirty_ = false;
    crlfBefore_.resize(lines_.size() + 1);
    crlfBefore_[0] = 0;
    for (size_t l = 0; l < lines_.size(); ++l) {
      const bool pair = l + 1 < lines_.size() && LineEnd(static_cast<int>(l)) + 2 == lines_[l + 1].start;
      crlfBefore_[l + 1] = crlfBefore_[l] + (pair ? 1 : 0);
    }
  }
}

int32_t QtProofView::AccessCount() const {
  SyncBreaks();
  return model_.TextLength() - crlfBefore_.back();
}

int32_t QtProofView::AccessOffset(int32_t pos) const {
  SyncBreaks();
  pos = std::clamp(pos, 0, model_.TextLength());
  const int line = LineOf(pos);
  // Between the CR and the LF: on the break.
  return pos - crlfBefore_[static_cast<size_t>(line)] - (pos > LineEnd(line) ? 1 : 0);
}

int32_t QtProofView::PosOfAccess(int32_t offset) const {
  offset = std::clamp(offset, 0, AccessCount());  // brings the index up to date too
  auto first = [&](size_t l) { return lines_[l].start - crlfBefore_[l]; };
  size_t lo = 0, hi = lines_.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (first(mid) <= offset)
      lo = mid;
    else
      hi = mid - 1;
  }
  const int line = static_cast<int>(lo);
  return std::min(LineStart(line) + (offset - static_cast<int32_t>(first(lo))), LineEnd(line));
}

QString QtProofView::ShownText(int32_t from, int32_t to) const {
  from = OutOfBreak(from);
  return ::qv::ShownText(model_, from, std::max(from, OutOfBreak(to)));
}

// ---------------------------------------------------------------- the interface

class ProofViewAccessible : public TextAccessible {
 public:
  explicit ProofViewAccessible(QtProofView* view) : TextAccessible(view) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }

  // --- geometry, in screen pixels
  // An offset outside the text has no rectangle, at once: a client's range
  // reaching far outside asks for each of its offsets.
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset > characterCount()) return {};
    const QRect r = V().CharRect(V().PosOfAccess(offset));
    return QRect(V().viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint p = V().viewport()->mapFromGlobal(point);
    if (!V().viewport()->rect().contains(p)) return -1;
    return V().AccessOffset(V().PosAtPoint(p, true));
  }
  void scrollToSubstring(int start, int end) override {
    V().EnsureVisible(V().PosOfAccess(end));
    V().EnsureVisible(V().PosOfAccess(start));
    V().viewport()->update();
  }

 protected:
  const MemRichBox& Held() const override { return V().model_; }
  int32_t OffsetOf(int32_t pos) const override { return V().AccessOffset(pos); }
  // The view keeps its count: a client asks it for every offset it checks.
  int characterCount() const override { return V().AccessCount(); }
  int32_t PosOf(int32_t offset) const override { return V().PosOfAccess(offset); }
  int32_t CaretPos() const override { return V().caret_; }
  TextSpan SelectedPos() const override {
    const int32_t a = V().SelStart();
    return {a, a + V().SelLength()};
  }
  void Select(int32_t anchor, int32_t caret) override {
    Move([anchor, caret](QtProofView& v) {
      const int32_t at = caret == -2 ? v.caret_ : v.PosOfAccess(caret);
      v.Select(anchor == -2 ? at : v.PosOfAccess(anchor), at);
    });
  }
  TokenRule Tokens() const override { return V().tokenRule_; }
  ProseRule Prose() const override { return V().proseRule_; }
  TextSpan LineAt(int32_t pos) const override {
    const int line = V().LineOf(pos);
    return {V().LineStart(line), V().LineEnd(line)};
  }
  bool RowAt(int32_t pos, bool atBreak, TextSpan* row, bool* last) const override {
    const QtProofView& v = V();
    const int line = v.LineOf(pos);
    const int rows = v.RowsOf(line);
    const QtProofView::Row at = atBreak ? QtProofView::Row{line, rows - 1} : v.RowOf(pos);
    const QtProofView::RowLine r = v.LineOfRow(at);
    if (!r.isValid()) return false;
    const int32_t first = v.LineStart(line) + r.textStart();
    *row = {first, first + r.textLength()};
    *last = at.row + 1 >= rows;
    return true;
  }

 private:
  QtProofView& V() const { return *static_cast<QtProofView*>(widget()); }

  // A client moves the caret or the selection as the keys do: not in the
  // middle of a drag, nor behind a window that blocks the view's own, and
  // after the input that waits to be handled before it (the view's client
  // route, which the program may give, decides when the move runs; by then
  // the drag or the window may have come, so it is asked again).
  static bool MayMove(const QtProofView& v) {
    const QWidget* modal = QApplication::activeModalWidget();
    return v.isEnabled() && !v.selecting_ && (!modal || modal == v.window());
  }
  void Move(std::function<void(QtProofView&)> move) {
    if (!MayMove(V())) return;
    QPointer<QtProofView> view(&V());
    auto run = [view, move = std::move(move)] {
      if (view && MayMove(*view)) move(*view);
    };
    if (V().clientMoves_)
      V().clientMoves_(std::move(run));
    else
      run();
  }
};

namespace {

QAccessibleInterface* ProofViewInterface(const QString& className, QObject* object) {
  if (className != QLatin1String(QtProofView::staticMetaObject.className())) return nullptr;
  auto* view = qobject_cast<QtProofView*>(object);
  return view ? new ProofViewAccessible(view) : nullptr;
}

}  // namespace

void QtProofView::InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&ProofViewInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace qv
