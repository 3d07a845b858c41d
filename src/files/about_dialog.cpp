// The About window.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/dialogs.h"
#include "files/files.h"

namespace qv {

AboutDialog::AboutDialog(AppState& S, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Quorvane"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  // Each label is made a child of the dialog with word wrap on and is added to the vertical layout
  // in call order. It is returned so the title can be restyled.
  auto add = [&](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setWordWrap(true);
    layout->addWidget(l);
    return l;
  };
  QLabel* title = add("Label1", QStringLiteral("Quorvane 2.0"));
  QFont f = title->font();
  // The title is 6 points larger than the inherited font and bold, so a 9-point font gives 15.
  f.setPointSize(f.pointSize() + 6);
  f.setBold(true);
  title->setFont(f);
  add("Label2", QStringLiteral("Quorvane natural deduction proof system, version 2.02"));
  add("Label3", QString::fromUtf8(kTermsOfUse));
  add("Label4", QStringLiteral("Copyright \u00A9 the Quorvane developers"));
  add("Label5", QStringLiteral("Released ") + QString::fromLatin1(kReleaseDate));
  add("Label7", QStringLiteral("For latest release or enquiries..."));
  online_ = new QPushButton(QStringLiteral("Go to Quorvane Online"), this);
  online_->setObjectName("Command2");
  // The button does not become the default button when it has focus.
  online_->setAutoDefault(false);
  layout->addWidget(online_);
  // S is captured by reference, so the AppState must outlive the dialog.
  connect(online_, &QPushButton::clicked, this, [&S] { OpenQuorvaneOnline(S); });
  setMinimumWidth(380);
}

void AboutDialog::keyPressEvent(QKeyEvent* e) {
  // Esc closes; every other key does nothing.
  if (e->key() == Qt::Key_Escape) reject();
  // Every key is marked handled, so none passes on to the parent widget. QDialog's own key
  // handling is never called, so Enter does not close the dialog.
  e->accept();
}

}  // namespace qv
