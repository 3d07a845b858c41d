// E Gen through the real main window offscreen: the command, a click on a
// variable, the generalize window's controls, and one Undo.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

#include "document/document.h"
#include "entry/forms_qt.h"
#include "mainwindow/mainwindow.h"
#include "support/app_ui_test.h"
#include "support/window_events.h"
#include "platform/host.h"
#include "platform/qt/qtrichbox.h"
#include "rules/egen_qt.h"

namespace qv {
namespace {

class EGenUi : public AppUiTest {
 protected:
  // Each test runs against the offscreen main window that AppUiTest sets up under the name
  // "egen-ui".
  EGenUi() : AppUiTest("egen-ui") {}
};

TEST_F(EGenUi, GeneraliseAClickedVariableThenUndo) {
  // The handler is registered before the command that shows the dialog, so it runs once that
  // dialog appears.
  WhenShown([](QWidget* w) {
    auto* d = qobject_cast<TestParserDialog*>(w);
    ASSERT_NE(d, nullptr);
    Type(d->Box(), "x<y");
    d->findChild<QPushButton*>("cmdContinue")->click();
  });
  // Entering the premise "x<y" through the parser dialog leaves one statement to generalise.
  Command("optPremise");
  ASSERT_EQ(S->Doc.StmtCount, 1);

  // The dialog's values are captured inside the handler and checked after the command returns.
  std::string caption, status, pasted;
  // Starts true, so the later EXPECT_FALSE passes only if the dialog really had Continue disabled.
  bool continueBefore = true;
  WhenShown([&](QWidget* w) {
    auto* d = qobject_cast<GeneralizeDialog*>(w);
    ASSERT_NE(d, nullptr);
    caption = d->windowTitle().toStdString();
    continueBefore = d->ContinueButton()->isEnabled();
    Type(d->BoundVarBox(), "a");
    status = d->Status()->text().toStdString();
    // A clipboard of HTML only pastes its text, by the keys and by the
    // context menu, each paste a step of its own in the box's undo.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<b>b</b>"));
    QApplication::clipboard()->setMimeData(html);
    ActivateWindowOf(d->BoundVarBox());
    // Sent through the window so the box's paste shortcut applies: only the HTML's text "b" goes
    // in, giving "ab".
    WindowKey(d->BoundVarBox(), Qt::Key_V, Qt::ControlModifier);
    pasted = d->BoundVarBox()->text().toStdString();
    // The context menu's Paste adds another "b", so pasted ends as "ab abb".
    WindowClick(d->BoundVarBox(), Qt::RightButton, QPoint(2, 2));
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      const QList<QAction*> items = menu->actions();
      const auto it =
          std::find_if(items.begin(), items.end(), [](QAction* a) { return a->text().startsWith("&Paste"); });
      if (it != items.end()) WindowClick(menu, Qt::LeftButton, menu->actionGeometry(*it).center());
    }
    pasted += " " + d->BoundVarBox()->text().toStdString();
    // Two undos take back both pastes, one step each, leaving "a".
    WindowKey(d->BoundVarBox(), Qt::Key_Z, Qt::ControlModifier);
    WindowKey(d->BoundVarBox(), Qt::Key_Z, Qt::ControlModifier);
    d->SelectAllButton()->click();
    EXPECT_FALSE(d->BoundVarBox()->isEnabled());
    d->ContinueButton()->click();
  });
  Command("optEGen");
  const StmtRec& s = S->Doc.Stmts[1];
  // Maps statement 1's formula start from proof text to view position, putting the caret on "x"
  // before the click.
  S->View->SetSelStart(s.StartStmt - s.StartLine + s.ViewerStartLine - 1);
  emit app->Window().View()->clicked();
  QApplication::processEvents();

  EXPECT_EQ(caption, " Existential Generalization:  Line 1, 'x'");
  EXPECT_FALSE(continueBefore);
  EXPECT_EQ(status, "Click on highlighted (blue) expression, or Select All");
  EXPECT_EQ(pasted, "ab abb");
  ASSERT_EQ(S->Doc.StmtCount, 2);
  // "x" is replaced by the bound variable "a" typed earlier.
  EXPECT_EQ(Formula(2), "EXIST(a):a<y");
  EXPECT_EQ(S->Doc.Stmts[2].Rule, kRuleEGen);
  EXPECT_EQ(S->Doc.RuleMode, 0);
  // One Undo removes the generalised line.
  Command("optUndo");
  EXPECT_EQ(S->Doc.StmtCount, 1);
}

}  // namespace
}  // namespace qv
