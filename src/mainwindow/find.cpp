// Find and Repeat Find over the proof text; the Find window's logic.
#include "mainwindow/find.h"

#include <algorithm>
#include <vector>

#include "view/view.h"
#include "platform/host.h"

namespace qv {

namespace {

int32_t TextLen(const std::string& t) { return static_cast<int32_t>(t.size()); }

// The occurrences of What in t, one by one from Pos (1-based): forward each
// one starting at or after Pos, in order; backward the last one lying wholly
// within the first Pos characters, then the last one lying wholly before
// that one, and so on. Exact comparison. Knuth-Morris-Pratt over the text
// read once in the search's direction (backward the needle is reversed), so
// a whole walk costs the length of the text plus that of What, however
// repetitive both are.
class Occurrences {
 public:
  Occurrences(const std::string& t, const std::string& What, int32_t Pos, bool Forward)
      : t_(t), p_(Forward ? What : std::string(What.rbegin(), What.rend())), forward_(Forward) {
    if (p_.empty() || Pos < 1) {
      i_ = -1;
      return;
    }
    if (Forward) {
      i_ = Pos - 1;
    } else {
      i_ = std::min<int64_t>(Pos, static_cast<int64_t>(t.size())) - 1;
    }
    // border_[j]: the length of the longest proper border of p_'s first j + 1
    // characters.
    border_.assign(p_.size(), 0);
    for (size_t j = 1, k = 0; j < p_.size(); ++j) {
      while (k > 0 && p_[j] != p_[k]) k = border_[k - 1];
      if (p_[j] == p_[k]) ++k;
      border_[j] = k;
    }
  }

  // The next occurrence's 1-based start, 0 when there is none.
  int32_t Next() {
    const int64_t n = static_cast<int64_t>(t_.size());
    const size_t m = p_.size();
    while (i_ >= 0 && i_ < n) {
      const char c = t_[static_cast<size_t>(i_)];
      i_ += forward_ ? 1 : -1;
      while (q_ > 0 && c != p_[q_]) q_ = border_[q_ - 1];
      if (c == p_[q_]) ++q_;
      if (q_ < m) continue;
      // Forward the next one may overlap this one; backward it must end
      // before this one starts.
      q_ = forward_ ? border_[m - 1] : 0;
      return static_cast<int32_t>(forward_ ? i_ - static_cast<int64_t>(m) : i_ + 1) + 1;
    }
    return 0;
  }

