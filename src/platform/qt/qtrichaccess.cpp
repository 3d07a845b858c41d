// The rich-text box as assistive technology reads it: Qt's accessibility
// interface for text (textaccess.h) at offsets of the text the user typed,
// each CR LF one "\n". The soft breaks that split a long paragraph into
// several blocks of the document are no character of it: a client hears
// the paragraph as typed, its caret moves one character a step, and a
// selection across a soft break reads what Copy copies.
//
// Qt's own announcements of a QTextEdit count the document's positions, in
// which each soft break is one more; the box tells its changes itself
// instead, once each change is over: the text inserted, removed or updated,
// the caret and the selection, all at the text's own offsets. Only Qt's note
// that the selection changed still goes out as well, just before the box's
// own: it cannot be stopped, and an AT-SPI client hears no offsets in it
// (it reads the selection from the interface).
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "platform/qt/qtrichbox.h"
#include "platform/qt/textaccess.h"

namespace qv {

namespace {

// The words every box's reader hears: the program gives them once.
TokenRule boxTokens = nullptr;
ProseRule boxProse = nullptr;

// What the clients of one box were told, and the offsets of its text.
class RichBoxAccess : public QObject {
 public:
  explicit RichBoxAccess(QtRichBox* box) : QObject(box), box_(*box) {}

  QtRichBox& Box() const { return box_; }

  // Offsets: a text position less the CR LF pairs that start before it
  // (between CR and LF: on the break).
  int32_t OffsetOf(int32_t pos) const {
    const std::vector<int32_t>& crs = Breaks();
    pos = std::clamp(pos, 0, box_.Held().TextLength());
    return pos - static_cast<int32_t>(std::lower_bound(crs.begin(), crs.end(), pos) - crs.begin());
  }
  int32_t PosOf(int32_t offset) const {
    const std::vector<int32_t>& crs = Breaks();
    offset = std::clamp(offset, 0, box_.Held().TextLength() - static_cast<int32_t>(crs.size()));
    // The breaks before offset: those whose own offset (cr - j) is before it.
    size_t lo = 0, hi = crs.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      if (crs[mid] - static_cast<int32_t>(mid) < offset)
        lo = mid + 1;
      else
        hi = mid;
    }
    return offset + static_cast<int32_t>(lo);
  }
  // The line holding pos: its first position and the CR of its break.
  TextSpan LineAt(int32_t pos) const {
    const std::vector<int32_t>& crs = Breaks();
    const size_t k = static_cast<size_t>(std::lower_bound(crs.begin(), crs.end(), pos) - crs.begin());
    return {k > 0 ? crs[k - 1] + 2 : 0, k < crs.size() ? crs[k] : box_.Held().TextLength()};
  }
  int32_t CaretPos() const { return box_.TextPos(box_.textCursor().position()); }

  // Qt's own announcements stop; the box's start.
  void Attach() {
    for (QObject* control : box_.children()) {
      if (!control->inherits("QWidgetTextControl")) continue;
      disconnect(box_.document(), SIGNAL(contentsChange(int,int,int)), control, nullptr);
      disconnect(control, SIGNAL(cursorPositionChanged()), &box_, nullptr);
      connect(control, SIGNAL(cursorPositionChanged()), &box_, SIGNAL(cursorPositionChanged()));
    }
    connect(box_.document(), &QTextDocument::contentsChange, this, &RichBoxAccess::Changed);
    connect(&box_, &QTextEdit::cursorPositionChanged, this, &RichBoxAccess::Later);
    connect(&box_, &QTextEdit::selectionChanged, this, &RichBoxAccess::Later);
  }

 private:
  // The position of the CR of each CR LF, kept for one revision of the text.
  const std::vector<int32_t>& Breaks() const {
    const MemRichBox& m = box_.Held();
    if (!indexed_ || revision_ != m.Revision()) {
      crs_.clear();
      const std::string& t = m.TextRef();
      for (size_t i = t.find("\r\n"); i != std::string::npos; i = t.find("\r\n", i + 2))
        crs_.push_back(static_cast<int32_t>(i));
      revision_ = m.Revision();
      indexed_ = true;
    }
    return crs_;
  }

  // The document's [pos, pos + removed) became [pos, pos + added): before
  // it and after it the text is as it was.
  void Changed(int pos, int /*removed*/, int added) {
    if (!QAccessible::isActive()) {
      Forget();
      return;
    }
    if (told_) {
      const int32_t len = box_.Held().TextLength();
      head_ = std::min(head_, box_.TextPos(pos));
      tail_ = std::min(tail_, len - std::min(len, box_.TextPos(pos + added)));
    }
    Later();
  }

  void Forget() {
    told_ = false;
    text_ = QString();
    head_ = tail_ = INT32_MAX;
  }

  // Once the change is over (the box shows it and its selection).
  void Later() {
    if (!QAccessible::isActive()) {
      Forget();
      return;
    }
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
      scheduled_ = false;
      Announce();
    });
  }

  void Announce() {
    if (!QAccessible::isActive()) {
      Forget();
      return;
    }
    box_.Flush();
    const MemRichBox& m = box_.Held();
    const int32_t a = OffsetOf(m.SelStart()), b = OffsetOf(m.SelStart() + m.SelLength()), c = OffsetOf(CaretPos());
    if (!told_) {
      text_ = ShownText(m, 0, m.TextLength());
      told_ = true;
      head_ = tail_ = INT32_MAX;
      caret_ = c;
      selA_ = a;
      selB_ = b;
      return;
    }
    if (head_ != INT32_MAX || tail_ != INT32_MAX) AnnounceText();
    TellSelection(&box_, a, b, c, selA_, selB_, caret_);
  }

  // The text between the first and the last position changed.
  void AnnounceText() {
    const int32_t head = head_, tail = tail_;
    head_ = tail_ = INT32_MAX;
    TellChanged(&box_, text_, box_.Held(), head, tail, [this](int32_t pos) { return OffsetOf(pos); });
  }

  QtRichBox& box_;
  mutable std::vector<int32_t> crs_;
  mutable uint64_t revision_ = 0;
  mutable bool indexed_ = false;
  bool told_ = false, scheduled_ = false;
  QString text_;                                // the text as told
  int32_t head_ = INT32_MAX, tail_ = INT32_MAX;  // unchanged at either end since
  int caret_ = 0, selA_ = 0, selB_ = 0;
};

