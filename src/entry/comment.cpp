// The comment and Introduction editor: reads and writes a statement's comment or the Introduction.
#include "entry/comment.h"

#include <algorithm>
#include <exception>

#include "view/view.h"
#include "platform/host.h"

namespace qv {

namespace {

const char* const kSeparator = "\r\n\r\n";

// Puts I at the start of every line of t.
std::string IndentLines(const std::string& t, const std::string& I) {
  std::string out = I;
  for (char c : t) {
    out += c;
    if (c == '\n') out += I;
  }
  return out;
}

}  // namespace

// Replaces the Introduction or line's comment in ProofText with t, then moves every later position
// by the change in length. Calls that change nothing return before BackUpUndo, so they leave no
// undo snapshot.
void WriteCommentText(AppState& S, bool intro, int line, std::string t) {
  DocState& d = S.Doc;
  std::string& text = d.ProofText;

  // A NUL is no character of a proof text (a proof file holding one is
  // refused as damage): one that came in with a paste is left out.
  t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
  // Blanks at both ends go; so do trailing line breaks.
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) {
    t.clear();
  } else {
    t = t.substr(first, t.find_last_not_of(' ') - first + 1);
  }
  while (t.size() > 1 && t.back() == '\n') t.resize(t.size() - 2);

  if (intro) {
    // Without statements, the text becomes t plus the separator. An empty t leaves just the
    // separator, which is the emptied-Introduction form that CheckDocInvariants accepts.
    if (d.StmtCount == 0) {
      BackUpUndo(S);
      d.IntroLen = static_cast<int32_t>(t.size());
      text = t + kSeparator;
      return;
    }
    if (t.empty() && d.IntroLen == 0) return;
    // The first block moves to t.size() + 5, or to 1 when t is empty. For example, with S1 15 and
    // a four-character t, delta is 4 + 5 - 15 = -6, and block 1 starts at 9.
    const int32_t S1 = d.Stmts[1].StartLine;
    const int32_t delta =
        t.empty() ? -(S1 - 1) : static_cast<int32_t>(t.size()) + 5 - S1;
    BackUpUndo(S);
    d.IntroLen = static_cast<int32_t>(t.size());
    // The tail from block 1 onward is kept. The old Introduction and its separator, or a leftover
    // separator, are dropped.
    text = (t.empty() ? std::string() : t + kSeparator) + text.substr(S1 - 1);
    for (int k = 1; k <= d.StmtCount; ++k) ShiftStmtPositions(d.Stmts[k], delta);
    RecomputeViewPositions(d);
    return;
  }

  // A line outside 1..StmtCount changes nothing.
  if (line < 1 || line > d.StmtCount) return;
  StmtRec& s = d.Stmts[line];
  const int32_t SL = s.StartLine;
  const int32_t E = s.EndUserComment;
  int32_t delta = 0;
  if (E <= 0) {
    // A new comment, indented like the statement's number line.
    if (t.empty()) return;
    int tabs = 0;
    // The count includes the TAB after the number, so tabs - 1 is the number line's own
    // indentation.
    for (int32_t p = SL; p <= s.StartStmt && p <= static_cast<int32_t>(text.size()); ++p)
      if (text[p - 1] == '\t') ++tabs;
    const std::string I(static_cast<size_t>(std::max(0, tabs - 1)), '\t');
    t = IndentLines(t, I);
    BackUpUndo(S);
    // The comment and its separator go in at StartLine, so StartLine stays and the number line
    // moves down by L + 4.
    text = text.substr(0, SL - 1) + t + kSeparator + text.substr(SL - 1);
    const int32_t L = static_cast<int32_t>(t.size());
    s.EndUserComment = SL + L - 1;
    delta = L + 4;
  } else if (!t.empty()) {
    // A new text for an existing comment, with the old one's indentation.
    int tabs = 0;
    for (int32_t p = SL; p <= static_cast<int32_t>(text.size()) && text[p - 1] == '\t'; ++p) ++tabs;
    t = IndentLines(t, std::string(static_cast<size_t>(tabs), '\t'));
    BackUpUndo(S);
    // text.substr(E) keeps the separator after the old comment.
    text = text.substr(0, SL - 1) + t + text.substr(E);
    const int32_t L = static_cast<int32_t>(t.size());
    delta = L - (E - SL + 1);
    s.EndUserComment = SL + L - 1;
  } else {
    // An empty text deletes the comment and its separator.
    BackUpUndo(S);
    // This drops the comment and its four separator characters. text.substr(E + 4) starts at the
    // number line.
    text = text.substr(0, SL - 1) + text.substr(E + 4);
    delta = -(E - SL + 1 + 4);
    s.EndUserComment = 0;
  }
  // StartLine stays where it is. Only the parts after the comment move.
  s.StartStmt += delta;
  s.EndStmt += delta;
  s.StartRule += delta;
  s.EndRule += delta;
  for (int k = line + 1; k <= d.StmtCount; ++k) ShiftStmtPositions(d.Stmts[k], delta);
  // Visible blocks changed length, so every later view position is recomputed.
  RecomputeViewPositions(d);
}

