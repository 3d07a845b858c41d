// The rich-text snapshot and its compact serialisation.
#include "platform/richdoc.h"

#include <charconv>
#include <limits>

namespace qv {

namespace {

// Header that EncodeRichDoc writes first and Reader::Magic requires, so any input that does not
// start with these exact bytes fails to decode.
constexpr const char kMagic[] = "QVRICH1\n";

// Reads one decimal integer followed by `sep`; fails on anything else.
class Reader {
 public:
  // Holds a reference to the input, not a copy, so the string must outlive the reader; pos_ starts
  // at the first byte.
  explicit Reader(const std::string& s) : s_(s) {}

  // Succeeds only when the input begins with all of kMagic (a shorter input compares unequal), and
  // then moves the position past it.
  bool Magic() {
    const std::string m = kMagic;
    if (s_.compare(0, m.size(), m) != 0) return false;
    pos_ = m.size();
    return true;
  }

  // std::from_chars accepts an optional minus and digits only, with no blanks or plus sign. The
  // number must be followed at once by Sep and lie in [lo, hi], else false with the position
  // unchanged. For example "12 7" with Sep ' ' and range 0..20 gives 12 and leaves the position on
  // the 7.
  bool Int(int64_t lo, int64_t hi, char sep, int64_t* out) {
    const char* first = s_.data() + pos_;
    const char* last = s_.data() + s_.size();
    int64_t v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    // p == last is tested first, so *p is never read past the end.
    if (ec != std::errc() || p == last || *p != sep || v < lo || v > hi) return false;
    pos_ = static_cast<size_t>(p - s_.data()) + 1;
    *out = v;
    return true;
  }

  // Takes N raw bytes, which may hold any separator, then requires Sep right after them. pos_
  // never exceeds the size, so the subtraction cannot wrap, and callers pass N of at most int32
  // max.
  bool Bytes(size_t n, char sep, std::string* out) {
    if (s_.size() - pos_ < n + 1 || s_[pos_ + n] != sep) return false;
    out->assign(s_, pos_, n);
    pos_ += n + 1;
    return true;
  }

  // Lets the decoder reject trailing bytes after the last run.
  bool AtEnd() const { return pos_ == s_.size(); }

