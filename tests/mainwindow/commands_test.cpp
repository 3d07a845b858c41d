// The main window's handlers over a scripted host and in-memory boxes:
// start-up, Esc, Exit through the save-changes prompt, undo and redo, and the
// File menu with real proof files in a scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "files/binformat.h"
#include "files/files_fixture.h"
#include "platform/commands.h"
#include "view/view.h"
#include "mainwindow/maincommands.h"

namespace qv {
namespace {

// Builds on FilesTest with helpers that script the save-changes prompt, load a proof marked as
// changed and count how often a form was shown.
class MainCommandsTest : public FilesTest {
 protected:
  // Answers the save-changes prompt as the user would.
  void Answer(char a) {
    // The script is stored with the host and runs when a handler shows the SaveChanges form, so it
    // must be set up before the handler under test is called.
    host.OnModal("SaveChanges", [this, a] {
      // Any letter other than Y, N or C gives a script that answers nothing.
      if (a == 'Y') SaveChangesYes(S);
      if (a == 'N') SaveChangesNo(S);
      if (a == 'C') SaveChangesCancel(S);
    });
  }
  void Changed(const ProofBuilder& b) {
    // The changed flag is set after Load, so it is true whatever Load leaves in it. The prompt
    // tests rely on that.
    Load(b);
    S.Ui.ProofChanged = true;
  }
  // Two axiom statements, A and B. Tests count on StmtCount being 2 for this proof.
  static ProofBuilder TwoLines() {
    ProofBuilder b;
    b.Add("A", kRuleAxiom);
    b.Add("B", kRuleAxiom);
    return b;
  }
  // Counts entries, not distinct forms, so a form shown twice gives 2. Tests use this to show the
  // splash or the prompt appeared once.
  int Shown(const std::string& form) const {
    return static_cast<int>(std::count(host.formsShown.begin(), host.formsShown.end(), form));
  }

