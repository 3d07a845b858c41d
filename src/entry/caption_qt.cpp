// The caption editor's window: a one-line rich-text box and the buttons
// Continue..., Clear and Cancel, wired to CaptionEditor.
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "entry/caption.h"
#include "platform/commands.h"
#include "platform/host.h"
#include "platform/qt/qtrichbox.h"

namespace qv {

namespace {

class CaptionDialog : public QDialog {
 public:
  // Built once and reused. The object name lets the host find it under the form's name.
  CaptionDialog(AppState& S, QWidget* parent) : QDialog(parent), S_(S) {
    setObjectName(QString::fromLatin1(kCaptionFormName));
    setWindowTitle(QString::fromLatin1(kCaptionWindowCaption));
    setModal(true);

    box_ = new QtRichBox(this);
    box_->setObjectName(QStringLiteral("RTB"));
    box_->setAccessibleName(QString::fromLatin1(kCaptionBoxName));
    // With no scroll bars and Tab leaving the box, the box behaves as a single line.
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box_->setTabChangesFocus(true);
    logic_ = std::make_unique<CaptionEditor>(S, *box_);
    // Every way out (Continue, Cancel, Esc, close box) goes through OnHide, which ends exec().
    logic_->OnHide = [this] { done(0); };
    // Every paste road goes through CaptionEditor::Paste, so the kMaxCaption check applies to each
    // one.
    box_->OnPaste = [this](ClipSource from) { logic_->Paste(from); };

    auto button = [this](const char* name, const char* caption) {
      auto* b = new QPushButton(QString::fromLatin1(caption), this);
      b->setObjectName(QString::fromLatin1(name));
      // No button becomes the default that Enter would press.
      b->setAutoDefault(false);
      return b;
    };
    QPushButton* cont = button("Continue", "Continue...");
    QPushButton* clear = button("Clear", "Clear");
    QPushButton* cancel = button("Cancel", "Cancel");
    connect(cont, &QPushButton::clicked, this, [this] { logic_->Continue(); });
    connect(clear, &QPushButton::clicked, this, [this] { logic_->Clear(); });
    connect(cancel, &QPushButton::clicked, this, [this] { logic_->Cancel(); });
    connect(box_, &QtRichBox::keyPressed, this, [this](int key, int mods, const QString&) {
      const auto m = Qt::KeyboardModifiers(mods);
      // Only R and the two Enter keys map to codes DiscardKey knows. Any other key gets 0, which
      // DiscardKey never discards.
      int code = 0;
      if (key == Qt::Key_R) code = 'R';
      else if (key == Qt::Key_Return || key == Qt::Key_Enter) code = CaptionEditor::kKeyEnter;
      if (CaptionEditor::DiscardKey(code, m & Qt::ControlModifier, m & Qt::ShiftModifier, m & Qt::AltModifier))
        box_->SuppressKey();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cont);
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_);
    layout->addLayout(buttons);
    setMinimumWidth(520);
  }

  // This runs on every show, so the caption and the height follow a FontSize changed since the
  // last time. The 16 pixels leave room for the frame around one line.
  void RunModal() {
    logic_->Activate();
    // One line of the caption in the proof's text size.
    QFont f = box_->font();
    f.setPointSize(S_.Ui.FontSize);
    box_->setFixedHeight(QFontMetrics(f).height() + 16);
    box_->Flush();
    box_->setFocus();
    exec();
  }

 protected:
  // Esc and the close box leave the caption as it was.
  void reject() override { logic_->Cancel(); }
  // Accepting and then cancelling makes the close box behave like Cancel.
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    logic_->Cancel();
  }

 private:
  AppState& S_;
  QtRichBox* box_ = nullptr;
  std::unique_ptr<CaptionEditor> logic_;
};

}  // namespace

// The command is registered even without a host. optCaption_Click then beeps and shows the failure
// message.
void InstallCaptionForm(AppState& S, CommandRegistry& commands, QWidget* owner) {
  AppState* s = &S;
  commands.Add("optCaption", [s] { optCaption_Click(*s); });
  if (!S.host) return;
  // A QPointer becomes null if the owner is destroyed, so the dialog is then created without a
  // parent.
  QPointer<QWidget> parent(owner);
  // Created on first use and only hidden afterwards.
  auto dialog = std::make_shared<QPointer<CaptionDialog>>();
  // The shared slot is the same one for every call of the registered lambda. A destroyed dialog
  // leaves it null, and the next call builds a new one.
  S.host->RegisterForm(kCaptionFormName, [s, parent, dialog] {
    if (!*dialog) *dialog = new CaptionDialog(*s, parent);
    (*dialog)->RunModal();
  });
}

}  // namespace qv
