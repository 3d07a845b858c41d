// The words, the text as shown and the accessibility interface for text
// that the proof view and the rich-text boxes share.
#include "platform/qt/textaccess.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "platform/qt/qtrichbox.h"

namespace qv {

// ---------------------------------------------------------------- words

namespace {

bool IsBlank(char c) { return QChar::fromLatin1(c).isSpace(); }

}  // namespace

// Read from the text as shown: a glyph is one character the rule reads as
// an operator of its own, and no letter of prose.
std::vector<TextSpan> WordsIn(const MemRichBox& m, int32_t from, int32_t to, TokenRule token, ProseRule prose) {
  std::string text = m.TextRef().substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  const std::vector<CharFormat>& table = m.FormatTable();
  std::vector<char> proseFormat(table.size());
  for (size_t k = 0; k < table.size(); ++k) proseFormat[k] = prose && prose(table[k]);
  std::vector<char> isProse(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t id = m.FormatIdAt(from + static_cast<int32_t>(i));
    if (QtRichBox::DisplayChar(text[i], table[id].font) != QChar::fromLatin1(text[i])) text[i] = '@';
    isProse[i] = proseFormat[id];
  }
  auto inProseWord = [&](size_t i) {
    const QChar c = QChar::fromLatin1(text[i]);
    return isProse[i] && (c.isLetter() || c.isDigit());
  };
  std::vector<TextSpan> words;
  for (size_t i = 0; i < text.size();) {
    size_t len = 0;
    if (isProse[i])
      while (i + len < text.size() && inProseWord(i + len)) ++len;
    else if (token)
      len = token(text, i);
    if (len == 0) {
      if (IsBlank(text[i])) {
        ++i;
        continue;
      }
      len = 1;
    }
    words.push_back({from + static_cast<int32_t>(i), from + static_cast<int32_t>(i + len)});
    i += len;
  }
  return words;
}

// The words are read a run of characters between blanks at a time, so a
// long line costs only the run asked about.
TextSpan WordAtOrBefore(const MemRichBox& m, int32_t pos, TokenRule token, ProseRule prose) {
  const std::string& t = m.TextRef();
  const int32_t len = m.TextLength();
  if (pos < 0 || len == 0) return {};
  int32_t s = std::min(pos, len - 1);
  while (s >= 0 && IsBlank(t[static_cast<size_t>(s)])) --s;
  if (s < 0) return {};
  int32_t a = s, b = s + 1;
  while (a > 0 && !IsBlank(t[static_cast<size_t>(a) - 1])) --a;
  while (b < len && !IsBlank(t[static_cast<size_t>(b)])) ++b;
  TextSpan found;
  for (const TextSpan& w : WordsIn(m, a, b, token, prose))
    if (w.start <= pos) found = w;
  return found;
}

TextSpan WordAtOrAfter(const MemRichBox& m, int32_t pos, TokenRule token, ProseRule prose) {
  const std::string& t = m.TextRef();
  const int32_t len = m.TextLength();
  int32_t s = std::max(0, pos);
  if (s >= len) return {};
  auto runEnd = [&](int32_t from) {
    while (from < len && !IsBlank(t[static_cast<size_t>(from)])) ++from;
    return from;
  };
  if (s > 0 && !IsBlank(t[static_cast<size_t>(s) - 1]) && !IsBlank(t[static_cast<size_t>(s)])) {
    int32_t a = s;  // in the middle of a run: a word of it may start at s or later
    while (a > 0 && !IsBlank(t[static_cast<size_t>(a) - 1])) --a;
    const int32_t b = runEnd(s);
    for (const TextSpan& w : WordsIn(m, a, b, token, prose))
      if (w.start >= s) return w;
    s = b;
  }
  while (s < len && IsBlank(t[static_cast<size_t>(s)])) ++s;
  if (s >= len) return {};
  const std::vector<TextSpan> words = WordsIn(m, s, runEnd(s), token, prose);
  return words.empty() ? TextSpan{} : words.front();
}

// ---------------------------------------------------------------- the text as shown

QString ShownText(const MemRichBox& m, int32_t from, int32_t to) {
  const std::string& t = m.TextRef();
  // Only the symbol and tag fonts show other characters than they hold.
  const std::vector<CharFormat>& table = m.FormatTable();
  std::vector<char> mapped(table.size());
  for (size_t k = 0; k < table.size(); ++k) mapped[k] = table[k].font == kSymbolFont || table[k].font == kTagFont;
  QString shown;
  shown.reserve(std::max(0, to - from));
  for (int32_t i = from; i < to; ++i) {
    const char c = t[static_cast<size_t>(i)];
    if (c == '\r' && i + 1 < to && t[static_cast<size_t>(i) + 1] == '\n') {
      shown += QChar(u'\n');
      ++i;
      continue;
    }
    const uint32_t id = m.FormatIdAt(i);
    shown += mapped[id] ? QtRichBox::DisplayChar(c, table[id].font) : QChar::fromLatin1(c);
  }
  return shown;
}

// ---------------------------------------------------------------- announcements

int32_t OutOfBreak(const std::string& text, int32_t pos) {
  const auto len = static_cast<int32_t>(text.size());
  pos = std::clamp(pos, 0, len);
  return pos > 0 && pos < len && text[pos - 1] == '\r' && text[pos] == '\n' ? pos - 1 : pos;
}

namespace {

// Tells the clients that [a, oldEnd) of the text they were told, `told`,
// is now `now`, and keeps the new text.
void TellText(QObject* object, QString& told, int a, int oldEnd, const QString& now) {
  const QStringView before = QStringView(told).mid(a, oldEnd - a);
  qsizetype head = 0, tail = 0;
  const qsizetype most = std::min(before.size(), now.size());
  while (head < most && before[head] == now[head]) ++head;
  while (tail < most - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  const QString removed = before.mid(head, before.size() - head - tail).toString();
  const QString inserted = now.mid(head, now.size() - head - tail);
  told.replace(a, oldEnd - a, now);
  const int at = a + static_cast<int>(head);
  if (removed.isEmpty() && inserted.isEmpty()) {
    QAccessibleEvent ev(object, QAccessible::TextAttributeChanged);  // only formats changed
    QAccessible::updateAccessibility(&ev);
  } else if (removed.isEmpty()) {
    QAccessibleTextInsertEvent ev(object, at, inserted);
    QAccessible::updateAccessibility(&ev);
  } else if (inserted.isEmpty()) {
    QAccessibleTextRemoveEvent ev(object, at, removed);
    QAccessible::updateAccessibility(&ev);
  } else {
    QAccessibleTextUpdateEvent ev(object, at, removed, inserted);
    QAccessible::updateAccessibility(&ev);
  }
}

}  // namespace

void TellChanged(QObject* object, QString& told, const MemRichBox& m, int32_t head, int32_t tail,
                 const std::function<int32_t(int32_t)>& offsetOf) {
  const std::string& t = m.TextRef();
  const int32_t len = m.TextLength();
  const int32_t from = OutOfBreak(t, std::clamp(head, 0, len) - 1);
  const int32_t to = OutOfBreak(t, std::clamp(len - std::clamp(tail, 0, len) + 1, from, len));
  const int32_t a = offsetOf(from);
  const int32_t oldEnd = static_cast<int32_t>(told.size()) - (offsetOf(len) - offsetOf(to));
  if (oldEnd < a) {  // cannot happen; start afresh rather than tell nonsense
    told = ShownText(m, 0, len);
    return;
  }
  TellText(object, told, a, oldEnd, ShownText(m, from, to));
}

void TellSelection(QObject* object, int selA, int selB, int caret, int& toldA, int& toldB, int& toldCaret) {
  if ((selA != toldA || selB != toldB) && (selA != selB || toldA != toldB)) {
    QAccessibleTextSelectionEvent ev(object, selA, selB);
    ev.setCursorPosition(caret);
    QAccessible::updateAccessibility(&ev);
  }
  toldA = selA;
  toldB = selB;
  if (caret != toldCaret) {
    toldCaret = caret;
    QAccessibleTextCursorEvent ev(object, caret);
    QAccessible::updateAccessibility(&ev);
  }
}

// ---------------------------------------------------------------- the interface

void* TextAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QString TextAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return ShownText(Held(), 0, Held().TextLength());
  return QAccessibleWidget::text(t);
}

void TextAccessible::selection(int index, int* start, int* end) const {
  *start = *end = 0;
  const TextSpan s = SelectedPos();
  if (index != 0 || s.start == s.end) return;
  *start = OffsetOf(s.start);
  *end = OffsetOf(s.end);
}

int TextAccessible::selectionCount() const {
  const TextSpan s = SelectedPos();
  return s.start != s.end ? 1 : 0;
}

void TextAccessible::removeSelection(int index) {
  if (index == 0) Select(-2, -2);
}

void TextAccessible::setSelection(int index, int start, int end) {
  if (index == 0) Select(start, end);
}

void TextAccessible::setCursorPosition(int offset) { Select(offset, offset); }

QString TextAccessible::text(int start, int end) const { return ShownText(Held(), PosOf(start), PosOf(end)); }

int TextAccessible::Resolve(int offset) const {
  if (offset == -1) return characterCount();
  if (offset == -2) return cursorPosition();
  return offset;
}

QString TextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
  if (!Piece(Resolve(offset), type, start, end)) return {};
  return text(*start, *end);
}

