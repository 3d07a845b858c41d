// Each page of the manual replayed: its example proofs built through the
// commands and clicks the page describes, its quoted messages provoked.
#include "manual/manual_fixture.h"

#include <fstream>

#include "document/document.h"
#include "axioms/induction.h"
#include "axioms/subset.h"
#include "entry/caption.h"
#include "entry/comment.h"
#include "files/files.h"
#include "mainwindow/dispatch.h"
#include "mainwindow/find.h"

namespace qv {
namespace {

using Manual = ManualTest;

TEST_F(Manual, TutorialOneBuildsAndSavesItsProof) {
  Page("tutorial1.html");
  // The StartUp form gets a handler that does nothing, so Form_Load meets it without any input
  // from the test.
  host.OnModal("StartUp", [] {});
  // As the window is built: Undo disabled.
  host.SetControlEnabled("optUndo", false);
  host.SetControlEnabled("cmdUndo", false);
  Form_Load(S, W, {"quorvane"});
  Form_Activate(S, W);
  Says("t1-start");

  // WillType queues what the entry window will receive, so it comes before the Run that opens that
  // window.
  WillType({"P(x) & Q(x)"});
  Run("cmdPremise");
  Is("t1-entry-caption", entryCaption);
  Shows("t1-premise");
  // The first line of a new proof cannot be undone; the Split can.
  EXPECT_FALSE(host.ControlEnabled("optUndo"));
  EXPECT_FALSE(host.ControlEnabled("cmdUndo"));
  Run("cmdSplit");
  Says("t1-split-prompt");
  Click(1);
  Shows("t1-split");
  EXPECT_TRUE(host.ControlEnabled("cmdUndo"));
  Run("cmdJoin");
  Says("t1-join-prompt");
  Click(3);
  Says("t1-join-prompt2");
  Click(2);
  Shows("t1-join");
  // The Conclusion's box is answered with "a" before it opens, and BoxCaption then compares that
  // box's caption with the page.
  WillAnswer({"a"});
  Run("cmdConclusion");
  BoxCaption("t1-conc-caption");
  Shows("t1-conclusion");
  // Hidden, line 5 stands at the top, its "Conclusion" in the view's second
  // row; a click there shows the lines again.
  ClickOn(5, "Conclusion", 1, true);
  Shows("t1-hidden");
  const std::string& shown = view.Text();
  const size_t secondRow = shown.find('\n') + 1;
  // The first "Conclusion" equals the first found from the second row's start, so none stands in
  // the first row. The next check puts it before the second row's line break, so it lies in the
  // second row.
  EXPECT_EQ(shown.find("Conclusion"), shown.find("Conclusion", secondRow));
  EXPECT_LT(shown.find("Conclusion"), shown.find('\n', secondRow));
  // The caret is put at the start of "Conclusion" with nothing selected, and RTB_Click then acts
  // as a click there.
  view.SetSelStart(static_cast<int32_t>(shown.find("Conclusion")));
  view.SetSelLength(0);
  RTB_Click(S);
  Shows("t1-conclusion");
  // With nothing left open, a further Conclusion draws the message the page quotes.
  Run("cmdConclusion");
  Says("t1-conc-none");

  // The save dialog's answer is queued before optSave asks for it: a file in the test's folder.
  host.fileAnswers.push_back((dir / "swap.proof").string());
  Run("optSave");
  std::string title = host.WindowTitle();
  // The folder part of the title is swapped for "/home/you" so the page's text matches wherever
  // the folder lies. For example "/tmp/q1/swap.proof" becomes "/home/you/swap.proof".
  title.replace(title.find(dir.string()), dir.string().size(), "/home/you");
  Is("t1-title", title);
}

// Proof sequences shared by the tutorial and proof-page tests, run on the same fixture.
class ManualProofs : public ManualTest {
 protected:
  // Line 7's ~EXIST(v):~F turned into ALL(v):F (lines 8 to 10), then the
  // open premise closed.
  void NegatedExistToAll() {
    Run("optQuantifierSwitch");
    ClickOn(7, "EXIST");
    Run("optDNegRemove");
    Click(8);
    Run("optDNegRemove");
    ClickOn(9, "~");
    Run("cmdConclusion");
  }