class RichBoxAccessible : public TextAccessible, public QAccessibleEditableTextInterface {
 public:
  RichBoxAccessible(QtRichBox* box, RichBoxAccess* access) : TextAccessible(box), access_(access) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return TextAccessible::interface_cast(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = B().isReadOnly();
    s.editable = !B().isReadOnly();
    s.multiLine = true;
    s.selectableText = true;
    return s;
  }

  // --- geometry, in screen pixels: as QTextEdit tells it
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset > characterCount()) return {};
    const int32_t pos = PosOf(offset);
    QRect r = B().cursorRect(CursorAt(pos));
    const QRect next = B().cursorRect(CursorAt(pos + 1));
    r.setWidth(offset < characterCount() && next.top() == r.top() ? std::max(0, next.x() - r.x()) : 0);
    return QRect(B().viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint p = B().viewport()->mapFromGlobal(point);
    if (!B().viewport()->rect().contains(p)) return -1;
    return OffsetOf(B().TextPos(B().cursorForPosition(p).position()));
  }
  void scrollToSubstring(int start, int end) override {
    const QRect r = B().cursorRect(CursorAt(PosOf(start))) | B().cursorRect(CursorAt(PosOf(end)));
    if (B().viewport()->rect().contains(r)) return;
    QScrollBar* bar = B().verticalScrollBar();
    bar->setValue(bar->value() + r.top());
  }

  // --- editing, as typing does it
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (B().isReadOnly() || !B().isEnabled()) return;
    B().Flush();
    QTextCursor c(B().document());
    c.setPosition(B().QtPos(PosOf(start)));
    c.setPosition(B().QtPos(PosOf(end)), QTextCursor::KeepAnchor);
    c.insertText(text);
  }

 protected:
  const MemRichBox& Held() const override { return B().Held(); }
  int32_t OffsetOf(int32_t pos) const override { return access_->OffsetOf(pos); }
  int32_t PosOf(int32_t offset) const override { return access_->PosOf(offset); }
  int32_t CaretPos() const override {
    B().Flush();
    return access_->CaretPos();
  }
  TextSpan SelectedPos() const override {
    const int32_t a = B().SelStart();
    return {a, a + B().SelLength()};
  }
  // The widget's own selection, as a drag would make it.
  void Select(int32_t anchor, int32_t caret) override {
    if (!B().isEnabled()) return;
    const int32_t at = caret == -2 ? CaretPos() : PosOf(caret);
    QTextCursor c = CursorAt(anchor == -2 ? at : PosOf(anchor));
    c.setPosition(B().QtPos(at), QTextCursor::KeepAnchor);
    B().setTextCursor(c);
  }
  TokenRule Tokens() const override { return boxTokens; }
  ProseRule Prose() const override { return boxProse; }
  TextSpan LineAt(int32_t pos) const override { return access_->LineAt(pos); }
  // A row of a block; a block after a soft break goes on with the line.
  bool RowAt(int32_t pos, bool /*atBreak*/, TextSpan* row, bool* last) const override {
    QtRichBox& b = B();
    b.Flush();
    const int q = b.QtPos(pos);
    const QTextBlock block = b.document()->findBlock(q);
    if (!block.isValid()) return false;
    b.document()->documentLayout()->blockBoundingRect(block);  // lays it out
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return false;
    const QTextLine r = layout->lineForTextPosition(q - block.position());
    if (!r.isValid()) return false;
    const int start = block.position() + r.textStart();
    *row = {b.TextPos(start), b.TextPos(start + r.textLength())};
    const QTextBlock next = block.next();
    const int sep = block.position() + block.length() - 1;
    const bool soft = next.isValid() && b.TextPos(next.position()) == b.TextPos(sep);
    *last = r.lineNumber() + 1 >= layout->lineCount() && !soft;
    return true;
  }

 private:
  QtRichBox& B() const { return access_->Box(); }
  QTextCursor CursorAt(int32_t pos) const {
    QTextCursor c(B().document());
    c.setPosition(B().QtPos(std::clamp(pos, 0, Held().TextLength())));
    return c;
  }

  QPointer<RichBoxAccess> access_;
};

QAccessibleInterface* RichBoxInterface(const QString& className, QObject* object) {
  if (className != QLatin1String(QtRichBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<QtRichBox*>(object);
  if (!box) return nullptr;
  for (QObject* child : box->children())
    if (auto* access = dynamic_cast<RichBoxAccess*>(child)) return new RichBoxAccessible(box, access);
  return nullptr;
}

}  // namespace

const MemRichBox& QtRichBox::Held() const {
  SyncSelection();
  return model_;
}

void QtRichBox::SetWordRules(TokenRule token, ProseRule prose) {
  boxTokens = token;
  boxProse = prose;
}

void QtRichBox::AttachAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&RichBoxInterface);
    return true;
  }();
  (void)installed;
  (new RichBoxAccess(this))->Attach();
  // The text edit may have made Qt's own interface already, as it was built.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
  if (made && !dynamic_cast<RichBoxAccessible*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace qv
