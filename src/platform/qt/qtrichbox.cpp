// The rich-text box on screen: a QTextEdit that mirrors a MemRichBox.
#include "platform/qt/qtrichbox.h"
#include "platform/qt/inputstate.h"
#include "platform/qt/latin1.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <unordered_map>

namespace qv {

namespace {

// Where the logical font name of a character lives in its QTextCharFormat.
constexpr int kLogicalFontProperty = QTextFormat::UserProperty + 1;

// The classic symbol font puts Greek letters on the Latin keys.
constexpr char16_t kSymbolLower[26] = {
    u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7', u'\u03B9',
    u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF', u'\u03C0', u'\u03B8', u'\u03C1',
    u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9', u'\u03BE', u'\u03C8', u'\u03B6'};
constexpr char16_t kSymbolUpper[26] = {
    u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397', u'\u0399',
    u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F', u'\u03A0', u'\u0398', u'\u03A1',
    u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E', u'\u03A8', u'\u0396'};

// The tag font's pictures that the program uses: the arrows on the digit keys
// and the tick and cross.
struct TagGlyph {
  char key;
  char16_t shown;
};
constexpr TagGlyph kTagGlyphs[] = {{'3', u'\u25C0'}, {'4', u'\u25B6'}, {'5', u'\u25B2'},
                                   {'6', u'\u25BC'}, {'a', u'\u2713'}, {'r', u'\u2715'}};

bool IsSymbol(const std::string& font) { return font == kSymbolFont; }
bool IsTag(const std::string& font) { return font == kTagFont; }

bool IsFixedPitchName(const std::string& font) {
  std::string f;
  for (char c : font) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* n : {"courier", "mono", "consol", "lucida console", "terminal", "fixedsys"})
    if (f.find(n) != std::string::npos) return true;
  return false;
}

QString InstalledOr(const QString& preferred, QFontDatabase::SystemFont fallback) {
  static const QStringList families = QFontDatabase::families();
  if (families.contains(preferred)) return preferred;
  return QFontDatabase::systemFont(fallback).family();
}

Qt::Alignment ToQtAlign(Align a) {
  switch (a) {
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

Align FromQtAlign(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return Align::Centre;
  if (a & Qt::AlignRight) return Align::Right;
  return Align::Left;
}

}  // namespace

// ---------------------------------------------------------------- mapping

QChar QtRichBox::DisplayChar(char c, const std::string& font) {
  if (IsSymbol(font)) {
    if (c >= 'a' && c <= 'z') return QChar(kSymbolLower[c - 'a']);
    if (c >= 'A' && c <= 'Z') return QChar(kSymbolUpper[c - 'A']);
  } else if (IsTag(font)) {
    for (const TagGlyph& g : kTagGlyphs)
      if (g.key == c) return QChar(g.shown);
  }
  return QChar::fromLatin1(c);
}

char QtRichBox::LogicalChar(QChar shown, const std::string& font) {
  char16_t u = shown.unicode();
  if (u < 0x100) return static_cast<char>(u);
  if (IsSymbol(font)) {
    for (int i = 0; i < 26; ++i) {
      if (kSymbolLower[i] == u) return static_cast<char>('a' + i);
      if (kSymbolUpper[i] == u) return static_cast<char>('A' + i);
    }
  } else if (IsTag(font)) {
    for (const TagGlyph& g : kTagGlyphs)
      if (g.shown == u) return g.key;
  }
  return '?';
}

QString QtRichBox::DisplayFamily(const std::string& font) {
  static const QString sans = InstalledOr("DejaVu Sans", QFontDatabase::GeneralFont);
  static const QString mono = InstalledOr("DejaVu Sans Mono", QFontDatabase::FixedFont);
  // Symbol characters stand among fixed-pitch formulas: keep the columns when
  // the fixed-pitch family has the Greek letters.
  static const bool monoHasGreek = QFontMetrics(QFont(mono)).inFontUcs4(0x03B5);
  if (IsSymbol(font)) return monoHasGreek ? mono : sans;
  return IsFixedPitchName(font) ? mono : sans;
}

QTextCharFormat QtRichBox::ToQt(const CharFormat& f) const {
  QTextCharFormat q;
  q.setFontFamilies(QStringList{DisplayFamily(f.font)});
  q.setFontFixedPitch(IsFixedPitchName(f.font));
  q.setFontPointSize(f.size);
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setForeground(QColor(f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF));
  q.setProperty(kLogicalFontProperty, QString::fromLatin1(f.font.c_str()));
  return q;
}

CharFormat QtRichBox::FromQt(const QTextCharFormat& q) const {
  CharFormat f = model_.DefaultFormat();
  if (q.hasProperty(kLogicalFontProperty))
    f.font = FromLatin1(q.stringProperty(kLogicalFontProperty));
  if (q.fontPointSize() > 0) f.size = std::max(1, static_cast<int>(q.fontPointSize() + 0.5));
  f.bold = q.fontWeight() >= QFont::DemiBold;
  if (q.foreground().style() != Qt::NoBrush) {
    QColor c = q.foreground().color();
    f.color = RgbOf(c.red(), c.green(), c.blue());
  }
  return f;
}

// The soft breaks are known by soft_ alone: a block's own state would not do,
// for Qt gives two blocks joined the state of the later one, whatever the
// paragraph they belong to.
bool QtRichBox::IsSoft(const QTextBlock& b) const {
  return b.isValid() && std::binary_search(soft_.begin(), soft_.end(), b.position());
}

int QtRichBox::SoftUpTo(int qtPos) const {
  return static_cast<int>(std::upper_bound(soft_.begin(), soft_.end(), qtPos) - soft_.begin());
}

// Every separator before a document position is one character there; in the
// text a paragraph's is two (CR LF) and a soft break's none.
int QtRichBox::QtPos(int32_t pos) const {
  const QTextDocument* doc = document();
  auto textStart = [&](const QTextBlock& b) {
    return b.position() + b.blockNumber() - 2 * SoftUpTo(b.position());
  };
  // The last block whose start, counted in text positions, is at or before
  // pos: at a soft break, the block after it.
  int lo = 0, hi = doc->blockCount() - 1;
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    if (textStart(doc->findBlockByNumber(mid)) <= pos)
      lo = mid;
    else
      hi = mid - 1;
  }
  QTextBlock b = doc->findBlockByNumber(lo);
  int offset = std::max(0, pos - textStart(b));
  return b.position() + std::min(offset, b.length() - 1);
}

int32_t QtRichBox::TextPos(int qtPos) const {
  QTextBlock b = document()->findBlock(qtPos);
  if (!b.isValid()) b = document()->lastBlock();
  return qtPos + b.blockNumber() - 2 * SoftUpTo(qtPos);
}

// ---------------------------------------------------------------- life

QtRichBox::QtRichBox(QWidget* parent) : QTextEdit(parent) {
  document()->setUndoRedoEnabled(false);
  setUndoRedoEnabled(false);
  setAcceptRichText(false);
  setAcceptDrops(false);
  batchCursor_ = QTextCursor(document());
  connect(document(), &QTextDocument::contentsChange, this, &QtRichBox::OnContentsChange);
  AttachAccessibility();
  RenderAll();
}

QtRichBox::~QtRichBox() {
  // A box being destroyed reports nothing: its window, whose slots may use
  // objects already gone, is on its way out too. Ending an open edit below,
  // and the text edit's own teardown, would otherwise announce a change.
  blockSignals(true);
  document()->blockSignals(true);
  if (batchOpen_) {
    applying_ = true;
    batchCursor_.endEditBlock();
  }
}

void QtRichBox::SetViewOnly(bool on) {
  setReadOnly(on);
  if (on) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void QtRichBox::BeginOp() {
  SyncSelection();
  if (!batchOpen_) {
    batchOpen_ = true;
    batchCursor_.beginEditBlock();
    QTimer::singleShot(0, this, [this] { Flush(); });
  }
  selDirty_ = true;
}

void QtRichBox::EndBatch() {
  if (!batchOpen_) return;
  batchOpen_ = false;
  applying_ = true;
  batchCursor_.endEditBlock();
  applying_ = false;
}

void QtRichBox::Flush() {
  EndBatch();
  if (!selDirty_) return;
  selDirty_ = false;
  int a = QtPos(model_.SelStart());
  int b = QtPos(model_.SelStart() + model_.SelLength());
  QTextCursor c(document());
  c.setPosition(a);
  c.setPosition(b, QTextCursor::KeepAnchor);
  applying_ = true;
  setTextCursor(c);
  if (model_.SelLength() == 0) setCurrentCharFormat(ToQt(model_.SelFormat()));
  applying_ = false;
  lastAnchor_ = a;
  lastPos_ = b;
}

void QtRichBox::SetUpdatesEnabled(bool on) {
  updatesOff_ = std::max(0, updatesOff_ + (on ? -1 : 1));
  if (updatesOff_ == 0) Flush();
  viewport()->setUpdatesEnabled(updatesOff_ == 0);
}

bool QtRichBox::event(QEvent* e) {
  if ((batchOpen_ || selDirty_) && !applying_) Flush();
  return QTextEdit::event(e);
}

bool QtRichBox::viewportEvent(QEvent* e) {
  if ((batchOpen_ || selDirty_) && !applying_) Flush();
  // A disabled box drops mouse events, but a release must still end the
  // press it belongs to: else the next click would count as the end of a
  // double click and raise no click.
  if (e->type() == QEvent::MouseButtonRelease && !isEnabled())
    EndPress(*this, inDoubleClick_, *static_cast<QMouseEvent*>(e), false);
  return QTextEdit::viewportEvent(e);
}

void QtRichBox::SyncSelection() const {
  if (batchOpen_ || selDirty_) return;  // the model holds the newer selection
  QTextCursor c = textCursor();
  if (c.anchor() == lastAnchor_ && c.position() == lastPos_) return;
  lastAnchor_ = c.anchor();
  lastPos_ = c.position();
  // A caret moved by the user also drops a caret format that was not used.
  int32_t a = TextPos(c.selectionStart()), b = TextPos(c.selectionEnd());
  model_.SetSelStart(a);
  model_.SetSelLength(b - a);
}

// ---------------------------------------------------------------- rendering

void QtRichBox::InsertRange(QTextCursor& c, int32_t from, int32_t to) {
  // Text put at a soft break goes at the end of the block before it, so that
  // a paragraph break put there leaves no empty block behind.
  if (c.positionInBlock() == 0 && IsSoft(c.block())) c.setPosition(c.position() - 1);
  const int start = c.position();
  const std::string& text = model_.TextRef();
  const uint32_t* ids = model_.FormatIds();
  // Each format of the model made a Qt format once, however many runs use it.
  std::vector<std::optional<QTextCharFormat>> shown(model_.FormatTable().size());
  auto shownOf = [&](uint32_t id) -> const QTextCharFormat& {
    if (!shown[id]) shown[id] = ToQt(model_.FormatTable()[id]);
    return *shown[id];
  };
  std::vector<int> added;  // the starts of the soft blocks made here
  int inBlock = c.positionInBlock();
  QString run;
  for (int32_t i = from; i < to;) {
    const uint32_t id = ids[i];
    const CharFormat& f = model_.FormatTable()[id];
    const bool plain = !IsSymbol(f.font) && !IsTag(f.font);
    int32_t j = i;
    run.clear();
    auto put = [&] {
      if (!run.isEmpty()) c.insertText(run, shownOf(id));
      run.clear();
    };
    for (; j < to && ids[j] == id; ++j) {
      const char ch = text[j];
      if (ch == '\r') continue;
      if (ch == '\n') {
        put();
        c.insertBlock(c.blockFormat(), shownOf(id));
        inBlock = 0;
        continue;
      }
      const char before = j > 0 ? text[j - 1] : '\n';
      if (inBlock >= 2 * kBlockChars || (inBlock >= kBlockChars && (before == ' ' || before == '\t'))) {
        put();
        c.insertBlock(c.blockFormat(), shownOf(id));
        added.push_back(c.position());
        inBlock = 0;
      }
      run += plain ? QChar::fromLatin1(ch) : DisplayChar(ch, f.font);
      ++inBlock;
    }
    put();
    i = j;
  }
  // What followed in the block stays there, unless the block grew too long.
  const int rest = c.block().length() - 1 - c.positionInBlock();
  if (rest > 0 && inBlock > 0 && inBlock + rest > 2 * kBlockChars) {
    c.insertBlock(c.blockFormat(), c.charFormat());
    added.push_back(c.position());
  }
  const int grew = c.position() - start;
  auto at = std::upper_bound(soft_.begin(), soft_.end(), start);
  for (auto it = at; it != soft_.end(); ++it) *it += grew;
  soft_.insert(at, added.begin(), added.end());
}

void QtRichBox::RemoveShown(QTextCursor& c, int from, int to) {
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  // The soft breaks removed are those whose block started in (from, to].
  auto lo = std::upper_bound(soft_.begin(), soft_.end(), from);
  auto hi = std::upper_bound(lo, soft_.end(), to);
  for (auto it = hi; it != soft_.end(); ++it) *it -= to - from;
  soft_.erase(lo, hi);
}

void QtRichBox::KeepSoftBreaksAtBlocks() {
  std::erase_if(soft_, [this](int p) {
    const QTextBlock b = document()->findBlock(p);
    return p <= 0 || !b.isValid() || b.position() != p;
  });
  soft_.erase(std::unique(soft_.begin(), soft_.end()), soft_.end());
}

std::string QtRichBox::MirrorFault() const {
  const QTextDocument* doc = document();
  int last = 0;
  for (int p : soft_) {
    const QTextBlock b = doc->findBlock(p);
    if (p <= last || !b.isValid() || b.position() != p)
      return "a soft break at document position " + std::to_string(p) + " starts no block after the last";
    if (b.length() == 1 || b.previous().length() == 1)
      return "an empty block at the soft break at document position " + std::to_string(p);
    last = p;
  }
  RichDoc shown;
  ReadShown(0, doc->characterCount() - 1, model_.DefaultFormat(), shown);
  if (shown.text != model_.TextRef()) {
    const auto d = std::mismatch(shown.text.begin(), shown.text.end(), model_.TextRef().begin(), model_.TextRef().end());
    return "the document shows other text from text position " + std::to_string(d.first - shown.text.begin());
  }
  // The characters' formats (a break's is its own in the model).
  int32_t i = 0;
  for (const RichRun& run : shown.runs) {
    for (int32_t k = 0; k < run.length; ++k, ++i) {
      CharFormat f = model_.FormatAt(i);
      f.align = run.format.align;
      if (!(f == run.format) && shown.text[i] != '\r' && shown.text[i] != '\n')
        return "the document shows another format at text position " + std::to_string(i);
    }
  }
  return "";
}

void QtRichBox::ApplyAlignment(int32_t from, int32_t to) {
  QTextDocument* doc = document();
  QTextBlock b = doc->findBlock(QtPos(from));
  QTextBlock last = doc->findBlock(QtPos(to));
  if (!b.isValid()) return;
  // Whole paragraphs: all the blocks of each take the alignment of its first.
  while (IsSoft(b) && b.previous().isValid()) b = b.previous();
  while (last.next().isValid() && IsSoft(last.next())) last = last.next();
  Qt::Alignment want = Qt::AlignLeft;
  while (true) {
    if (!IsSoft(b)) want = ToQtAlign(model_.ParagraphAlign(TextPos(b.position())));
    if ((b.blockFormat().alignment() & Qt::AlignHorizontal_Mask) != want) {
      QTextCursor c(b);
      QTextBlockFormat bf = b.blockFormat();
      bf.setAlignment(want);
      c.setBlockFormat(bf);
    }
    if (b == last || !b.next().isValid()) break;
    b = b.next();
  }
}

bool QtRichBox::HasLongRun(std::string_view text) {
  if (text.size() < kLongRun) return false;
  size_t run = 0;
  for (char c : text) {
    run = (c == ' ' || c == '\t' || c == '\r' || c == '\n') ? 0 : run + 1;
    if (run >= kLongRun) return true;
  }
  return false;
}

QtRichBox::Wrap QtRichBox::WrapFor() const {
  if (model_.TextLength() > kWrapChars) return Wrap::None;
  return HasLongRun() ? Wrap::Anywhere : Wrap::Words;
}

void QtRichBox::SetWrap(Wrap want, int cost) {
  // cost > 0: only to a dearer way, < 0: only to a cheaper one.
  if (want == wrap_ || (cost > 0 && want < wrap_) || (cost < 0 && want > wrap_)) return;
  wrap_ = want;
  // Each change lays the document out again at once, and may send the box
  // events (a scroll bar comes or goes) that must not end the edit.
  const bool was = applying_;
  applying_ = true;
  if (want != Wrap::None)
    setWordWrapMode(want == Wrap::Anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
  setLineWrapMode(want == Wrap::None ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  applying_ = was;
}

void QtRichBox::RenderAll() {
  BeginOp();
  applying_ = true;
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  soft_.clear();
  // The wrapping changes while the document is empty, which costs nothing.
  SetWrap(WrapFor(), 0);
  c.setBlockFormat(QTextBlockFormat());
  c.setCharFormat(ToQt(model_.DefaultFormat()));
  InsertRange(c, 0, model_.TextLength());
  ApplyAlignment(0, model_.TextLength());
  applying_ = false;
}

void QtRichBox::RestyleRange(int32_t from, int32_t to) {
  QTextCursor c(document());
  for (int32_t i = from; i < to;) {
    const CharFormat& f = model_.FormatAt(i);
    int32_t j = i + 1;
    while (j < to && model_.FormatAt(j) == f) ++j;
    c.setPosition(QtPos(i));
    c.setPosition(QtPos(j), QTextCursor::KeepAnchor);
    c.setCharFormat(ToQt(f));
    i = j;
  }
}

void QtRichBox::RedrawGlyphs(const std::vector<int32_t>& positions) {
  QTextCursor c(document());
  for (int32_t k : positions) {
    const CharFormat& f = model_.FormatAt(k);
    int q = QtPos(k);
    c.setPosition(q);
    c.setPosition(q + 1, QTextCursor::KeepAnchor);
    c.insertText(QString(DisplayChar(model_.TextRef()[k], f.font)), ToQt(f));
  }
}

// ---------------------------------------------------------------- user edits

void QtRichBox::OnContentsChange(int pos, int removed, int added) {
  if (applying_) return;
  if (removed == 0 && added == 0) return;
  if (!ResyncRange(pos, removed, added)) ResyncFromDocument();
}

// The user's edit replaced the document's characters [pos, pos + removed)
// by [pos, pos + added): the same change is made to the model, which costs
// the edit's length, not the text's (a keystroke in ten megabytes).
bool QtRichBox::ResyncRange(int pos, int removed, int added) {
  QTextDocument* doc = document();
  const int end = pos + added;
  if (pos < 0 || end > doc->characterCount() - 1) return false;
  // Before pos nothing changed, so the mapping holds there still.
  const int32_t a = TextPos(pos);
  // The soft breaks: those before the edit stay, those removed go, those
  // after move. The user makes paragraph breaks only, never a soft one.
  auto lo = std::upper_bound(soft_.begin(), soft_.end(), pos);
  auto hi = std::upper_bound(lo, soft_.end(), pos + removed);
  for (auto it = hi; it != soft_.end(); ++it) *it += added - removed;
  soft_.erase(lo, hi);
  // What followed the edit in the text followed it in the document.
  const int docLen = doc->characterCount() - 1;
  const int breaksAfter = doc->blockCount() - 1 - doc->findBlock(end).blockNumber();
  const int softAfter = static_cast<int>(soft_.size()) - SoftUpTo(end);
  const int32_t after = (docLen - end) + breaksAfter - 2 * softAfter;
  const int32_t b = model_.TextLength() - after;
  if (b < a) return false;
  RichDoc piece;
  const bool sameAsShown = ReadShown(pos, end, a > 0 ? model_.FormatAt(a - 1) : model_.DefaultFormat(), piece);
  model_.SetSelStart(a);
  model_.SetSelLength(b - a);
  model_.SetSelRichText(EncodeRichDoc(piece));
  // The mapping must add up; else the whole document is read again.
  if (model_.TextLength() != docLen + doc->blockCount() - 1 - 2 * static_cast<int32_t>(soft_.size())) return false;
  QTextCursor c = textCursor();
  lastAnchor_ = c.anchor();
  lastPos_ = c.position();
  const int32_t selStart = TextPos(c.selectionStart());
  model_.SetSelStart(selStart);
  model_.SetSelLength(TextPos(c.selectionEnd()) - selStart);
  if (!sameAsShown) RedrawLater();
  return true;
}

// The document's characters [from, to) as text and runs, with a paragraph
// break for each separator among them that is not a soft break (the break
// takes the format before it, `last` at the start). False when a character
// shows differently from what it stands for (one outside Latin-1, or one
// typed in the symbol font).
bool QtRichBox::ReadShown(int from, int to, CharFormat last, RichDoc& out) const {
  QString shown, shownExpected;
  for (QTextBlock blk = document()->findBlock(from); blk.isValid() && blk.position() <= to; blk = blk.next()) {
    const Align align = FromQtAlign(blk.blockFormat().alignment());
    for (auto it = blk.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const int a = std::max(from, frag.position()), b = std::min(to, frag.position() + frag.length());
      if (a >= b) continue;
      CharFormat f = FromQt(frag.charFormat());
      f.align = align;
      const QString s = frag.text().mid(a - frag.position(), b - a);
      std::string logical;
      logical.reserve(s.size());
      for (QChar ch : s) {
        const char c = LogicalChar(ch, f.font);
        logical += c;
        shownExpected += DisplayChar(c, f.font);
      }
      shown += s;
      out.text += logical;
      out.runs.push_back({static_cast<int32_t>(logical.size()), f});
      last = f;
    }
    const int sep = blk.position() + blk.length() - 1;
    if (sep >= from && sep < to && !IsSoft(blk.next())) {
      out.text += "\r\n";
      last.align = align;
      out.runs.push_back({2, last});
    }
    out.tailAlign = align;
  }
  return shown == shownExpected;
}

void QtRichBox::ResyncFromDocument() {
  KeepSoftBreaksAtBlocks();
  RichDoc doc;
  const bool sameAsShown = ReadShown(0, document()->characterCount() - 1, model_.DefaultFormat(), doc);
  QTextCursor c = textCursor();
  lastAnchor_ = c.anchor();
  lastPos_ = c.position();
  doc.selStart = TextPos(c.selectionStart());
  doc.selLength = TextPos(c.selectionEnd()) - doc.selStart;
  model_.SetDoc(doc);
  // A typed character the box cannot show as it is: redraw it once the
  // widget has finished its own edit.
  if (!sameAsShown) RedrawLater();
}

void QtRichBox::RedrawLater() {
  if (resyncPending_) return;
  resyncPending_ = true;
  QTimer::singleShot(0, this, [this] {
    resyncPending_ = false;
    RenderAll();
    Flush();
  });
}

// ---------------------------------------------------------------- RichBox

std::string QtRichBox::Text() const {
  SyncSelection();
  return model_.Text();
}

int32_t QtRichBox::TextLength() const { return model_.TextLength(); }

void QtRichBox::SetText(const std::string& text) {
  BeginOp();
  model_.SetText(text);
  RenderAll();
}

int32_t QtRichBox::SelStart() const {
  SyncSelection();
  return model_.SelStart();
}

int32_t QtRichBox::SelLength() const {
  SyncSelection();
  return model_.SelLength();
}

void QtRichBox::SetSelStart(int32_t pos) {
  BeginOp();
  model_.SetSelStart(pos);
}

void QtRichBox::SetSelLength(int32_t len) {
  BeginOp();
  model_.SetSelLength(len);
}

std::string QtRichBox::SelText() const {
  SyncSelection();
  return model_.SelText();
}

void QtRichBox::ReplaceSelection(const std::string& data, bool rich) {
  BeginOp();
  auto [a, b] = model_.EditRange();
  int qa = QtPos(a), qb = QtPos(b);
  if (rich)
    model_.SetSelRichText(data);
  else
    model_.SetSelText(data);
  int32_t end = model_.SelStart();
  // A change of wrapping lays out what the document holds then: to a
  // cheaper way before the new text goes in, to a dearer one after.
  const Wrap want = WrapFor();
  SetWrap(want, -1);
  applying_ = true;
  QTextCursor c(document());
  RemoveShown(c, qa, qb);
  InsertRange(c, a, end);
  MendEmptyBlock(c.position());
  ApplyAlignment(a, end);
  applying_ = false;
  SetWrap(want, 1);
}

void QtRichBox::SetSelText(const std::string& text) { ReplaceSelection(text, false); }
void QtRichBox::SetSelRichText(const std::string& snapshot) { ReplaceSelection(snapshot, true); }

template <class Op>
void QtRichBox::FormatOp(Op op) {
  BeginOp();
  op();
  if (model_.SelLength() == 0) return;  // a caret format: shown by Flush
  applying_ = true;
  RestyleRange(model_.SelStart(), model_.SelStart() + model_.SelLength());
  applying_ = false;
}

Rgb QtRichBox::SelColor() const {
  SyncSelection();
  return model_.SelColor();
}
void QtRichBox::SetSelColor(Rgb colour) {
  FormatOp([&] { model_.SetSelColor(colour); });
}
std::string QtRichBox::SelFontName() const {
  SyncSelection();
  return model_.SelFontName();
}
void QtRichBox::SetSelFontName(const std::string& name) {
  BeginOp();
  // The characters whose shown form changes with the font (letters entering
  // or leaving the symbol or tag font).
  std::vector<int32_t> changed;
  const int32_t from = model_.SelStart(), to = from + model_.SelLength();
  const std::string& text = model_.TextRef();
  for (int32_t k = from; k < to; ++k) {
    const std::string& old = model_.FormatAt(k).font;
    if ((IsSymbol(old) || IsTag(old) || IsSymbol(name) || IsTag(name)) &&
        DisplayChar(text[k], old) != DisplayChar(text[k], name))
      changed.push_back(k);
  }
  FormatOp([&] { model_.SetSelFontName(name); });
  applying_ = true;
  RedrawGlyphs(changed);
  applying_ = false;
}
int QtRichBox::SelFontSize() const {
  SyncSelection();
  return model_.SelFontSize();
}
void QtRichBox::SetSelFontSize(int points) {
  FormatOp([&] { model_.SetSelFontSize(points); });
}
bool QtRichBox::SelBold() const {
  SyncSelection();
  return model_.SelBold();
}
void QtRichBox::SetSelBold(bool bold) {
  FormatOp([&] { model_.SetSelBold(bold); });
}
Align QtRichBox::SelAlignment() const {
  SyncSelection();
  return model_.SelAlignment();
}
void QtRichBox::SetSelAlignment(Align align) {
  BeginOp();
  auto [a, b] = model_.AlignRange();
  model_.SetSelAlignment(align);
  applying_ = true;
  ApplyAlignment(a, b);
  applying_ = false;
}

void QtRichBox::SetDefaultFont(const std::string& name, int points) {
  model_.SetDefaultFont(name, points);
  QFont f(DisplayFamily(name));
  f.setPointSize(std::max(1, points));
  document()->setDefaultFont(f);
}

void QtRichBox::SetDefaultBold(bool bold) {
  model_.SetDefaultBold(bold);
  QFont f = document()->defaultFont();
  f.setBold(bold);
  document()->setDefaultFont(f);
}

std::string QtRichBox::RichText() const {
  SyncSelection();
  return model_.RichText();
}

void QtRichBox::SetRichText(const std::string& snapshot) {
  BeginOp();
  // The text as it was, to show only what the snapshot changes: a snapshot
  // taken before one edit (an Undo) differs in one range and perhaps in
  // formats, and a new document of ten megabytes would cost seconds.
  const std::string was = model_.TextRef();
  const std::vector<uint32_t> wasIds(model_.FormatIds(), model_.FormatIds() + was.size());
  const std::vector<CharFormat> wasTable = model_.FormatTable();
  model_.SetRichText(snapshot);
  const std::string& now = model_.TextRef();
  const int32_t wasLen = static_cast<int32_t>(was.size()), nowLen = model_.TextLength();
  // Whether a character shows the same: its letter, and its font's form of it.
  auto sameShown = [&](int32_t i, int32_t j) {
    const char c = was[i];
    if (c != now[j]) return false;
    const std::string& f = wasTable[wasIds[i]].font;
    const std::string& g = model_.FormatAt(j).font;
    return f == g || DisplayChar(c, f) == DisplayChar(c, g);
  };
  int32_t head = 0;
  while (head < wasLen && head < nowLen && sameShown(head, head)) ++head;
  if (head > 0 && was[head - 1] == '\r') --head;  // a break is kept whole
  int32_t tail = 0;
  while (tail < wasLen - head && tail < nowLen - head && sameShown(wasLen - 1 - tail, nowLen - 1 - tail)) ++tail;
  if (tail > 0 && now[nowLen - tail] == '\n') --tail;
  const int qa = QtPos(head), qb = QtPos(wasLen - tail);
  const Wrap want = WrapFor();
  SetWrap(want, -1);
  applying_ = true;
  QTextCursor c(document());
  RemoveShown(c, qa, qb);
  InsertRange(c, head, nowLen - tail);
  MendEmptyBlock(c.position());
  ApplyAlignment(head, nowLen - tail);
  // Where the text stayed, the characters whose format changed take it.
  std::vector<int8_t> same(wasTable.size() * model_.FormatTable().size(), -1);
  auto sameFormat = [&](int32_t i, int32_t j) {
    const uint32_t k = model_.FormatIdAt(j);
    int8_t& s = same[wasIds[i] * model_.FormatTable().size() + k];
    if (s < 0) s = wasTable[wasIds[i]] == model_.FormatTable()[k];
    return s == 1;
  };
  auto restyle = [&](int32_t from, int32_t to, int32_t shift) {
    for (int32_t j = from; j < to;) {
      if (sameFormat(j - shift, j)) {
        ++j;
        continue;
      }
      int32_t k = j + 1;
      while (k < to && !sameFormat(k - shift, k)) ++k;
      RestyleRange(j, k);
      ApplyAlignment(j, k);
      j = k;
    }
  };
  restyle(0, head, 0);
  restyle(nowLen - tail, nowLen, nowLen - wasLen);
  applying_ = false;
  SetWrap(want, 1);
}

std::string QtRichBox::SelRichText() const {
  SyncSelection();
  return model_.SelRichText();
}

int32_t QtRichBox::CharFromPoint(int x, int y) const {
  const_cast<QtRichBox*>(this)->Flush();
  QTextCursor c = cursorForPosition(QPoint(x, y));
  return TextPos(c.position());
}

// ---------------------------------------------------------------- events

void QtRichBox::keyPressEvent(QKeyEvent* e) {
  if (KeyTakenBySlots(*this, suppressKey_, *e)) return;
  // The window's paste, even when the clipboard holds nothing for the widget.
  if (OnPaste && !isReadOnly() && e->matches(QKeySequence::Paste)) {
    e->accept();
    OnPaste(ClipSource::Clipboard);
    Flush();
    return;
  }
  // What the slots changed (a caret format for the typed character, say)
  // must be in the document before the widget types into it.
  Flush();
  // A selection of nothing but a soft break selects no text: the key acts
  // on a bare caret.
  {
    QTextCursor c = textCursor();
    if (c.hasSelection() && TextPos(c.anchor()) == TextPos(c.position())) {
      c.clearSelection();
      setTextCursor(c);
    }
  }
  const int key = e->key();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  // Word moves go by the text, where a soft break is nothing: a word is not
  // cut where a long one was broken for the screen.
  if ((key == Qt::Key_Left || key == Qt::Key_Right) && (e->modifiers() & Qt::ControlModifier) &&
      !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
    e->accept();
    QTextCursor c = textCursor();
    c.setPosition(QtPos(WordMove(model_.TextRef(), TextPos(c.position()), key == Qt::Key_Right)),
                  shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(c);
    return;
  }
  // A soft break is no character: Backspace and Delete take the character
  // beyond it, and Enter at one makes it the paragraph's break.
  if (!isReadOnly()) {
    if (key == Qt::Key_Backspace) StepOverSoftBreak(false);
    if (key == Qt::Key_Delete) StepOverSoftBreak(true);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && HardenSoftBreak()) return;
  }
  const int before = textCursor().position();
  // Shift+Enter would make a line break inside a paragraph, which the text
  // cannot hold apart from CR LF: it breaks the paragraph like Enter.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift) {
    QKeyEvent plain(e->type(), key, e->modifiers() & ~Qt::ShiftModifier, QStringLiteral("\r"));
    QTextEdit::keyPressEvent(&plain);
  } else {
    QTextEdit::keyPressEvent(e);
  }
  // An arrow that only crossed a soft break moves on: the caret was at the
  // same place of the text on both sides of it.
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    int at = textCursor().position();
    for (int last = before; at != last && TextPos(at) == TextPos(before); at = textCursor().position()) {
      last = at;
      QTextEdit::keyPressEvent(e);
    }
  }
  if (!isReadOnly()) {
    applying_ = true;
    MendEmptyBlock(textCursor().position());
    applying_ = false;
  }
}

// Where Ctrl+Left or Ctrl+Right takes the caret in the text: as Qt's editor
// moves in one paragraph (blanks, runs of punctuation and runs of other
// characters), and across a paragraph's break by one step.
int32_t QtRichBox::WordMove(const std::string& text, int32_t pos, bool forward) {
  const int32_t len = static_cast<int32_t>(text.size());
  auto blank = [&](int32_t i) { return QChar::fromLatin1(text[i]).isSpace() && text[i] != '\r' && text[i] != '\n'; };
  auto mark = [&](int32_t i) { return std::string_view(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").find(text[i]) != std::string_view::npos; };
  auto brk = [&](int32_t i) { return text[i] == '\r' || text[i] == '\n'; };
  if (forward) {
    if (pos >= len) return len;
    if (brk(pos)) return std::min(len, pos + 2 - (text[pos] == '\n'));
    if (mark(pos)) {
      while (pos < len && mark(pos)) ++pos;
    } else {
      while (pos < len && !blank(pos) && !mark(pos) && !brk(pos)) ++pos;
    }
    while (pos < len && blank(pos)) ++pos;
    return pos;
  }
  if (pos <= 0) return 0;
  if (brk(pos - 1)) return std::max(0, pos - 2 + (text[pos - 1] == '\r'));
  while (pos > 0 && blank(pos - 1)) --pos;
  if (pos > 0 && mark(pos - 1)) {
    while (pos > 0 && mark(pos - 1)) --pos;
  } else {
    while (pos > 0 && !blank(pos - 1) && !mark(pos - 1) && !brk(pos - 1)) --pos;
  }
  return pos;
}

bool QtRichBox::HardenSoftBreak() {
  QTextCursor c = textCursor();
  if (c.hasSelection()) return false;
  QTextBlock b = c.block();
  if (!c.atBlockStart() || !IsSoft(b)) {
    b = b.next();
    if (!c.atBlockEnd() || !IsSoft(b)) return false;
  }
  // The separator stays in the document; read again, it is the paragraph's.
  c.setPosition(b.position());
  setTextCursor(c);
  if (!ResyncRange(b.position() - 1, 1, 1)) ResyncFromDocument();
  return true;
}

void QtRichBox::StepOverSoftBreak(bool forward) {
  QTextCursor c = textCursor();
  if (c.hasSelection()) return;
  while (forward && c.atBlockEnd() && IsSoft(c.block().next())) c.movePosition(QTextCursor::NextCharacter);
  while (!forward && c.atBlockStart() && IsSoft(c.block())) c.movePosition(QTextCursor::PreviousCharacter);
  setTextCursor(c);
}

void QtRichBox::MendEmptyBlock(int qtPos) {
  // The block at the position, or one beside it: Enter at a block's start
  // leaves the empty one behind, text taken at a soft break the one after.
  QTextCursor c(document());
  for (bool mended = true; mended;) {
    mended = false;
    const QTextBlock at = document()->findBlock(qtPos);
    for (const QTextBlock& b : {at.previous(), at, at.next()}) {
      if (!b.isValid() || b.length() != 1) continue;
      if (IsSoft(b))
        RemoveShown(c, b.position() - 1, b.position());
      else if (IsSoft(b.next()))
        RemoveShown(c, b.position(), b.position() + 1);
      else
        continue;
      mended = true;
      break;
    }
  }
}

void QtRichBox::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  emit mousePressed(static_cast<int>(e->button()), static_cast<int>(e->modifiers()), p.x(), p.y());
  Flush();
  // A right press keeps the selection (the caller's context menu acts on it).
  if (e->button() == Qt::RightButton) {
    e->accept();
    return;
  }
  QTextEdit::mousePressEvent(e);
}

void QtRichBox::mouseMoveEvent(QMouseEvent* e) {
  QTextEdit::mouseMoveEvent(e);
  QPoint p = e->position().toPoint();
  emit mouseMoved(static_cast<int>(e->buttons()), static_cast<int>(e->modifiers()), p.x(), p.y());
}

void QtRichBox::mouseReleaseEvent(QMouseEvent* e) {
  // The widget pastes the desktop's selection on the middle button's release
  // (where the desktop has one).
  if (e->button() == Qt::MiddleButton) pasteFrom_ = ClipSource::Selection;
  if (e->button() != Qt::RightButton) QTextEdit::mouseReleaseEvent(e);
  pasteFrom_ = ClipSource::Clipboard;
  EndPress(*this, inDoubleClick_, *e, true);
}

void QtRichBox::mouseDoubleClickEvent(QMouseEvent* e) { StartDoubleClick(*this, inDoubleClick_, *e); }

void QtRichBox::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

bool QtRichBox::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kRichMimeType) || source->hasText();
}

void QtRichBox::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly()) return;
  if (OnPaste) {
    OnPaste(pasteFrom_);
    Flush();
    return;
  }
  const bool rich = source->hasFormat(kRichMimeType);
  const std::string data = rich ? source->data(kRichMimeType).toStdString() : FromLatin1(source->text());
  if (rich)
    SetSelRichText(data);
  else
    SetSelText(data);
  Flush();
}

QMimeData* QtRichBox::createMimeDataFromSelection() const {
  auto* m = new QMimeData;
  m->setText(Latin1(SelText()));
  std::string rich = SelRichText();
  m->setData(kRichMimeType, QByteArray(rich.data(), static_cast<qsizetype>(rich.size())));
  return m;
}

}  // namespace qv