CommentEditor::CommentEditor(AppState& S, RichBox& box)
    : S_(S), box_(box), editor_(S, box, EditorKind::Comment) {}

void CommentEditor::Activate() {
  const DocState& d = S_.Doc;
  box_.SetDefaultFont(kEditorFont, S_.Ui.FontSize);
  box_.SetText("");
  box_.SetFocus();
  box_.SetSelColor(kCommentBlue);
  box_.SetSelFontSize(S_.Ui.FontSize);
  box_.SetSelBold(false);
  editor_.UndoOn = false;
  editor_.RedoOn = false;

  std::string s;
  const bool intro = CommentEditorOf(S_).EditingIntro;
  // Holds and Caption name what the window edits.
  Holds = intro ? "Introduction" : "User Comment, Line " + std::to_string(CommentEditorOf(S_).CommentLine);
  Caption = "Edit " + Holds;
  if (intro) {
    if (d.IntroLen <= 0) return;
    s = d.ProofText.substr(0, static_cast<size_t>(d.IntroLen));
  } else {
    const int n = CommentEditorOf(S_).CommentLine;
    if (n < 1 || n > d.StmtCount) return;
    const StmtRec& st = d.Stmts[n];
    if (st.EndUserComment <= 0) return;
    // The indentation TABs are left out because WriteCommentText puts them back.
    for (int32_t p = st.StartLine; p <= st.EndUserComment; ++p)
      if (d.ProofText[p - 1] != '\t') s += d.ProofText[p - 1];
  }
  box_.SetText(s);
  box_.SetSelStart(0);
  box_.SetSelLength(static_cast<int32_t>(s.size()));
  box_.SetSelFontName(kEditorFont);
  box_.SetSelBold(false);
  box_.SetSelFontSize(S_.Ui.FontSize);
  box_.SetSelColor(kCommentBlue);
  ConvertAmpersand(box_, 1, static_cast<int32_t>(s.size()));
  box_.SetSelStart(0);
}

void CommentEditor::InsertHeading(const std::string& heading) {
  // UndoRTF is taken before the insert, so an undo restores the box as it was before.
  S_.Ui.UndoRTF = box_.RichText();
  box_.SetSelText(heading);
  const int32_t end = box_.SelStart();
  // The inserted heading is selected again to give it the editor's font and colour. The caret then
  // goes back to just after it.
  box_.SetSelStart(end - static_cast<int32_t>(heading.size()));
  box_.SetSelLength(static_cast<int32_t>(heading.size()));
  box_.SetSelFontName(kEditorFont);
  box_.SetSelColor(kCommentBlue);
  box_.SetSelStart(end);
  box_.SetFocus();
  editor_.UndoOn = true;
}

void CommentEditor::Cancel() {
  ClearStatus(S_);
  if (OnHide) OnHide();
}

bool CommentEditor::FormKeyPress(char c) {
  if (c != kKeyEsc) return false;
  Cancel();
  return true;
}

void CommentEditor::Continue() {
  try {
    const bool intro = CommentEditorOf(S_).EditingIntro;
    const int n = CommentEditorOf(S_).CommentLine;
    // WriteCommentText is the only call here that changes the proof. If anything throws, the catch
    // beeps and the window stays open, because Cancel is not reached.
    WriteCommentText(S_, intro, n, ConvertEpsilon(box_));
    ResetFonts(S_);
    if (S_.View) {
      S_.View->SetSelStart(0);
      if (!intro && n >= 1 && n <= S_.Doc.StmtCount) {
        const StmtRec& s = S_.Doc.Stmts[n];
        // The view position of the block's last rule character is its offset from StartLine added
        // to ViewerStartLine. For example, StartLine 40, EndRule 60 and ViewerStartLine 25 give
        // 45.
        if (s.Visible) S_.View->SetSelStart(s.EndRule - s.StartLine + s.ViewerStartLine);
      }
    }
    ClearStatus(S_);
    Cancel();
  } catch (const std::exception&) {
    if (S_.host) S_.host->Beep();
  }
}

}  // namespace qv
