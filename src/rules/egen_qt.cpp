// The Generalize window on Qt, wired to its logic.
#include "rules/egen_qt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/latin1.h"
#include "platform/qt/qtrichbox.h"

namespace qv {
namespace {

// With autoDefault off, focus never makes a button the default; Enter is dropped in keyPressEvent
// instead.
QPushButton* Button(QWidget* parent, const char* caption, const char* name) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}
}  // namespace

// The Generalize object holds the window's behaviour and state. Each handler copies what it reads
// from the widgets into it, calls one of its events, and then Refresh copies the resulting state
// back onto the widgets.
GeneralizeDialog::GeneralizeDialog(AppState& state, QWidget* parent) : QDialog(parent), S(state) {
  setObjectName(QString::fromLatin1(kGeneralizeForm));
  setWindowTitle(QStringLiteral("Generalization"));
  setModal(true);
  setSizeGripEnabled(true);

  // Created before logic_, which keeps a reference to this box.
  rtb_ = new QtRichBox(this);
  rtb_->setObjectName("RTB");
  // The statement is changed only by clicks on its occurrences.
  rtb_->SetViewOnly(true);
  logic_ = std::make_unique<Generalize>(S, *rtb_);
  // The logic closes the window through this callback, and done(0) ends the exec() in Run.
  logic_->OnHide = [this] { done(0); };

  boundVarLabel_ = new QLabel(QStringLiteral("Bound Variable:"), this);
  boundVarLabel_->setObjectName("BoundVarLabel");
  boundVar_ = new QLineEdit(this);
  boundVar_->setObjectName("BoundVarTextBox");
  statementLabel_ = new QLabel(QStringLiteral("Statement  Text:"), this);
  statementLabel_->setObjectName("StatementTextLabel");
  // A screen reader names each box by the label beside it.
  boundVarLabel_->setBuddy(boundVar_);
  statementLabel_->setBuddy(rtb_);
  status_ = new QLabel(this);
  status_->setObjectName("StatusLine");
  status_->setWordWrap(true);
  selectAll_ = Button(this, "Select All", "cmdSelectAll");
  reset_ = Button(this, "Reset", "cmdReset");
  continue_ = Button(this, "Continue...", "cmdContinue");
  cancel_ = Button(this, "Cancel", "cmdCancel");

  auto* top = new QHBoxLayout;
  top->addWidget(boundVarLabel_);
  top->addWidget(boundVar_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(selectAll_);
  buttons->addWidget(reset_);
  buttons->addStretch();
  buttons->addWidget(continue_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(statementLabel_);
  layout->addWidget(rtb_, 1);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  resize(640, 300);

  // Refresh sets this box's text with the flag raised, so that programmatic change is not fed back
  // to the logic as if it were typed.
  connect(boundVar_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (SkipBoundVarChange) return;
    logic_->BoundVarText = FromLatin1(text);
    logic_->BoundVarTextBox_Change();
    Refresh();
  });
  // The logic reads BoundVarText during the click, so the current text is copied in first.
  connect(rtb_, &QtRichBox::clicked, this, [this] {
    logic_->BoundVarText = FromLatin1(boundVar_->text());
    logic_->RTB_Click();
    Refresh();
  });
  connect(selectAll_, &QPushButton::clicked, this, [this] {
    logic_->BoundVarText = FromLatin1(boundVar_->text());
    logic_->cmdSelectAll_Click();
    Refresh();
  });
  connect(reset_, &QPushButton::clicked, this, [this] {
    logic_->cmdReset_Click();
    Refresh();
  });
  // Continue may close the window through OnHide, and then the hidden window is not refreshed.
  connect(continue_, &QPushButton::clicked, this, [this] {
    logic_->cmdContinue_Click();
    if (isVisible()) Refresh();
  });
  // Cancel does not close the window here; the logic decides, through OnHide.
  connect(cancel_, &QPushButton::clicked, this, [this] { logic_->cmdCancel_Click(); });
}

GeneralizeDialog::~GeneralizeDialog() = default;

// Text is written back only when it differs, so typing keeps its caret. FocusOn is reset to None
// after it is applied, so each request moves focus once.
void GeneralizeDialog::Refresh() {
  const Generalize& g = *logic_;
  if (FromLatin1(boundVar_->text()) != g.BoundVarText) {
    SkipBoundVarChange = true;
    boundVar_->setText(Latin1(g.BoundVarText));
    SkipBoundVarChange = false;
  }
  boundVar_->setEnabled(g.BoundVarTextBoxEnabled);
  boundVarLabel_->setEnabled(g.BoundVarLabelEnabled);
  statementLabel_->setEnabled(g.StatementTextLabelEnabled);
  selectAll_->setEnabled(g.SelectAllEnabled);
  reset_->setEnabled(g.ResetEnabled);
  continue_->setEnabled(g.ContinueEnabled);
  status_->setText(Latin1(g.StatusLine));
  rtb_->Flush();
  switch (g.FocusOn) {
    case Generalize::Focus::BoundVarBox: boundVar_->setFocus(); break;
    case Generalize::Focus::Statement: rtb_->setFocus(); break;
    case Generalize::Focus::None: break;
  }
  logic_->FocusOn = Generalize::Focus::None;
}

// Form_Activate runs before the first Refresh so the widgets show its state, and exec() blocks
// until OnHide calls done.
void GeneralizeDialog::Run() {
  setWindowTitle(Latin1(EGenOf(S).GeneralizeCaption));
  QFont f = boundVar_->font();
  f.setPointSize(S.Ui.FontSize);
  boundVar_->setFont(f);
  logic_->Form_Activate();
  Refresh();
  exec();
}

// Esc goes to the logic as key code 27, which decides whether to close.
void GeneralizeDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    logic_->Form_KeyPress(27);
    return;
  }
  // Enter must not press a button by itself.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(e);
}

// Overridden so Esc does not close the window without the logic deciding.
void GeneralizeDialog::reject() {
  // Esc reaches here from child widgets too.
  logic_->Form_KeyPress(27);
}

// A frame close on a visible window asks the logic first; the window is then ended with done(0)
// whatever it decides.
void GeneralizeDialog::closeEvent(QCloseEvent* e) {
  if (isVisible()) logic_->Form_QueryUnload();
  e->accept();
  QDialog::done(0);
}

}  // namespace qv
