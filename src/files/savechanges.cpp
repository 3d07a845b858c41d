// The save-changes prompt ("Save changes to current proof?") and the one
// place where a proof file is chosen and opened once it has been answered.
#include <sys/stat.h>

#include <exception>
#include <utility>

#include "view/view.h"
#include "files/files.h"
#include "files/filesinternal.h"

namespace qv {

namespace {

constexpr const char* kProofFilter = "Proofs (*.proof)|*.proof";

// A file, folder or link (also one to nothing) already has this name.
bool SomethingAt(const std::string& Path) {
  struct stat st{};
  return ::lstat(Path.c_str(), &st) == 0;
}

// Asks the Save dialog for the name to save under, proposing FileName.
// Cancelled: DialogCancelled, and "" for the caller to stop on.
std::string AskSaveName(AppState& S, const std::string& FileName) {
  FileDialogRequest req;
  req.filter = kProofFilter;
  req.initialDir = S.Ui.DefaultDir;
  req.fileName = FileName;
  req.defaultExt = "proof";
  req.promptOverwrite = true;
  const std::string chosen = S.host ? S.host->SaveFileDialog(req) : std::string();
  if (chosen.empty()) S.Ui.DialogCancelled = true;
  return chosen;
}

// After Yes or No the proof is saved or given up; a file is opened next
// unless the program is to end on the answer.
bool OpensAfterAnswer(AppState& S) {
  return SaveChangesOf(S).OpenAfterSave && !SaveChangesOf(S).EndAfterAnswer;
}

}  // namespace

void SaveChanges(AppState& S) {
  FilesBeep(S);
  S.Ui.DialogCancelled = false;
  SaveChangesState& state = SaveChangesOf(S);
  struct Up {  // also when the question fails
    SaveChangesState& s;
    ~Up() {
      s.Asking = false;
      s.EndAfterAnswer = nullptr;
    }
  } up{state};
  state.Asking = true;
  // Without a prompt to ask, the answer is Cancel: nothing is lost.
  if (!S.host || !S.host->ShowModal("SaveChanges")) S.Ui.DialogCancelled = true;
  state.Asking = false;
  // A request to end the program made while the question was up has its
  // answer now: the one answer stands for it too.
  std::function<void()> end = std::exchange(state.EndAfterAnswer, nullptr);
  if (end && !S.Ui.DialogCancelled) end();
}

std::string SaveChangesFileLabel(const AppState& S) {
  return S.Ui.ProofFileName.empty() ? "(Untitled file)" : S.Ui.ProofFileName;
}

void SaveChangesYes(AppState& S) {
  try {
    // A cancelled Save dialog keeps the caller where it was, as Cancel does:
    // the user said Yes, so Exit, New and Open must not go on and drop the
    // proof unsaved. The proof keeps its changes, its name and its undo.
    std::string target;
    if (S.Ui.ProofFileName.empty()) {
      target = AskSaveName(S, "");
    } else {
      target = ProofPathFor(S.Ui.ProofFileName);
      // Saving under the proof extension would replace another file: the
      // Save dialog asks first, proposing that name.
      if (target != S.Ui.ProofFileName && SomethingAt(target)) target = AskSaveName(S, target);
    }
    if (target.empty()) return;
    const std::string previous = S.Ui.ProofFileName;
    S.Ui.ProofFileName = target;
    SaveProofFile(S);
    if (S.Ui.DialogCancelled) {
      // The failed save has been reported; the caller stays, and the proof
      // keeps the name its title shows.
      S.Ui.ProofFileName = previous;
      return;
    }
    if (OpensAfterAnswer(S)) OpenProofFile(S);
  } catch (const std::exception&) {
    if (!S.Ui.DialogCancelled) {
      S.Ui.DialogCancelled = true;
      FilesMessage(S, "Unable to save file");
    }
  }
}

void SaveChangesNo(AppState& S) {
  if (OpensAfterAnswer(S)) OpenProofFile(S);
}

void SaveChangesCancel(AppState& S) { S.Ui.DialogCancelled = true; }

void OpenProofFile(AppState& S) {
  // The file name of the proof on screen, given back when the chosen file is
  // refused, so that a later Save does not write this proof over that file.
  const std::string previous = S.Ui.ProofFileName;
  try {
    if (SaveChangesOf(S).OpenFromRecent) {
      SaveChangesOf(S).OpenFromRecent = false;
      S.Ui.ProofFileName = SaveChangesOf(S).PendingOpenFile;
    } else {
      FileDialogRequest req;
      req.filter = kProofFilter;
      req.initialDir = S.Ui.DefaultDir;
      req.mustExist = true;
      const std::string chosen = S.host ? S.host->OpenFileDialog(req) : std::string();
      // Cancelled: quiet, and the proof keeps its file name (as after the
      // File menu's Open), so that Save writes where the user expects.
      if (chosen.empty()) return;
      S.Ui.ProofFileName = chosen;
    }
    const bool cancelledBefore = S.Ui.DialogCancelled;
    S.Ui.DialogCancelled = false;
    OpenProof(S);
    if (S.Ui.DialogCancelled) {
      S.Ui.ProofFileName = previous;
    } else {
      S.Ui.DialogCancelled = cancelledBefore;
    }
  } catch (const std::exception&) {
    if (!S.Ui.DialogCancelled) {
      S.Ui.DialogCancelled = true;
      FilesBeep(S);
      ShowStatus(S, "Unable to open proof file");
    }
  }
}

}  // namespace qv