  // Tutorial 2's proof; with `compare` each step is compared with the page.
  void QuantifierProof(bool compare) {
    // Every step runs whether or not compare is set, so both calls build the same proof; only the
    // checks are skipped.
    auto shows = [&](const char* id) { if (compare) Shows(id); };
    Premise("ALL(a):[P(a) => Q(a)]");
    Premise("EXIST(a):P(a)");
    shows("t2-premises");
    WillAnswer({"k"});
    Run("cmdSpecify");
    if (compare) Says("t2-spec-prompt");
    Click(2);
    if (compare) BoxCaption("t2-espec-caption");
    shows("t2-espec");
    if (compare) {
      WillAnswer({"k"});
      Run("cmdSpecify");
      Click(2);
      BoxSays("t2-espec-used");
    }
    // The first typed variable, z, draws the refusal the page quotes, and k is typed next.
    WillType({"z", "k"});
    Run("cmdSpecify");
    Click(1);
    if (compare) Is("t2-uspec-caption", entryCaption);
    if (compare) EntrySays("t2-uspec-refused");
    shows("t2-uspec");
    Run("cmdDetach");
    Click(4);
    Click(3);
    shows("t2-detach");
    WillGeneralize("a");
    Run("cmdEGen");
    if (compare) Says("t2-egen-prompt");
    ClickOn(5, "k");
    shows("t2-egen");
    Run("cmdConclusion");
    Run("cmdConclusion");
    shows("t2-done");
  }
};

TEST_F(ManualProofs, TutorialTwoUsesTheQuantifierRules) {
  Page("tutorial2.html");
  QuantifierProof(true);

  // The worked examples: ALL reached through a contradiction.
  Fresh();
  Premise("ALL(x):[P(x) & Q(x)]");
  WillType({"k"});
  Run("cmdSpecify");
  Click(1);
  EntrySays("t2-all-refused");
  ASSERT_EQ(S.Doc.StmtCount, 1);
  Premise("~P(k)");
  WillType({"k"});
  Run("cmdSpecify");
  Click(1);
  Run("cmdSplit");
  Click(3);
  Run("cmdJoin");
  Click(4);
  Click(2);
  Shows("t2-all-contradiction");
  WillAnswer({"x"});
  Run("cmdConclusion");
  BoxCaption("t2-all-conc-caption");
  NegatedExistToAll();
  Shows("t2-all-done", 7);

  Fresh();
  Premise("EXIST(x):[ALL(y):[R(x,y)]]");
  WillAnswer({"k"});
  Run("cmdSpecify");
  Click(1);
  Premise("~EXIST(x):R(x,m)");
  WillType({"m"});
  Run("cmdSpecify");
  Click(2);
  // The witness chosen above the premise in red, the premise's m in green.
  const StmtRec& l4 = S.Doc.Stmts[4];
  const int32_t at = l4.StartStmt - l4.StartLine + l4.ViewerStartLine - 1;
  EXPECT_EQ(view.Text().substr(at, 6), "R(k,m)");
  EXPECT_EQ(view.FormatAt(at + 2).color, RgbOf(200, 0, 0));
  EXPECT_EQ(view.FormatAt(at + 4).color, RgbOf(0, 175, 0));
  WillGeneralize("x");
  Run("cmdEGen");
  ClickOn(4, "k");
  Run("cmdJoin");
  Click(5);
  Click(3);
  WillAnswer({"y"});
  Run("cmdConclusion");
  NegatedExistToAll();
  Shows("t2-swap");
}

TEST_F(ManualProofs, SubproofsInsertionDeletionViewsAndComments) {
  Page("proofs.html");
  QuantifierProof(false);
  // The Find window on Tutorial 2's proof.
  FindState find;
  FindForm form(S, find, dialogBox);
  form.Activate();
  // Searching with an empty box gives the page's message.
  form.Find();
  Is("find-empty", form.StatusLine);
  // Typing empties the message line.
  auto type = [&](const std::string& text) {
    form.KeyDown(false, false, false);
    dialogBox.SetText(text);
  };
  type("R(k)");
  form.Find();
  Is("find-none", form.StatusLine);
  type(Typed("find-typed"));
  form.Find();
  // A found text leaves the message line empty and selects the match in the view.
  EXPECT_EQ(form.StatusLine, "");
  EXPECT_EQ(view.SelText(), "Q(k)");
  EXPECT_EQ(view.SelStart(), S.Doc.Stmts[4].ViewerStartLine - 1 +
                                 static_cast<int32_t>(S.Doc.ProofText.find("Q(k)")) + 1 -
                                 S.Doc.Stmts[4].StartLine);
  // Searching only active lines gives the page's message, and the flag is reset before the next
  // search.
  find.ActiveOnly = true;
  form.Find();
  Is("find-inactive", form.StatusLine);
  find.ActiveOnly = false;
  ClickOn(7, "Conclusion", 1, true);
  Shows("sub-hidden");
  form.Find();
  Is("find-hidden", form.StatusLine);

  Fresh();
  Axiom("P");
  Axiom("P => R");
  Run("optDetachment");
  Click(2);
  Click(1);
  Shows("insert-before");
  Run("optInsert");
  Says("insert-prompt");
  Click(2);
  Is("insert-label", host.ControlCaption("InsertLineLabel"));
  Axiom("Q");
  Run("optInsert");
  Shows("insert-after");
  Shows("delete-before");
  WillConfirmDelete(true);
  Run("DeleteAllRef");
  Click(1);
  Is("delete-warning", WarningBoxOf(S).Text);
  Shows("delete-after");

  // Undo after the first line of a new proof is not offered.
  Fresh();
  Premise("P");
  EXPECT_FALSE(host.ControlEnabled("optUndo"));
  Premise("Q");
  ASSERT_TRUE(host.ControlEnabled("optUndo"));
  // Undoing Q leaves only the first line, so Undo is offered no more.
  Run("optUndo");
  Shows("undo-after");
  EXPECT_FALSE(host.ControlEnabled("optUndo"));
  WillConfirmDelete(true);
  Run("DelAllSubsequent");
  Click(1);
  EXPECT_EQ(S.Doc.StmtCount, 0);
  // The deletion's copy outlives the first line of the emptied proof.
  Premise("R");
  Run("optUndo");
  Shows("undo-emptied");

  Fresh();
  Axiom("P");
  Axiom("P => Q");
  Run("optDetachment");
  Click(2);
  Click(1);
  Axiom("Q => R");
  Run("optDetachment");
  Click(4);
  Click(3);
  Shows("view-before");
  // Hiding details is compared against the three-axiom, two-detachment proof just built.
  Run("optHideDetails");
  Shows("view-hidden");

  Fresh();
  // A queued comment is placed by the click on the view before the premise. The second comment is
  // queued before the Split's line click.
  WillComment("How to split an AND statement.");
  RTB_Click(S);
  Premise("P & Q");
  Run("optSplit");
  Click(1);
  WillComment("As Required: the left half");
  Click(2);
  Shows("comment-after");
  // The heading constants the program uses are compared with the page's text.
  Is("heading-prove", kHeadingProve);
  Is("heading-sufficient", kHeadingSufficient);
  Is("heading-required", kHeadingAsRequired);
  Is("heading-define", kHeadingDefine);
  // The caption editor's handler types the caption and continues, and the window title is then
  // compared with the page.
  host.OnModal(kCaptionFormName, [this] {
    CaptionEditor c(S, commentBox);
    c.Activate();
    commentBox.SetText("Splitting an AND");
    c.Continue();
  });
  optCaption_Click(S);
  Is("caption-title", host.WindowTitle());
}

TEST_F(Manual, EveryRuleExampleIsWhatTheRuleAdds) {
  Page("rules.html");
  // An empty queue leaves the entry window with nothing typed, so only its caption is compared.
  WillType({});
  Run("optPremise");
  Is("premise-caption", entryCaption);
  Axiom("ALL(a):[P(a) => Q(a)]");
  Shows("axiom-after");
  Run("optInsert");
  ClickNumber(1);
  Run("optPremise");
  Says("premise-axiom-below");
  Run("optInsert");

  Fresh();
  Premise("P");
  Premise("Q");
  Shows("join-before");
  Run("optJoin");
  Click(2);
  Click(1);
  Shows("join-after");
  Run("optSplit");
  Click(1);
  Says("split-refused");
  Fresh();
  Premise("ALL(a):P(a)");
  Premise("ALL(a):Q(a)");
  Shows("join-all-before");
  // The same Join of the two ALL lines is run once per answer: Yes, No and Cancel. The question is
  // compared each time, and the listing only after all three.
  for (MsgResult answer : {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}) {
    host.AnswerMessages({answer});
    Run("optJoin");
    Click(1);
    Click(2);
    MessageSays("join-question");
  }
  Shows("join-all-after");

  Fresh();
  Premise("~~P");
  Shows("remdneg-before");
  Run("optDNegRemove");
  Click(1);
  Shows("remdneg-after");

  Fresh();
  Premise("R");
  Premise("~R");
  Run("optJoin");
  Click(2);
  Click(1);
  Shows("conc-contra-before");
  Run("optConclusion");
  Shows("conc-contra-after");

  Fresh();
  Premise("P => Q");
  Shows("impliesand-before");
  Run("optImplies");
  Says("impliesand-prompt");
  ClickOn(1, "=>");
  Shows("impliesand-after");
  Run("optImliesOr");
  ClickOn(1, "=>");
  Shows("impliesor-after");
  Run("optContrapositive");
  ClickOn(1, "=>");
  Shows("contra-after");

  Fresh();
  Premise("P <=> Q");
  Shows("iffand-before");
  Run("optIff");
  ClickOn(1, "<=>");
  Shows("iffand-after");

  Fresh();
  Premise("~[P & Q]");
  Shows("demorgan-before");
  Run("optDeMorgan");
  ClickOn(1, "&");
  Shows("demorgan-after");

  Fresh();
  Premise("P => Q");
  Premise("P");
  Shows("detach-before");
  Run("optDetachment");
  Click(1);
  Says("detach-prompt2");
  Click(2);
  Shows("detach-after");

  Fresh();
  Premise("P | Q");
  Premise("[P => R] & [Q => R]");
  Shows("cases-before");
  Run("optCases");
  Click(1);
  Says("cases-prompt2");
  Click(2);
  Shows("cases-after");

  Fresh();
  Premise("P");
  WillType({"Q"});
  Run("optArbAntecedent");
  Click(1);
  Shows("arbante-after");
  Fresh();
  Premise("~P");
  WillType({"Q"});
  Run("optArbConsequent");
  Click(1);
  Shows("arbcons-after");
  Fresh();
  Premise("P");
  WillType({"Q"});
  Run("optArbOrRight");
  Click(1);
  Shows("arbor-after");
  Fresh();
  WillType({"P"});
  Run("optOrNot");
  Shows("ornot-after");

  Fresh();
  Premise("~ALL(a):P(a)");
  Shows("quant-before");
  Run("optQuantifierSwitch");
  ClickOn(1, "ALL");
  Shows("quant-after");

  Fresh();
  Premise("ALL(a):ALL(b):R(a,b)");
  Shows("rename-before");
  // The first rename answer, "b, b", draws the refusal the page quotes; "b, c" is then used.
  WillAnswer({"b, b", "b, c"});
  Run("optRename");
  Click(1);
  BoxSays("rename-refused");
  Shows("rename-after");
  Fresh();
  Premise("ALL(a):ALL(b):R(a,b)");
  Shows("reorder-before");
  WillAnswer({"ALL(b):ALL(a):"});
  Run("optReorder");
  Click(1);
  Shows("reorder-after");

  Fresh();
  Premise("P");
  Premise("Q");
  Run("optCopyStatement");
  Click(1);
  Shows("copy-after");

  Fresh();
  Premise("P(x)");
  WillType({"x"});
  Run("optReflexivity");
  Shows("reflex-after");
  Fresh();
  Premise("x=y");
  Run("optSymmetry");
  ClickOn(1, "=");
  Shows("sym-after");

  Fresh();
  Premise("x=y");
  Premise("P(x)");
  Shows("subst-before");
  WillSubstituteAll();
  Run("optSubstitution");
  ClickOn(1, "y");
  Says("subst-prompt2");
  Click(2);
  Shows("subst-after");
}

TEST_F(Manual, BindingBracketsAndEachSyntaxMessageAsTheEntryWindowSaysThem) {
  Page("expressions.html");
  Premise(Typed("bind-in"));
  Run("optSplit");
  Click(1);
  Shows("bind-split");
  Fresh();
  Premise(Typed("brackets-in"));
  Shows("brackets-shown");
  Fresh();
  // Every marked id on the page that starts with "err-" and ends with "-in" is typed as a premise.
  // Its expected message is the id without "-in": "err-x-in" expects "err-x".
  for (const auto& [id, text] : ReadManualPage("expressions.html").marked) {
    if (id.rfind("err-", 0) != 0 || id.compare(id.size() - 3, 3, "-in") != 0) continue;
    const std::string message = id.substr(0, id.size() - 3);
    // The message is cleared first, so each check sees only the message its own entry drew.
    entryMessage.clear();
    WillType({Typed(id)});
    Run("optPremise");
    EntrySays(message);
  }
  // No erroneous entry added a line to the proof.
  EXPECT_EQ(S.Doc.StmtCount, 0);
}

TEST_F(Manual, AxiomSetsDefinitionsSubsetAndInduction) {
  Page("axioms.html");
  Run("optNumberAxioms");
  Shows("number-axioms");
  Run("optSubtraction");
  Shows("def-subtraction", 8);
  Fresh();
  WillAnswer({"1"});
  Run("optPowerSet");
  BoxCaption("powerset-caption");
  Shows("powerset");
  Fresh();
  Run("optPairwiseUnion");
  Shows("union");

  Fresh();
  Premise("Set(x)");
  // The subset form's handler names the subset s, binds a and types P(a), then continues.
  host.OnModal(kSubsetForm, [this] {
    SubsetForm f(S, dialogBox);
    f.Activate();
    f.SubsetName = "s";
    f.BoundVars = "a";
    dialogBox.SetText("P(a)");
    f.Continue();
  });
  Run("optSubset");
  Says("subset-prompt");
  Click(1);
  Shows("subset-axiom");

  // The definitions and the Induction Shortcut without the number axioms.
  Fresh();
  // With an empty proof, both the subtraction definition and the Induction Shortcut are refused.
  Run("optSubtraction");
  Says("def-refused");
  optAdd_Click(S);
  Says("induction-refused");
  Premise("Set(n) & 1@n");
  Run("optSubtraction");
  Says("def-introduced");
  optAdd_Click(S);
  Says("induction-no-axioms");
  // n from a discharged premise, 1 from an open one.
  Fresh();
  Premise("P(1)");
  Premise("Set(n) & 1@n");
  WillAnswer({"n"});
  Run("optConclusion");
  // The Conclusion has discharged the Set premise, and its three lines are asserted before the
  // shortcut is tried.
  ASSERT_EQ(S.Doc.StmtCount, 3);
  optAdd_Click(S);
  Says("induction-no-axioms");

  // Under the number axioms a premise naming n and 1 takes definitions; in
  // insert mode below the first two axioms the shortcut is refused.
  Fresh();
  Run("optNumberAxioms");
  Premise("Set(n) & 1@n");
  Run("optMultiplicationProperties");
  EXPECT_EQ(S.Doc.StmtCount, 9);
  Run("optInsert");
  Click(3);
  optAdd_Click(S);
  Says("induction-no-axioms");

  Fresh();
  Run("optNumberAxioms");
  // The induction form's handler binds a and types a+1>a before continuing.
  host.OnModal(kInductionForm, [this] {
    InductionForm f(S, dialogBox);
    f.Activate();
    f.BoundVarTextBox = "a";
    dialogBox.SetText("a+1>a");
    f.Continue();
  });
  optAdd_Click(S);
  Shows("induction-line", 8);
}

TEST_F(Manual, FileAndPrintMessages) {
  Page("files.html");
  // Each tip, numbered from 1 to kTipCount, is compared with the page.
  for (int i = 1; i <= kTipCount; ++i) Is("tip-" + std::to_string(i), kTips[i]);
  Run("optPrint");
  Says("print-empty");
  const std::filesystem::path junk = dir / "notes.proof";
  // A file whose text is not a proof is offered to Open, which draws the refusal the page quotes.
  std::ofstream(junk) << "not a proof";
  host.fileAnswers.push_back(junk.string());
  Run("optOpen");
  Says("open-refused");
  Premise("P");
  // Saving into a folder that does not exist draws the failure message.
  host.fileAnswers.push_back((dir / "no such folder" / "p.proof").string());
  Run("optSaveAs");
  MessageSays("save-failed");
}

}  // namespace
}  // namespace qv