 private:
  const std::string& t_;
  const std::string p_;
  const bool forward_;
  std::vector<size_t> border_;
  int64_t i_ = -1;  // the next text index (0-based) to read; outside the text when done
  size_t q_ = 0;    // how many of p_'s characters the text last read matches
};

// Goes on from F.FindPos until a statement takes a hit: selects it in the
// proof view, moves FindPos past it and hides the window. False when the
// search runs out first.
bool SearchOn(AppState& S, FindState& F) {
  const DocState& d = S.Doc;
  Occurrences found(d.ProofText, F.FindText, F.FindPos, F.Forward);
  while (F.FindPos >= 1 && F.FindPos <= TextLen(d.ProofText)) {
    const int32_t h = found.Next();
    if (h == 0) return false;
    F.FindPos = F.Forward ? h + 1 : h - 1;
    const int line = HitLine(d, h, F.ActiveOnly);
    if (line == 0) continue;
    const StmtRec& s = d.Stmts[line];
    if (S.View) {
      S.View->SetSelStart(h + s.ViewerStartLine - s.StartLine - 1);
      S.View->SetSelLength(TextLen(F.FindText));
    }
    if (F.Hide) F.Hide();
    return true;
  }
  return false;
}

void SetPlainFormat(RichBox& box, const char* font, int size) {
  box.SetSelFontName(font);
  box.SetSelFontSize(size);
  box.SetSelColor(kBlack);
  box.SetSelBold(false);
}

}  // namespace

const char* HeadingText(FindHeading h) {
  switch (h) {
    case FindHeading::Define: return "Define:";
    case FindHeading::Prove: return "Prove:";
    case FindHeading::Sufficient: return "Sufficient:";
    case FindHeading::AsRequired: return "As Required:";
    default: return "";
  }
}

int HitLine(const DocState& d, int32_t H, bool ActiveOnly) {
  const int count = std::min<int>(d.StmtCount, LastIndex(d.Stmts));
  int k = 1;
  while (k <= count) {
    const StmtRec& s = d.Stmts[k];
    // Blocks lie in line order: no later line can hold H.
    if (s.StartLine > H) return 0;
    // A closed sub-proof is passed over up to its Conclusion, which is
    // examined next.
    if (ActiveOnly) {
      if (const int c = ClosingConclusion(d, k)) {
        k = c;
        continue;
      }
    }
    if (s.Visible && s.StartLine <= H && H <= s.EndRule) return k;
    ++k;
  }
  return 0;
}

void optRepeatFind_Click(AppState& S, FindState& F) {
  if (F.FindPos < 1 || F.FindPos > TextLen(S.Doc.ProofText) || !SearchOn(S, F)) S.host->Beep();
}

FindForm::FindForm(AppState& S, FindState& F, RichBox& box) : S_(S), F_(F), box_(box) {}

void FindForm::Beep() {
  if (S_.host) S_.host->Beep();
}

void FindForm::Activate() {
  Heading = FindHeading::None;
  StatusLine.clear();
  // The proof view's selection, normalised in the work area (glyphs kept,
  // TABs dropped, one black fixed font), is the search string.
  RichBox* wa = S_.WorkArea;
  if (wa && S_.View) {
    const std::string sel = S_.View->SelLength() > 0 ? S_.View->SelRichText() : "";
    wa->SetText("");
    wa->SetSelRichText(sel);
    ReformatWA(S_, kBlack);
    box_.SetRichText(wa->RichText());
  } else {
    box_.SetText("");
  }
  box_.SetSelStart(box_.TextLength());
  box_.SetFocus();
}

void FindForm::Find() {
  try {
    F_.FindText = ConvertEpsilon(box_);
    if (F_.FindText.empty()) {
      StatusLine = "No string specified";
      Beep();
      box_.SetFocus();
      return;
    }
    const std::string& t = S_.Doc.ProofText;
    // Every Find starts over from the beginning or the end of the proof.
    F_.FindPos = F_.Forward ? 1 : TextLen(t);
    if (Occurrences(t, F_.FindText, F_.FindPos, F_.Forward).Next() == 0) {
      StatusLine = "String not found in any statement";
      Beep();
      box_.SetFocus();
      return;
    }
    if (!SearchOn(S_, F_)) {
      StatusLine = F_.ActiveOnly ? "String not found in any active or visible statement"
                                 : "String not found in any visible statement";
      Beep();
      box_.SetFocus();
    }
  } catch (...) {
    Beep();
    StatusLine = "Unable to process search string";
  }
}

void FindForm::ChooseHeading(FindHeading h) {
  Heading = h;
  const std::string text = HeadingText(h);
  box_.SetText(text);
  box_.SetSelStart(0);
  box_.SetSelLength(TextLen(text));
  box_.SetSelFontName(kFixedFont);
  box_.SetSelFontSize(10);
  box_.SetSelStart(0);
  box_.SetFocus();
  StatusLine.clear();
}

void FindForm::Paste(ClipSource From) {
  try {
    RichBox* wa = S_.WorkArea;
    if (!wa || !S_.host) {
      Beep();
      return;
    }
    // What every paste takes from the clipboard, normalised like the search
    // string. With nothing on it: a beep, and the search string as it was.
    bool rich = false;
    const std::string clip = ClipboardPaste(S_, &rich, From);
    if (clip.empty()) {
      Beep();
      box_.SetFocus();
      return;
    }
    wa->SetText("");
    if (rich)
      wa->SetSelRichText(clip);
    else
      wa->SetSelText(clip);
    ReformatWA(S_, kBlack);
    wa->SetSelStart(0);
    wa->SetSelLength(wa->TextLength());
    const std::string piece = wa->SelRichText();
    const int32_t p = box_.SelStart();
    box_.SetSelRichText(piece);
    box_.SetFocus();
    box_.SetSelStart(p);
  } catch (...) {
    Beep();
  }
}

void FindForm::Cancel() {
  if (F_.Hide) F_.Hide();
}

bool FindForm::FormKeyPress(char c) {
  if (c != 27) return false;
  Cancel();
  return true;
}

bool FindForm::KeyDown(bool Ctrl, bool Shift, bool Alt) {
  StatusLine.clear();
  return Ctrl && !Shift && !Alt;
}

bool FindForm::KeyPress(char c) {
  Heading = FindHeading::None;
  if (c == 13) {
    Find();
    return false;
  }
  const int size = S_.Ui.FontSize;
  if (c == '@') {
    // The glyph replaces the selection, as any typed character would.
    const int32_t p = box_.SelStart();
    box_.SetSelText("e");
    box_.SetSelStart(p);
    box_.SetSelLength(1);
    SetPlainFormat(box_, kSymbolFont, size);
    box_.SetSelStart(p + 1);
    SetPlainFormat(box_, kFixedFont, size);
    return false;
  }
  SetPlainFormat(box_, kFixedFont, size);
  return true;
}

}  // namespace qv
