// The tips and about windows without their widgets: the tips' texts and the
// one chosen at start-up, the start-up tip option, the web link of Help and
// of the about window.
#include <chrono>
#include <random>

#include "files/files.h"
#include "files/filesinternal.h"
#include "files/helpfile.h"
#include "platform/host.h"

namespace qv {

// Indexed from 1 to kTipCount; the empty entry at index 0 lets a tip number serve directly as the
// index, and RandomTipIndex never returns 0, so it is never shown.
const std::array<const char*, kTipCount + 1> kTips = {
    "",
    "A typical proof cycle consists of a premise followed by one or more inferences, then a conclusion and a "
    "generalization. You will typically have several such proof cycles within a proof, some nested within others.",
    "Use an Introduction to keep your overall objective visible at all times.",
    "Use the Conclusion tag (indicated by triangle symbol), as well as highlighting to minimize the number of "
    "statements visible at any one time. Saves confusion. Improves response time.",
    "Establish sufficient conditions for each proof objective as soon as possible.",
    "Use \"Prove\" and \"Sufficient\" headings to make your objectives clear. Search on these headings if you get "
    "\"lost.\"",
    "Use \"As Required\" headings to indicate intermediate results that will be used later.",
    "Use comments to ensure that the reader will understand what you are doing and why without having to look "
    "ahead. Helps keep YOU on track, too.",
    "If there are a fixed number of cases to consider in your proof, try using the Case Rule on the Logic Menu.",
    "To prove a statement is false, trying supposing it is true in a premise. Then derive a contradiction from it. "
    "Invoking the Conclusion Rule will then give the required result.",
    "To prove the existence of a set or function, try using the Sets menu to construct it from sets given your "
    "initial premise(s). Then show that your construction has the required properties.",
    "To prove an OR-statement, it is sufficient to prove that either side is true. Use the Arbitrary OR Rule on the "
    "Logic menu to fill in the missing side.",
    "Try to use the letters a-j for bound variables. Use numbers and the letters k-z for free variables. Prevents "
    "subsequent conflicts of variable usage. Saves annoying rewrites. Variables may be of any length.",
    "Free variables introduced by Existential Specification should be introduced as soon as possible to avoid "
    "creating unintended dependencies among variables.",
    "To prove an implication, try starting with a premise corresponding to the left-hand side (the antecedent). "
    "Then prove the right-hand side (the consequent) and invoke the Conclusion Rule.",
};

// Returns a uniformly chosen tip number from 1 to kTipCount inclusive, which always lands on a
// non-empty entry of kTips.
int RandomTipIndex() {
  // Static, so the engine is seeded once, from the system clock at the first call; later calls
  // continue the same sequence rather than reseeding.
  static std::mt19937 gen(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  return std::uniform_int_distribution<int>(1, kTipCount)(gen);
}

// Stores the start-up tip option, then checks the menu item to match Checked. A failed write only
// beeps, and the item is checked either way.
void TipsCheckClicked(AppState& S, bool Checked) {
  // Checked true is stored as 0 and false as -1; ReadUserOption checks optShowTip at the next
  // start only when it reads back 0.
  if (!WriteUserOption(S, Checked)) FilesBeep(S);
  if (S.host) S.host->SetControlChecked("optShowTip", Checked);
}

// Three sources, in order: the Site given, then a help index found from the program's path, opened
// as a file URL, then a warning when neither exists. An empty Site is what sends control to the
// local manual; without a host nothing happens.
void OpenQuorvaneOnline(AppState& S, const std::string& Site) {
  if (!S.host) return;
  if (!Site.empty()) {
    S.host->OpenUrl(Site);
    return;
  }
  const std::string index = FindHelpIndex(S.Ui.AppPath);
  if (!index.empty()) {
    S.host->OpenUrl(FileUrl(index));
    return;
  }
  S.host->MessageBox("There is nothing to open: no manual was found beside the program, and it was built "
                     "without a web address.",
                     "WARNING", MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace qv
