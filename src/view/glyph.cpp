// The element-of glyph ("@" stored, an "e" in the symbol font shown): a
// box's text read back with "@", "@" shown as the glyph, and the hidden
// work-area box reformatted into one plain format with the glyph.
//
// Both conversions read the box's snapshot once and give it back in one
// piece, so they cost the length of the text, however many glyphs it holds.
#include <algorithm>
#include <string>

#include "platform/richdoc.h"
#include "view/view.h"
#include "view/internal.h"

namespace qv {

namespace {

// The box's contents, when its snapshot can be read.
bool ReadDoc(const RichBox& Box, RichDoc& Doc) { return DecodeRichDoc(Box.RichText(), &Doc); }

// Each "@" of the 0-based range [From, To) of Doc becomes an "e" of its own
// run, in its format with the symbol font, and the selection goes to the
// last of them. False when the range holds no "@".
bool ShowGlyphs(RichDoc& Doc, int32_t From, int32_t To) {
  To = std::min<int32_t>(To, static_cast<int32_t>(Doc.text.size()));
  From = std::max<int32_t>(From, 0);
  if (From >= To) return false;
  const auto first = Doc.text.begin() + From, last = Doc.text.begin() + To;
  const auto glyphs = std::count(first, last, '@');
  if (glyphs == 0) return false;
  std::vector<RichRun> runs;
  runs.reserve(Doc.runs.size() + 2 * static_cast<size_t>(glyphs));
  int32_t lastGlyph = -1;
  int32_t pos = 0;
  for (RichRun& run : Doc.runs) {
    const int32_t end = pos + run.length;
    int32_t done = pos;
    for (int32_t i = std::max(pos, From); i < std::min(end, To); ++i) {
      if (Doc.text[i] != '@') continue;
      if (i > done) runs.push_back({i - done, run.format});
      runs.push_back({1, run.format});
      runs.back().format.font = kSymbolFont;
      Doc.text[i] = 'e';
      lastGlyph = i;
      done = i + 1;
    }
    if (done == pos)
      runs.push_back(std::move(run));
    else if (end > done)
      runs.push_back({end - done, run.format});
    pos = end;
  }
  Doc.runs = std::move(runs);
  Doc.selStart = lastGlyph;
  Doc.selLength = 1;
  return true;
}

}  // namespace

std::string ConvertEpsilon(const RichBox& Box) {
  RichDoc doc;
  if (!ReadDoc(Box, doc)) return Box.Text();
  size_t pos = 0;
  for (const RichRun& run : doc.runs) {
    const size_t end = pos + static_cast<size_t>(run.length);
    if (run.format.font == kSymbolFont)
      for (size_t i = pos; i < end; ++i)
        if (doc.text[i] == 'e') doc.text[i] = '@';
    pos = end;
  }
  return std::move(doc.text);
}

void ConvertAmpersand(RichBox& Box, int32_t Start, int32_t Count) {
  RichDoc doc;
  if (!ReadDoc(Box, doc)) return;
  if (ShowGlyphs(doc, Start - 1, Start - 1 + Count)) Box.SetRichText(EncodeRichDoc(doc));
}

void ReformatWA(AppState& S, Rgb Colour) {
  RichBox* wa = S.WorkArea;
  if (!wa) return;
  // Plain text with "@" for every glyph and no TABs, in one uniform format,
  // all of it selected; then every "@" becomes the glyph again.
  RichDoc doc;
  doc.text = WithoutTabs(ConvertEpsilon(*wa));
  const int32_t len = static_cast<int32_t>(doc.text.size());
  if (len == 0) {
    // Nothing to format but what is typed next.
    wa->SetText("");
    wa->SetSelFontSize(S.Ui.FontSize);
    wa->SetSelFontName(kFixedFont);
    wa->SetSelColor(Colour);
    wa->SetSelBold(false);
    return;
  }
  CharFormat f;
  f.font = kFixedFont;
  f.size = S.Ui.FontSize;
  f.color = Colour & 0xFFFFFF;
  f.bold = false;
  doc.runs.push_back({len, f});
  doc.selLength = len;
  ShowGlyphs(doc, 0, len);
  wa->SetRichText(EncodeRichDoc(doc));
}

}  // namespace qv