QString TextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                         int* end) const {
  offset = Resolve(offset);
  int s = 0, e = 0;
  // At the end of the text there is no piece, but one before it.
  if (!Piece(offset, type, &s, &e) && offset == characterCount()) s = offset;
  if (s <= 0 || type == QAccessible::NoBoundary || !Piece(s - 1, type, start, end)) {
    *start = *end = -1;
    return {};
  }
  return text(*start, *end);
}

QString TextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                        int* end) const {
  offset = Resolve(offset);
  int s = 0, e = 0;
  if (type == QAccessible::WordBoundary) {
    // The word after the one at offset; the first, before any word.
    const TextSpan w = offset >= 0 && offset <= characterCount()
                           ? WordFrom(Piece(offset, type, &s, &e) ? e : offset)
                           : TextSpan{};
    *start = w.start;
    *end = w.end;
    return w.start < 0 ? QString() : text(w.start, w.end);
  }
  if (!Piece(offset, type, &s, &e) || e >= characterCount() || type == QAccessible::NoBoundary ||
      !Piece(e, type, start, end)) {
    *start = *end = -1;
    return {};
  }
  return text(*start, *end);
}

// The run of one format that holds the character at offset, as QTextEdit
// tells it: family, size, weight and colour (the colours of a proof say
// which names are free).
QString TextAccessible::attributes(int offset, int* start, int* end) const {
  const MemRichBox& m = Held();
  offset = Resolve(offset);
  *start = *end = offset;
  if (offset < 0 || offset >= characterCount()) return {};
  const int32_t pos = std::min(PosOf(offset), m.TextLength() - 1);
  const TextSpan line = LineAt(pos);
  const uint32_t id = m.FormatIdAt(pos);
  int32_t a = pos, b = pos + 1;
  while (a > line.start && m.FormatIdAt(a - 1) == id) --a;
  while (b < line.end && m.FormatIdAt(b) == id) ++b;
  *start = OffsetOf(a);
  *end = std::max(*start + 1, OffsetOf(b));
  const CharFormat& f = m.FormatTable()[id];
  return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:normal;color:rgb(%4,%5,%6);")
      .arg(QtRichBox::DisplayFamily(f.font))
      .arg(f.size)
      .arg(f.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
      .arg(f.color & 0xFF)
      .arg((f.color >> 8) & 0xFF)
      .arg((f.color >> 16) & 0xFF);
}

// --- words: [start, end) in offsets, start -1 for none

TextSpan TextAccessible::OffsetsOf(TextSpan w) const {
  if (w.start < 0) return {};
  return {OffsetOf(w.start), OffsetOf(w.end)};
}

// The last word that starts at offset or before it, so that no blank or
// line break is ever read as a word.
TextSpan TextAccessible::WordAt(int offset) const {
  if (offset < 0 || offset > characterCount()) return {};
  return OffsetsOf(WordAtOrBefore(Held(), PosOf(offset), Tokens(), Prose()));
}

// The first word that starts at offset or after it.
TextSpan TextAccessible::WordFrom(int offset) const {
  if (offset < 0 || offset >= characterCount()) return {};
  return OffsetsOf(WordAtOrAfter(Held(), PosOf(offset), Tokens(), Prose()));
}

// The piece of the kind asked for that holds offset: [start, end). A line
// is a screen row, with the line break at the end of the last row of its
// line; sentences are found within the line (between breaks) that holds them.
bool TextAccessible::Piece(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
  const int count = characterCount();
  *start = *end = -1;
  if (offset < 0 || offset > count) return false;
  if (type == QAccessible::NoBoundary) {
    *start = 0;
    *end = count;
    return true;
  }
  if (type == QAccessible::CharBoundary) {
    if (offset == count) return false;
    *start = offset;
    *end = offset + 1;
    return true;
  }
  if (type == QAccessible::WordBoundary) {
    const TextSpan w = WordAt(offset);
    *start = w.start;
    *end = w.end;
    return w.start >= 0;
  }
  const int32_t pos = PosOf(offset);
  const TextSpan line = LineAt(pos);
  const int first = OffsetOf(line.start), brk = OffsetOf(line.end);
  const int last = line.end < Held().TextLength() ? brk + 1 : brk;  // with its break
  switch (type) {
    case QAccessible::ParagraphBoundary:
      *start = first;
      *end = last;
      return true;
    case QAccessible::LineBoundary: {
      TextSpan row;
      bool lastRow = true;
      if (!RowAt(pos, offset >= brk, &row, &lastRow)) {
        *start = first;
        *end = last;
        return true;
      }
      *start = OffsetOf(row.start);
      *end = lastRow ? last : OffsetOf(row.end);
      return true;
    }
    default: {  // sentences
      if (offset >= brk) {  // the break is a piece of its own
        if (offset == count) return false;
        *start = brk;
        *end = last;
        return true;
      }
      const QString shown = text(first, brk);
      QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, shown);
      const int rel = offset - first;
      finder.setPosition(rel);
      const qsizetype s = finder.isAtBoundary() ? rel : finder.toPreviousBoundary();
      finder.setPosition(rel);
      const qsizetype e = finder.toNextBoundary();
      *start = first + static_cast<int>(std::max<qsizetype>(0, s));
      *end = first + static_cast<int>(e < 0 ? shown.size() : e);
      return true;
    }
  }
}

}  // namespace qv