  // The tests set and read CmdLineFile, ExitRequested and Quit on this window state, which is
  // passed next to the app state to the start-up, key and exit handlers.
  ProofWindowState W;
};

// ---- start-up ----

TEST(CmdLine, QuotesAreCutOnlyWhenTheyAreThere) {
  // With nothing after the program name the path is empty.
  EXPECT_EQ(CmdLineProofPath({"prog"}), "");
  // Surrounding double quotes are stripped. The unquoted path on the next line passes through
  // unchanged.
  EXPECT_EQ(CmdLineProofPath({"prog", "\"/home/a/b.proof\""}), "/home/a/b.proof");
  EXPECT_EQ(CmdLineProofPath({"prog", "/home/a/b.proof"}), "/home/a/b.proof");
  // A single double-quote character alone gives an empty path.
  EXPECT_EQ(CmdLineProofPath({"prog", "\""}), "");
  // A path with blanks given without quotes arrives in pieces.
  EXPECT_EQ(CmdLineProofPath({"prog", "/home/a/my", "proof.proof"}), "/home/a/my proof.proof");
  // Single quotes are cut too, and the blank inside them stays.
  EXPECT_EQ(CmdLineProofPath({"prog", "'/x y.proof'"}), "/x y.proof");
}

TEST_F(MainCommandsTest, StartUpSetsTitleStatusAndTipFromSettings) {
  // Two 0xFF bytes in UserOption.bin leave the tip option unchecked. The two zero bytes written
  // below check it.
  WriteBytes("UserOption.bin", std::string("\xff\xff", 2));
  Form_Load(S, W, {"prog"});
  // The start-up title puts two blanks on each side of the dash. The title New writes uses one
  // blank on each side.
  EXPECT_EQ(host.WindowTitle(), " Quorvane 2.0  -  (Untitled)");
  EXPECT_EQ(status.Text(), "Press any key to continue");
  // The insert-line label starts empty, and a start-up that succeeds neither beeps nor shows a
  // message box.
  EXPECT_EQ(host.ControlCaption("InsertLineLabel"), "");
  EXPECT_FALSE(host.ControlChecked("optShowTip"));
  EXPECT_EQ(host.beeps, 0);
  EXPECT_TRUE(host.messages.empty());

  // Loading again over the same state shows the option is read afresh on each start-up.
  WriteBytes("UserOption.bin", std::string("\0\0", 2));
  Form_Load(S, W, {"prog"});
  EXPECT_TRUE(host.ControlChecked("optShowTip"));
}

TEST_F(MainCommandsTest, StartUpWithoutASettingsFileWarnsAndSkipsTheRest) {
  // With the option file gone the settings read fails. The title set beforehand stays, which shows
  // the title step is skipped.
  std::filesystem::remove(dir / "UserOption.bin");
  host.windowTitle = " Quorvane 1.2";
  Form_Load(S, W, {"prog"});
  EXPECT_EQ(status.Text(), "WARNING: Unable to get Recent Files or Default Directory");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(host.WindowTitle(), " Quorvane 1.2");

  // Without DefaultDir.bin the tip option is not read either.
  std::filesystem::remove(dir / "DefaultDir.bin");
  // The option file here is valid, so the box that stays checked shows reading stopped before it.
  // The beep count going to 2 shows each failed start-up beeps once.
  WriteBytes("UserOption.bin", std::string("\xff\xff", 2));
  host.SetControlChecked("optShowTip", true);
  Form_Load(S, W, {"prog"});
  EXPECT_EQ(host.beeps, 2);
  EXPECT_TRUE(host.ControlChecked("optShowTip"));
}

TEST_F(MainCommandsTest, StartUpWithADefaultFolderFileCutShortWarnsAndKeepsTheFolder) {
  // A right header, then a text of 20 characters of which 3 are there.
  WriteBytes("DefaultDir.bin", "Quorvane 1" + std::string("\0\0\x14\0abc", 7));
  WriteBytes("UserOption.bin", std::string("\xff\xff", 2));
  host.windowTitle = " Quorvane 1.2";
  host.SetControlChecked("optShowTip", true);
  // A folder already set must survive a default-folder file that is cut short, so the partial text
  // never replaces it.
  S.Ui.DefaultDir = "/home/u/proofs";
  Form_Load(S, W, {"prog"});
  EXPECT_EQ(status.Text(), "WARNING: Unable to get Recent Files or Default Directory");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(S.Ui.DefaultDir, "/home/u/proofs");
  EXPECT_EQ(host.WindowTitle(), " Quorvane 1.2");
  EXPECT_TRUE(host.ControlChecked("optShowTip"));
}

TEST(ProofWindowLayout, ControlsFollowTheWindowSizeAndKeepTheirPlaceWhenItIsTooSmall) {
  ProofLayout L;
  // With 19320 by 13650 the view sits at 100,360 and is 19320-350 = 18970 wide and 13650-1530 =
  // 12120 high.
  LayOutProofWindow(19320, 13650, L);
  EXPECT_EQ(L.view.left, 100);
  EXPECT_EQ(L.view.top, 360);
  EXPECT_EQ(L.view.width, 19320 - 350);
  EXPECT_EQ(L.view.height, 13650 - 1530);
  // The label sits 1020 from the right edge, at 19320-1020 = 18300, and its top is 360+12120 =
  // 12480, the view's bottom.
  EXPECT_EQ(L.label.left, 19320 - 1020);
  EXPECT_EQ(L.label.top, 13650 - 1530 + 360);  // right under the view
  EXPECT_EQ(L.label.width, 735);
  EXPECT_EQ(L.status.left, 0);
  EXPECT_EQ(L.status.top, L.label.top);
  // The status bar takes the width the 735-wide label and a 630 margin leave: 19320-735-630 =
  // 17955.
  EXPECT_EQ(L.status.width, 19320 - 735 - 630);
  EXPECT_EQ(L.status.height, 255);

  // Too low for the view: it stays, and the row stays under it.
  const ProofLayout before = L;
  // At height 1500 the view height would be 1500-1530, below zero. The view keeps its old size,
  // while the label still follows the new width: 12000-1020 = 10980.
  LayOutProofWindow(12000, 1500, L);
  EXPECT_EQ(L.view.width, before.view.width);
  EXPECT_EQ(L.view.height, before.view.height);
  EXPECT_EQ(L.label.left, 12000 - 1020);
  EXPECT_EQ(L.label.top, before.label.top);
  // Too narrow for anything but the view.
  LayOutProofWindow(1000, 5000, L);
  // At width 1000 the view takes 1000-350 = 650, but the label and status keep the places from the
  // 12000 layout: 10980, and 12000-735-630 = 10635.
  EXPECT_EQ(L.view.width, 650);
  EXPECT_EQ(L.label.left, 12000 - 1020);
  EXPECT_EQ(L.status.width, 12000 - 735 - 630);
}

TEST_F(MainCommandsTest, FirstActivationShowsSplashThenPromptThenOpensCommandLineFileOnce) {
  // Saves the sample to disk, then empties the document and its name, so only the command line can
  // bring the proof back.
  Load(SampleProof(), "Sample");
  S.Ui.ProofFileName = Path("sample.proof");
  ASSERT_TRUE(SaveProof(S));
  S.Doc = DocState{};
  S.Ui.ProofFileName.clear();

  Form_Load(S, W, {"prog", Path("sample.proof")});
  std::string statusDuringSplash;
  // The splash runs inside Form_Activate. A nested activation from inside it must not open the
  // file yet.
  host.OnModal("StartUp", [&] {
    // The window is activated again when the splash closes.
    Form_Activate(S, W);
    statusDuringSplash = status.Text();
    EXPECT_EQ(S.Doc.StmtCount, 0) << "the file opens only after the splash";
  });
  // Only the first activation shows the splash. After it the 8-statement proof is opened and
  // named, and the title uses the proof's caption.
  Form_Activate(S, W);
  EXPECT_EQ(Shown("StartUp"), 1);
  EXPECT_EQ(statusDuringSplash, "Press any key to continue");
  EXPECT_EQ(S.Doc.StmtCount, 8);
  EXPECT_EQ(S.Ui.ProofFileName, Path("sample.proof"));
  EXPECT_EQ(host.WindowTitle(), " Sample  -  " + Path("sample.proof"));
  EXPECT_EQ(status.Text(), "Click Help** Button to start Tutorial");

  // Clearing the document and activating again shows the first activation used up the command-line
  // file.
  S.Doc = DocState{};
  Form_Activate(S, W);
  EXPECT_EQ(Shown("StartUp"), 1);
  EXPECT_EQ(S.Doc.StmtCount, 0) << "the command-line file is opened once";
}

// A FIFO stands where a file is expected on every road that reads one. A
// second after the test starts, a helper keeps opening the FIFO's other
// end, so that code waiting on it is freed and fails on time instead of
// hanging the suite.
TEST_F(MainCommandsTest, FifoInPlaceOfAFileIsRefusedAtOnceOnEveryRoad) {
  // Both the helper's one-second wait and the final time bound are measured from here.
  const auto start = std::chrono::steady_clock::now();
  // The test thread sets this flag when finished and the helper thread reads it, so it is atomic.
  std::atomic<bool> done{false};
  std::vector<std::string> fifos;
  // The helper sleeps out the first second in 10 ms steps, then keeps opening each FIFO every 20
  // ms until told to stop.
  std::thread freer([&] {
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (!done) {
      for (const std::string& f : fifos) {
        // O_NONBLOCK keeps the helper itself from waiting. An open that fails, for example on a
        // FIFO already removed, is ignored.
        const int fd = ::open(f.c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Replaces any file of that name with a FIFO and records its full path for the helper.
  auto fifo = [&](const std::string& name) {
    std::filesystem::remove(dir / name);
    EXPECT_EQ(::mkfifo(Path(name).c_str(), 0644), 0);
    fifos.push_back(Path(name));
  };
  // Writes all four settings files in valid form, so each loop pass below breaks only one of them.
  auto goodSettings = [&] {
    WriteBytes("RecentFiles.bin", EncodeRecentFiles({Path("x.proof")}));
    WriteBytes("UserFontSize.bin", EncodeFontSize(12));
    WriteBytes("DefaultDir.bin", EncodeDefaultDir(""));
    WriteBytes("UserOption.bin", EncodeUserOption(0));
  };
  goodSettings();
  fifo("pipe.proof");

  // The command-line file, a name given in the Open dialog, a recent file.
  Form_Load(S, W, {"prog", Path("pipe.proof")});
  // Activation opens the command-line file. The FIFO is refused with the open error instead of
  // being read.
  Form_Activate(S, W);
  EXPECT_EQ(status.Text(), "Open: Unable to open proof file");
  // Status is cleared between roads so each expectation sees only its own message.
  status.SetText("");
  // The Open dialog answers with the FIFO's path.
  host.fileAnswers.push_back(Path("pipe.proof"));
  optOpen_Click(S);
  EXPECT_EQ(status.Text(), "Open: Unable to open proof file");
  status.SetText("");
  // The first recent-file item gets the FIFO path as its caption. optFile_Click with 1 opens that
  // item.
  host.SetControlCaption("optFile1", Path("pipe.proof"));
  optFile_Click(S, 1);
  EXPECT_EQ(status.Text(), "Open: Unable to open proof file");

  // Each settings file at start-up: its reader's warning, and start-up goes on.
  const std::pair<const char*, const char*> settings[] = {
      {"RecentFiles.bin", "Unable to find Recent Files"},
      {"UserFontSize.bin", "Unable to find Font Size Files"},
      {"DefaultDir.bin", "WARNING: Unable to get Recent Files or Default Directory"},
      {"UserOption.bin", "WARNING: Unable to get Recent Files or Default Directory"},
  };
  // Each pass restores the good files and turns one into a FIFO. The warning is accepted either in
  // the status bar or in a message box.
  for (const auto& [file, warning] : settings) {
    goodSettings();
    fifo(file);
    host.messages.clear();
    status.SetText("");
    Form_Load(S, W, {"prog"});
    const std::vector<std::string> shown = host.MessageTexts();
    EXPECT_TRUE(status.Text() == warning || std::find(shown.begin(), shown.end(), warning) != shown.end())
        << file;
    // The FIFO is removed so the next pass writes a plain file in its place.
    std::filesystem::remove(dir / file);
  }
  // The helper is stopped before the time check. The whole test must end within the second the
  // helper waits, so no road may depend on being freed by it.
  done = true;
  freer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(MainCommandsTest, CommandLineFileNamedRelativeToTheCurrentFolderIsKeptWhole) {
  // The working folder is changed only around Form_Load and restored right after, so the rest of
  // the suite runs in its usual folder.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  Form_Load(S, W, {"prog", "sub/../p.proof"});
  std::filesystem::current_path(cwd);
  // The relative name is resolved against the folder and sub/.. is folded away, giving the scratch
  // folder's p.proof.
  EXPECT_EQ(W.CmdLineFile, Path("p.proof"));
}

TEST_F(MainCommandsTest, RefusedCommandLineFileLeavesTheProofUntitled) {
  // The file exists but does not hold a proof.
  WriteBytes("foreign.proof", "Not a proof at all");
  Form_Load(S, W, {"prog", Path("foreign.proof")});
  Form_Activate(S, W);
  EXPECT_EQ(status.Text(), "Open: Unable to open proof file");
  EXPECT_EQ(S.Ui.ProofFileName, "");
  // A later Save asks for a name instead of writing over the foreign file.
  host.fileAnswers.push_back("");
  // The empty answer cancels this Save dialog, so nothing is written.
  optSave_Click(S);
  EXPECT_EQ(Bytes("foreign.proof"), "Not a proof at all");
  // Exactly one dialog, and a Save one, shows that Save fell back to asking for a name.
  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_TRUE(host.fileDialogs[0].save);
}

// ---- Esc ----

TEST_F(MainCommandsTest, EscDeselectsThenCancelsTheRuleThenExits) {
  // A two-line proof with a three-character selection and the Join rule waiting for its second
  // click, as the status says.
  Load(TwoLines());
  view.SetText(S.Doc.ProofText);
  view.SetSelStart(2);
  view.SetSelLength(3);
  S.Doc.RuleMode = kRuleJoin;
  MainWindowOf(S).FirstClickPending = false;
  status.SetText("Join: Click any active statement (2nd of 2)");

  // Each Esc press goes to the form first and then to the view, as a key in the window would.
  Form_KeyPress(S, W, 27);
  RTB_KeyPress(S, W, 27);  // the same key reaches the view: ignored there
  // First press: only the selection is dropped. The caret stays at 2 and Join stays active.
  EXPECT_EQ(view.SelLength(), 0);
  EXPECT_EQ(view.SelStart(), 2);
  EXPECT_EQ(S.Doc.RuleMode, kRuleJoin);

  // Second press: the rule is cancelled, the first-click flag comes back and the status is
  // cleared, but exit is not yet requested.
  Form_KeyPress(S, W, 27);
  RTB_KeyPress(S, W, 27);
  EXPECT_EQ(S.Doc.RuleMode, 0);
  EXPECT_TRUE(MainWindowOf(S).FirstClickPending);
  EXPECT_EQ(status.Text(), "");
  EXPECT_FALSE(W.ExitRequested);

  // Third press, with nothing left to cancel, requests exit.
  Form_KeyPress(S, W, 27);
  EXPECT_TRUE(W.ExitRequested);
}

TEST_F(MainCommandsTest, EscEndsInsertModeOnlyWhileItWaitsForItsLine) {
  S.Doc.InsertMode = true;
  S.Doc.InsertLine = 0;
  host.SetControlChecked("optInsert", true);
  Form_KeyPress(S, W, 27);
  EXPECT_FALSE(S.Doc.InsertMode);
  EXPECT_FALSE(host.ControlChecked("optInsert"));
  EXPECT_FALSE(W.ExitRequested);

  S.Doc.InsertMode = true;
  S.Doc.InsertLine = 2;
  Form_KeyPress(S, W, 27);
  EXPECT_TRUE(W.ExitRequested);
  EXPECT_TRUE(S.Doc.InsertMode);
}

// ---- Exit and the save-changes prompt ----

TEST_F(MainCommandsTest, ExitWithoutChangesAsksNothing) {
  int quits = 0;
  // Quit is counted so the test can see exactly one call and no form shown.
  W.Quit = [&] { ++quits; };
  optExit_Click(S, W);
  EXPECT_TRUE(host.formsShown.empty());
  EXPECT_EQ(quits, 1);
}

TEST_F(MainCommandsTest, ExitPromptCancelKeepsTheWindowAndTheProof) {
  Changed(TwoLines());
  // Cancel makes Form_QueryUnload return false so the window stays. The proof and its changed flag
  // are untouched, and OpenAfterSave stays false.
  Answer('C');
  EXPECT_FALSE(Form_QueryUnload(S, W));
  EXPECT_TRUE(S.Ui.DialogCancelled);
  EXPECT_EQ(S.Doc.StmtCount, 2);
  EXPECT_TRUE(S.Ui.ProofChanged);
  EXPECT_EQ(Shown("SaveChanges"), 1);
  EXPECT_FALSE(SaveChangesOf(S).OpenAfterSave);
}

TEST_F(MainCommandsTest, ExitPromptNoEndsWithoutSaving) {
  Changed(TwoLines());
  S.Ui.ProofFileName = Path("two.proof");
  Answer('N');
  // No lets unloading go ahead, and the named file is never written.
  EXPECT_TRUE(Form_QueryUnload(S, W));
  EXPECT_FALSE(std::filesystem::exists(dir / "two.proof"));
}

TEST_F(MainCommandsTest, ExitPromptYesSavesThenEnds) {
  Changed(TwoLines());
  S.Ui.ProofFileName = Path("two.proof");
  Answer('Y');
  // Through the menu's Exit, Yes writes two.proof first and then requests exit.
  optExit_Click(S, W);
  EXPECT_TRUE(W.ExitRequested);
  EXPECT_TRUE(std::filesystem::exists(dir / "two.proof"));
}

TEST_F(MainCommandsTest, ExitPromptYesWithAFailedSaveKeepsTheWindow) {
  Changed(TwoLines());
  // The folder does not exist, so the save fails. The result is one message, no exit, and the
  // proof still marked as changed.
  S.Ui.ProofFileName = Path("missing-folder/two.proof");
  Answer('Y');
  optExit_Click(S, W);
  EXPECT_FALSE(W.ExitRequested);
  EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Unable to save file"});
  EXPECT_TRUE(S.Ui.ProofChanged);
}

// Yes, then a cancelled Save dialog: no road goes on without the proof.
TEST_F(MainCommandsTest, YesThenACancelledSaveDialogKeepsTheProofOnEveryRoad) {
  int quits = 0;
  W.Quit = [&] { ++quits; };
  // Each road is a handler that raises the prompt when the proof has unsaved changes.
  const std::pair<const char*, std::function<void()>> roads[] = {
      {"Exit", [&] { optExit_Click(S, W); }},
      {"New", [&] { optNew_Click(S); }},
      {"Open", [&] { optOpen_Click(S); }},
      {"recent file", [&] { optFile_Click(S, 1); }},
  };
  // unwanted.proof exists on disk and is the first recent file. A road that opened it after the
  // failed save would change the count and the name checked below.
  Load(SampleProof());
  S.Ui.ProofFileName = Path("unwanted.proof");
  ASSERT_TRUE(SaveProof(S));
  host.SetControlCaption("optFile1", Path("unwanted.proof"));
  for (const auto& [road, run] : roads) {
    quits = 0;
    W.ExitRequested = false;
    Changed(TwoLines());
    S.Ui.ProofFileName.clear();
    // An undo snapshot and the start title are set so the test can see a road neither loses nor
    // changes them.
    BackUpUndo(S);
    host.SetWindowTitle(kStartTitle);
    Answer('Y');
    // The first answer cancels the Save dialog. The second would pick the existing file in any
    // later dialog, which the dialog count of one rules out.
    host.fileAnswers = {"", Path("unwanted.proof")};
    host.fileDialogs.clear();
    run();
    EXPECT_EQ(quits, 0) << road;
    EXPECT_FALSE(W.ExitRequested) << road;
    EXPECT_EQ(S.Doc.StmtCount, 2) << road;
    EXPECT_TRUE(S.Ui.ProofChanged) << road;
    EXPECT_EQ(S.Ui.ProofFileName, "") << road;
    EXPECT_EQ(host.WindowTitle(), kStartTitle) << road;
    // The snapshot must stay valid and the Undo item enabled.
    EXPECT_TRUE(S.Undo.Valid && host.ControlEnabled("optUndo")) << road;
    EXPECT_EQ(host.fileDialogs.size(), 1u) << road;  // the Save dialog only
  }
}

TEST_F(MainCommandsTest, NewAsksFirstAndCancelChangesNothing) {
  Changed(TwoLines());
  S.Ui.ProofFileName = Path("two.proof");
  host.SetWindowTitle(" Quorvane 2.0  -  " + Path("two.proof"));
  Answer('C');
  // Cancel leaves the statement count, the name and the title as they were.
  optNew_Click(S);
  EXPECT_EQ(S.Doc.StmtCount, 2);
  EXPECT_EQ(S.Ui.ProofFileName, Path("two.proof"));
  EXPECT_EQ(host.WindowTitle(), " Quorvane 2.0  -  " + Path("two.proof"));

  // New gives back all the old proof held: text, statements, the copies
  // for Undo and Redo, the drawings the redraw keeps.
  BackUpUndo(S);
  // Fills every store New must empty: an undo copy, a redo copy equal to it, and the redraw data
  // ResetFonts makes.
  S.Redo = S.Undo;
  ResetFonts(S);
  ASSERT_NE(S.Redraw, nullptr);
  Answer('N');
  // No makes New discard the proof without saving.
  optNew_Click(S);
  EXPECT_EQ(S.Doc.StmtCount, 0);
  EXPECT_EQ(S.Doc.ProofText, "");
  // A capacity equal to a fresh string's shows the buffers were released, not just cleared.
  for (const std::string* text : {&S.Doc.ProofText, &S.Undo.ProofText, &S.Redo.ProofText})
    EXPECT_EQ(text->capacity(), std::string().capacity());
  // Each statement list ends with capacity 1, so its old storage was given back too.
  for (const std::vector<StmtRec>* stmts : {&S.Doc.Stmts, &S.Undo.Stmts, &S.Redo.Stmts})
    EXPECT_EQ(stmts->capacity(), 1u);
  EXPECT_EQ(S.Redraw, nullptr);
  EXPECT_EQ(S.Ui.ProofFileName, "");
  EXPECT_FALSE(S.Ui.ProofChanged);
  // New writes the title with one blank on each side of the dash, unlike the start-up title.
  EXPECT_EQ(host.WindowTitle(), " Quorvane 2.0 - (Untitled)");
  EXPECT_FALSE(host.ControlEnabled("optUndo"));
  EXPECT_FALSE(host.ControlEnabled("cmdRedo"));
  EXPECT_FALSE(std::filesystem::exists(dir / "two.proof"));
}

// ---- undo and redo ----

TEST_F(MainCommandsTest, UndoAndRedoSwapStatesAndTheirEnabledStates) {
  // The builder is kept so a third statement can be added after the snapshot.
  ProofBuilder b = TwoLines();
  Load(b);
  // Taking a snapshot enables both Undo controls and leaves both Redo controls disabled.
  BackUpUndo(S);
  EXPECT_TRUE(host.ControlEnabled("optUndo"));
  EXPECT_TRUE(host.ControlEnabled("cmdUndo"));
  EXPECT_FALSE(host.ControlEnabled("optRedo"));
  EXPECT_FALSE(host.ControlEnabled("cmdRedo"));
  b.Add("C", kRuleAxiom);
  // The state after the edit has three statements. Indexes run from 1 here, so index 3 is C,
  // marked highlighted.
  S.Doc = b.d;
  S.Doc.Stmts[3].Highlight = true;
  const DocState after = S.Doc;
  const DocState before = TwoLines().d;

  // Undo swaps the snapshot in and flips the four enabled states. The caret goes to the end of the
  // view text.
  optUndo_Click(S);
  EXPECT_EQ(S.Doc.StmtCount, 2);
  EXPECT_EQ(S.Doc.ProofText, before.ProofText);
  EXPECT_FALSE(host.ControlEnabled("optUndo"));
  EXPECT_FALSE(host.ControlEnabled("cmdUndo"));
  EXPECT_TRUE(host.ControlEnabled("optRedo"));
  EXPECT_TRUE(host.ControlEnabled("cmdRedo"));
  EXPECT_EQ(view.SelStart(), view.TextLength());

  // Redo brings back the three-statement state with its highlight and disables Redo again.
  optRedo_Click(S);
  EXPECT_EQ(S.Doc.StmtCount, 3);
  EXPECT_EQ(S.Doc.ProofText, after.ProofText);
  EXPECT_TRUE(S.Doc.Stmts[3].Highlight);
  EXPECT_TRUE(host.ControlEnabled("optUndo"));
  EXPECT_FALSE(host.ControlEnabled("optRedo"));

  // The undo snapshot is still there: a second undo goes back again.
  optUndo_Click(S);
  EXPECT_EQ(S.Doc.StmtCount, 2);
  EXPECT_EQ(S.Doc.ProofText, before.ProofText);
  EXPECT_EQ(host.beeps, 0);
}

TEST_F(MainCommandsTest, UndoClearsDeleteFlagsAndRecomputesTheIntroduction) {
  ProofBuilder b;
  // The Introduction "Prove: B" is 8 characters long, which is the IntroLen that Undo must
  // recompute.
  b.Intro("Prove: B");
  b.Add("A", kRuleAxiom);
  Load(b);
  // The snapshot is taken with a delete flag set. Undo must restore the statement but clear the
  // flag.
  S.Doc.Stmts[1].DeleteFlag = true;
  BackUpUndo(S);
  S.Doc = TwoLines().d;
  optUndo_Click(S);
  EXPECT_FALSE(S.Doc.Stmts[1].DeleteFlag);
  EXPECT_EQ(S.Doc.IntroLen, 8);
}

TEST_F(MainCommandsTest, UndoMovesOrEndsInsertMode) {
  Load(TwoLines());
  S.Doc.InsertMode = true;
  S.Doc.InsertLine = 2;
  BackUpUndo(S);
  S.Doc.InsertLine = 3;
  optUndo_Click(S);
  EXPECT_EQ(S.Doc.InsertLine, 2);
  EXPECT_EQ(host.ControlCaption("InsertLineLabel"), "^ 2");
  const StmtRec& one = S.Doc.Stmts[1];
  EXPECT_EQ(view.SelStart(), one.EndRule - one.StartLine + one.ViewerStartLine);

  // A snapshot taken outside insert mode switches it off.
  S.Undo.InsertLine = 0;
  // Changing the snapshot directly stands for one taken outside insert mode.
  optUndo_Click(S);
  EXPECT_FALSE(S.Doc.InsertMode);
  EXPECT_EQ(S.Doc.InsertLine, 0);
  EXPECT_FALSE(host.ControlChecked("optInsert"));
  // The switch-off is announced in a message box titled WARNING.
  ASSERT_NE(host.LastMessage(), nullptr);
  EXPECT_EQ(host.LastMessage()->text, "Insert Mode switched OFF");
  EXPECT_EQ(host.LastMessage()->title, "WARNING");
}

TEST_F(MainCommandsTest, UndoWithoutASnapshotFailsAndOffersNoRedo) {
  Load(TwoLines());
  // Redo is disabled first so the test can see that a failed Undo does not enable it.
  SetRedoEnabled(S, false);
  // With no snapshot, Undo beeps once, reports the failure in the status bar and keeps the two
  // statements.
  optUndo_Click(S);
  EXPECT_EQ(status.Text(), "Unable to complete Undo");
  EXPECT_EQ(host.beeps, 1);
  EXPECT_FALSE(host.ControlEnabled("optRedo"));
  EXPECT_FALSE(host.ControlEnabled("cmdRedo"));
  EXPECT_EQ(S.Doc.StmtCount, 2);

  // After New the old proof's snapshots are never restored.
  BackUpUndo(S);
  // A snapshot exists before New. After New, Undo changes nothing and Redo fails, so the old proof
  // cannot come back.
  Answer('N');
  optNew_Click(S);
  optUndo_Click(S);
  EXPECT_EQ(S.Doc.StmtCount, 0);
  optRedo_Click(S);
  EXPECT_EQ(status.Text(), "Unable to complete Redo");
  EXPECT_EQ(S.Doc.StmtCount, 0);
}

// ---- File menu ----

TEST_F(MainCommandsTest, SaveOpenRoundTripThroughTheDialogs) {
  // Commands are run by name through the registry, as the menus would run them.
  CommandRegistry commands;
  RegisterMainCommands(S, W, commands);
  Changed(SampleProof());
  S.Ui.ProofCaption = "Sample";
  // A copy kept to compare with what Open reads back.
  const DocState saved = S.Doc;

  host.fileAnswers.push_back(Path("sample.proof"));
  // The proof has no file name, so Save acts as Save As. Its dialog asks before overwriting,
  // filters on *.proof and defaults to the proof extension.
  ASSERT_TRUE(commands.Run("optSave"));  // untitled: Save As
  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_TRUE(host.fileDialogs[0].save);
  EXPECT_TRUE(host.fileDialogs[0].request.promptOverwrite);
  EXPECT_EQ(host.fileDialogs[0].request.filter, "Proofs (*.proof)|*.proof");
  EXPECT_EQ(host.fileDialogs[0].request.defaultExt, "proof");
  EXPECT_EQ(host.WindowTitle(), " Sample  -  " + Path("sample.proof"));
  EXPECT_FALSE(S.Ui.ProofChanged);
  // A save that succeeds puts the file first in the recent list and makes bar6 visible.
  EXPECT_EQ(host.ControlCaption("optFile1"), Path("sample.proof"));
  EXPECT_TRUE(host.ControlVisible("bar6"));

  // After the save nothing is unsaved, so New clears the proof without a prompt.
  ASSERT_TRUE(commands.Run("optNew"));
  EXPECT_TRUE(host.formsShown.empty()) << "nothing unsaved: no prompt";
  EXPECT_EQ(S.Doc.StmtCount, 0);

  host.fileAnswers.push_back(Path("sample.proof"));
  ASSERT_TRUE(commands.Run("optOpen"));
  ASSERT_EQ(host.fileDialogs.size(), 2u);
  // The Open dialog requires an existing file. Opening restores the text, the count and the
  // caption, and puts the caret at 0.
  EXPECT_TRUE(host.fileDialogs[1].request.mustExist);
  EXPECT_EQ(S.Doc.ProofText, saved.ProofText);
  EXPECT_EQ(S.Doc.StmtCount, saved.StmtCount);
  EXPECT_EQ(S.Ui.ProofCaption, "Sample");
  EXPECT_EQ(view.SelStart(), 0);

  // Save on a named proof writes without a dialog.
  S.Ui.ProofChanged = true;
  // With a name set, Save writes directly, and the dialog count stays at 2.
  ASSERT_TRUE(commands.Run("optSave"));
  EXPECT_EQ(host.fileDialogs.size(), 2u);
  EXPECT_FALSE(S.Ui.ProofChanged);
}

TEST_F(MainCommandsTest, OpenCancelledOrRefusedKeepsTheProofAndItsName) {
  Load(TwoLines());
  S.Ui.ProofFileName = Path("two.proof");
  // An empty answer cancels Open silently: the name stays, the status stays empty and there is no
  // beep.
  host.fileAnswers.push_back("");
  optOpen_Click(S);
  EXPECT_EQ(S.Ui.ProofFileName, Path("two.proof"));
  EXPECT_EQ(status.Text(), "");
  EXPECT_EQ(host.beeps, 0);

  // A proof header followed by a body cut short. Open refuses it and keeps the two-line proof and
  // its name.
  WriteBytes("damaged.proof", std::string("Quorvane 1\x05\x00", 12));
  host.fileAnswers.push_back(Path("damaged.proof"));
  optOpen_Click(S);
  EXPECT_EQ(status.Text(), "Open: Unable to open proof file");
  EXPECT_EQ(S.Doc.StmtCount, 2);
  EXPECT_EQ(S.Ui.ProofFileName, Path("two.proof"));
}

// The prompt's No opens the Open dialog itself; its Cancel keeps the name as
// the File menu's Open does.
TEST_F(MainCommandsTest, OpenDialogCancelledAfterThePromptKeepsTheProofAndItsName) {
  Changed(TwoLines());
  S.Ui.ProofFileName = Path("two.proof");
  const std::string before = S.Doc.ProofText;
  // No on the prompt leads to an Open dialog, not a Save one. Cancelling it leaves the changed
  // proof, its name and the changed flag, with no message.
  Answer('N');
  host.fileAnswers.push_back("");
  optOpen_Click(S);
  ASSERT_EQ(host.fileDialogs.size(), 1u);
  EXPECT_FALSE(host.fileDialogs[0].save);
  EXPECT_EQ(S.Ui.ProofFileName, Path("two.proof"));
  EXPECT_EQ(S.Doc.ProofText, before);
  EXPECT_TRUE(S.Ui.ProofChanged);
  EXPECT_EQ(status.Text(), "");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(MainCommandsTest, OpenWithChangesLetsThePromptSaveAndOpen) {
  Load(SampleProof());
  S.Ui.ProofFileName = Path("sample.proof");
  ASSERT_TRUE(SaveProof(S));

  Changed(TwoLines());
  // The .txt name is saved as two.proof, as the check below shows.
  S.Ui.ProofFileName = Path("two.txt");
  Answer('Y');
  host.fileAnswers.push_back(Path("sample.proof"));
  // A rule in progress must be reset when a file is opened.
  S.Doc.RuleMode = kRuleSplit;
  optOpen_Click(S);
  EXPECT_TRUE(std::filesystem::exists(dir / "two.proof")) << "Yes saves first";
  EXPECT_EQ(S.Doc.StmtCount, 8);
  EXPECT_EQ(S.Doc.RuleMode, 0);
  EXPECT_EQ(view.SelStart(), 0);

  // A recent file with unsaved changes opens after No, without a dialog.
  ASSERT_TRUE(host.ControlVisible("optFile1"));
  // Both saved files are now in the recent list, the file opened last first.
  ASSERT_EQ(host.ControlCaption("optFile1"), Path("sample.proof"));
  ASSERT_EQ(host.ControlCaption("optFile2"), Path("two.proof"));
  Changed(TwoLines());
  Answer('N');
  const size_t dialogs = host.fileDialogs.size();
  // Recent item 2 opens after No without a dialog, leaves OpenFromRecent false and moves two.proof
  // to the top of the list.
  optFile_Click(S, 2);
  EXPECT_EQ(host.fileDialogs.size(), dialogs);
  EXPECT_EQ(S.Ui.ProofFileName, Path("two.proof"));
  EXPECT_EQ(S.Doc.StmtCount, 2);
  EXPECT_FALSE(SaveChangesOf(S).OpenFromRecent);
  EXPECT_EQ(host.ControlCaption("optFile1"), Path("two.proof"));
}

TEST_F(MainCommandsTest, SaveAsProposesTheDialogNameWithTheProofExtension) {
  Load(TwoLines());
  // Sets the last dialog name, cancels the dialog and returns the name the dialog was offered.
  auto proposal = [&](const std::string& last) {
    MainWindowOf(S).DialogFileName = last;
    host.fileAnswers.push_back("");  // cancel: quiet
    optSaveAs_Click(S);
    return host.fileDialogs.back().request.fileName;
  };
  // The last name's extension is replaced with .proof, and a dot inside a folder name is not taken
  // for the extension.
  EXPECT_EQ(proposal("/home/ann.lee/proofs/first.txt"), "/home/ann.lee/proofs/first.proof");
  // With no last name the dialog is offered none. Cancelling shows no message and leaves the proof
  // untitled.
  EXPECT_EQ(proposal(""), "");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(S.Ui.ProofFileName, "");
}

}  // namespace
}  // namespace qv