 private:
  const std::string& s_;
  size_t pos_ = 0;
};

// Writes exactly the decimal form and separator that Reader::Int parses back.
void AppendInt(std::string& out, int64_t v, char sep) {
  out += std::to_string(v);
  out += sep;
}

}  // namespace

// Layout: magic, "selStart selLength tailAlign\n", text length "\n", the raw text "\n", run count
// "\n", then one line per run: "length colour size bold align fontLength font\n". For example,
// text "ab" in one run of colour 0, size 10, font "Arial" gives "2\nab\n1\n2 0 10 0 0 5 Arial\n"
// after the first line.
std::string EncodeRichDoc(const RichDoc& doc) {
  std::string out = kMagic;
  out.reserve(out.size() + doc.text.size() + 32 * doc.runs.size() + 64);
  AppendInt(out, doc.selStart, ' ');
  AppendInt(out, doc.selLength, ' ');
  AppendInt(out, static_cast<int>(doc.tailAlign), '\n');
  // The length prefix lets the text hold line breaks, since Bytes reads it by count.
  AppendInt(out, static_cast<int64_t>(doc.text.size()), '\n');
  out += doc.text;
  out += '\n';
  AppendInt(out, static_cast<int64_t>(doc.runs.size()), '\n');
  for (const RichRun& r : doc.runs) {
    AppendInt(out, r.length, ' ');
    AppendInt(out, r.format.color, ' ');
    AppendInt(out, r.format.size, ' ');
    AppendInt(out, r.format.bold ? 1 : 0, ' ');
    AppendInt(out, static_cast<int>(r.format.align), ' ');
    AppendInt(out, static_cast<int64_t>(r.format.font.size()), ' ');
    out += r.format.font;
    out += '\n';
  }
  return out;
}

// Builds into a local RichDoc and writes *out only after every check passes, so a failed decode
// leaves *out untouched.
bool DecodeRichDoc(const std::string& data, RichDoc* out) {
  constexpr int64_t kMaxLen = std::numeric_limits<int32_t>::max();
  Reader in(data);
  if (!in.Magic()) return false;
  int64_t selStart, selLength, tail, textLen, runCount;
  if (!in.Int(0, kMaxLen, ' ', &selStart) || !in.Int(0, kMaxLen, ' ', &selLength) ||
      !in.Int(0, 2, '\n', &tail) || !in.Int(0, kMaxLen, '\n', &textLen))
    return false;
  RichDoc doc;
  if (!in.Bytes(static_cast<size_t>(textLen), '\n', &doc.text)) return false;
  // Each run is at least 1 long, so the run count cannot exceed textLen, and textLen bytes were
  // already read. This bounds the reserve below by the input's size.
  if (!in.Int(0, textLen, '\n', &runCount)) return false;
  doc.runs.reserve(static_cast<size_t>(runCount));
  int64_t covered = 0;
  for (int64_t i = 0; i < runCount; ++i) {
    int64_t len, colour, size, bold, align, fontLen;
    // Accepted ranges: length of at least 1, a 24-bit colour, size 1..1638, bold 0 or 1, align
    // 0..2, and a font name of at most 255 bytes.
    if (!in.Int(1, kMaxLen, ' ', &len) || !in.Int(0, 0xFFFFFF, ' ', &colour) ||
        !in.Int(1, 1638, ' ', &size) || !in.Int(0, 1, ' ', &bold) || !in.Int(0, 2, ' ', &align) ||
        !in.Int(0, 255, ' ', &fontLen))
      return false;
    RichRun run;
    run.length = static_cast<int32_t>(len);
    run.format.color = static_cast<Rgb>(colour);
    run.format.size = static_cast<int>(size);
    run.format.bold = bold != 0;
    run.format.align = static_cast<Align>(align);
    if (!in.Bytes(static_cast<size_t>(fontLen), '\n', &run.format.font)) return false;
    covered += len;
    // Rejected as soon as the runs pass the text, so the sum stays below about 2^32 and cannot
    // overflow.
    if (covered > textLen) return false;
    doc.runs.push_back(std::move(run));
  }
  // The runs must cover the text exactly, with nothing after the last run.
  if (covered != textLen || !in.AtEnd()) return false;
  // The selection is clamped into the text rather than rejected: with textLen 5, selStart 7 and
  // selLength 3, it becomes 5 and 0.
  if (selStart > textLen) selStart = textLen;
  if (selLength > textLen - selStart) selLength = textLen - selStart;
  doc.selStart = static_cast<int32_t>(selStart);
  doc.selLength = static_cast<int32_t>(selLength);
  doc.tailAlign = static_cast<Align>(tail);
  *out = std::move(doc);
  return true;
}

// Turns each lone CR, each lone LF and each CR LF into CR LF. For example "a\nb\r\nc\r" gives
// "a\r\nb\r\nc\r\n", while "\n\r" counts as two breaks.
std::string NormaliseBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Equal neighbouring ids merge into one run, so ids {0,0,1} give runs of length 2 and 1 in
// table[0] and table[1]. ids must cover the text and every id must index table. The selection is
// set to [From, To) first, because both setters replace the selection; empty text just deletes the
// range.
void RichBox::ReplaceRich(int32_t from, int32_t to, std::string_view text,
                          const std::vector<CharFormat>& table, std::span<const uint8_t> ids) {
  RichDoc doc;
  doc.text = text;
  for (size_t i = 0; i < text.size();) {
    size_t j = i + 1;
    while (j < text.size() && ids[j] == ids[i]) ++j;
    doc.runs.push_back({static_cast<int32_t>(j - i), table[ids[i]]});
    i = j;
  }
  SetSelStart(from);
  SetSelLength(to - from);
  if (text.empty())
    SetSelText("");
  else
    SetSelRichText(EncodeRichDoc(doc));
}

// Edits are applied from last to first, so each earlier edit's positions, given in the box's
// present text, still hold when it is applied. InOrder checks the order this relies on.
void RichBox::ReplaceRanges(std::span<const RichEdit> edits, const std::vector<CharFormat>& table) {
  for (size_t k = edits.size(); k-- > 0;) ReplaceRich(edits[k].from, edits[k].to, edits[k].text, table, edits[k].ids);
}

// True when every edit starts at or after the end of the one before (so no edit starts below 0),
// has from ≤ to ≤ Length, and has ids for all of its text. An empty list is in order.
bool RichBox::InOrder(std::span<const RichEdit> edits, int32_t length) {
  int32_t end = 0;
  for (const RichEdit& e : edits) {
    if (e.from < end || e.to < e.from || e.to > length || e.ids.size() < e.text.size()) return false;
    end = e.to;
  }
  return true;
}

}  // namespace qv
