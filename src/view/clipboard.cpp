// Copy and paste through the clipboard: the plain text with "@" for the
// glyph, and the rich form in rich-text mode.
#include <string>

#include "view/view.h"

namespace qv {

namespace {

bool RichTextMode(const AppState& S) {
  return S.host && S.host->ControlChecked("optRichTextMode");
}

}  // namespace

void CopySel(AppState& S, RichBox& Box) {
  try {
    const int32_t len = Box.SelLength();
    if (len == 0) {
      Box.SetFocus();
      Beep(S);
      return;
    }
    ClipboardOf(S).CopiedLength = len;
    const int32_t start = Box.SelStart();
    // The plain form carries the glyph as "@".
    const std::string plain = ConvertEpsilon(Box).substr(static_cast<size_t>(start),
                                                         static_cast<size_t>(len));
    if (S.host) {
      if (RichTextMode(S))
        S.host->SetClipboard(plain, Box.SelRichText());
      else
        S.host->SetClipboard(plain, "");
    }
    Box.SetFocus();
  } catch (...) {
    Beep(S);
  }
}

std::string ClipboardPaste(AppState& S, bool* Rich, ClipSource From) {
  if (Rich) *Rich = false;
  if (!S.host) return "";
  if (Rich && RichTextMode(S)) {
    std::string rich = S.host->ClipboardRich(From);
    if (!rich.empty()) {
      *Rich = true;
      return rich;
    }
  }
  return S.host->ClipboardText(From);
}

bool PasteInto(AppState& S, RichBox& Box, const PasteCheck& Fits, PasteAs As, ClipSource From) {
  try {
    RichBox* wa = S.WorkArea;
    if (!wa || !S.host) {
      Beep(S);
      return false;
    }
    const bool formula = As == PasteAs::Formula;
    // A box of plain text takes the plain text: the glyph of a rich form
    // would read back from it as "e".
    bool rich = false;
    const std::string clip = ClipboardPaste(S, formula ? &rich : nullptr, From);
    // Refused (nothing to paste, or more than the box may hold): a beep, and
    // the box and its undo text as they were.
    auto refuse = [&] {
      Beep(S);
      Box.SetFocus();
      return false;
    };
    if (clip.empty()) return refuse();
    // The paste is made in the work area, so a paste that Fits refuses
    // leaves the box as it was.
    const std::string before = Box.RichText();
    wa->SetRichText(before);
    wa->SetSelText("");
    const int32_t p = wa->SelStart();
    const int32_t kept = wa->TextLength();
    if (rich)
      wa->SetSelRichText(clip);
    else
      wa->SetSelText(clip);
    // What the box would hold, before the work of formatting it (the
    // reformatting of an editor removes the TABs).
    if (Fits && !Fits(formula ? WithoutTabs(ConvertEpsilon(*wa)) : ConvertEpsilon(*wa))) return refuse();
    if (!formula) {
      Box.SetSelText(clip);
      Box.SetFocus();
      return true;
    }
    // The caret goes after the inserted text, less the TABs that the
    // reformatting removes in front of it.
    const int32_t end = p + (wa->TextLength() - kept);
    const std::string pasted = wa->Text();
    int32_t caret = 0;
    for (int32_t i = 0; i < end && i < static_cast<int32_t>(pasted.size()); ++i)
      if (pasted[i] != '\t') ++caret;
    ReformatWA(S, kBlack);
    S.Ui.UndoRTF = before;
    Box.SetRichText(wa->RichText());
    Box.SetSelStart(caret);
    Box.SetFocus();
    return true;
  } catch (...) {
    Beep(S);
    return false;
  }
}

}  // namespace qv
