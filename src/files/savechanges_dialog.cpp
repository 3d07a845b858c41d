// The save-changes prompt on Qt.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/dialogs.h"
#include "files/files.h"
#include "platform/qt/qthost.h"

namespace qv {

SaveChangesDialog::SaveChangesDialog(AppState& state, QWidget* parent) : QDialog(parent), S(state) {
  setWindowTitle(QStringLiteral("Save changes to current proof?"));
  setModal(true);
  fileName_ = new QLabel(QStringLiteral("File Name"), this);
  fileName_->setObjectName("FileName");
  fileName_->setWordWrap(true);
  yes_ = new QPushButton(QStringLiteral("Yes"), this);
  yes_->setObjectName("cmdYes");
  no_ = new QPushButton(QStringLiteral("No"), this);
  no_->setObjectName("cmdNo");
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName("cmdCancel");
  yes_->setAutoDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(yes_);
  buttons->addWidget(no_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileName_);
  layout->addLayout(buttons);
  setMinimumWidth(360);

  // Yes and No both close the window with accept whatever happened. The outcome reaches the caller
  // through S.Ui.DialogCancelled, which SaveChangesYes sets when the Save dialog is cancelled or
  // the save fails.
  connect(yes_, &QPushButton::clicked, this, [this] {
    SaveChangesYes(S);
    accept();
  });
  connect(no_, &QPushButton::clicked, this, [this] {
    SaveChangesNo(S);
    accept();
  });
  // Cancel, and the Escape key, which also calls reject, both pass through the override below, so
  // every way out except Yes or No sets DialogCancelled.
  connect(cancel_, &QPushButton::clicked, this, &SaveChangesDialog::reject);
}

void SaveChangesDialog::Ask() {
  // The file name as the file system spells it, shown as everywhere.
  const std::string label = SaveChangesFileLabel(S);
  // An untitled proof shows the plain label; a named file goes through ShownFileName.
  fileName_->setText(S.Ui.ProofFileName.empty() ? QString::fromLatin1(label) : ShownFileName(label));
  yes_->setFocus();
  exec();
}

// DialogCancelled is set before the window closes, so it is in place when exec returns in Ask.
void SaveChangesDialog::reject() {
  SaveChangesCancel(S);
  QDialog::reject();
}

}  // namespace qv
