// The Host on Qt: dialogs, clipboard, printing and the main window's controls.
#include "platform/qt/qthost.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/qt/helpwindow.h"
#include "platform/qt/latin1.h"
#include "platform/qt/qtrichbox.h"
#include "platform/richdoc.h"

namespace qv {

namespace {

// Paths are handed to the program in the file system's own encoding.
std::string PathOut(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathIn(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// The style with each standard icon made once. Qt's styles make a new icon
// at every call, and a file dialog asks for a dozen (its buttons', every
// file type's), a message box for its own. An icon drawn at another size or
// greyed out leaves its pixmaps in Qt's process-wide pixmap cache under
// keys of that icon alone, and the cache never lets go of the key of an
// entry it drops: so every dialog opened added its icons' pixmaps until
// the cache held its 10 MB, and their keys for good. One icon for each
// makes the same keys every time, and they are found again.
class KeptIconsStyle : public QProxyStyle {
 public:
  explicit KeptIconsStyle(const QString& base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (option) return QProxyStyle::standardIcon(which, option, widget);
    auto it = icons_.find(which);
    if (it == icons_.end()) it = icons_.emplace(which, QProxyStyle::standardIcon(which, nullptr, widget)).first;
    return it->second;
  }

 private:
  mutable std::unordered_map<int, QIcon> icons_;
};

// A widget of the main window itself, not of a dialog parented to it.
bool BelongsTo(QObject* o, QWidget* main) {
  for (QObject* p = o->parent(); p; p = p->parent()) {
    if (p == main) return true;
    auto* w = qobject_cast<QWidget*>(p);
    if (w && w->isWindow() && !qobject_cast<QMenu*>(w)) return false;
  }
  return false;
}

}  // namespace

QString ToQtFilter(const std::string& filter) {
  if (filter.empty()) return {};
  QStringList parts = Latin1(filter).split('|');
  QStringList out;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString("*");
    if (desc.isEmpty() && pattern.isEmpty()) continue;
    pattern.replace(';', ' ');
    pattern = pattern.simplified();
    if (pattern.isEmpty()) pattern = "*";
    if (desc.isEmpty()) desc = pattern;
    if (desc.endsWith("(" + pattern + ")"))
      out << desc;
    else
      out << desc + " (" + pattern + ")";
  }
  return out.join(";;");
}

QString ShownFileName(const std::string& FileName) {
  const QString name = PathIn(FileName);
  QString line;
  line.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (c == u'\r' && i + 1 < name.size() && name[i + 1] == u'\n') continue;  // one blank for CR LF
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    if (c == u'\r' || c == u'\n' || c == u'\t' || c == 0x2028 || c == 0x2029)
      line += u' ';
    else if (!bidi && name[i].category() != QChar::Other_Control)
      line += name[i];
  }
  return line;
}

QString ToDisplay(const std::string& text) {
  bool ascii = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  if (ascii) return Latin1(text);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString s = utf8(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  return utf8.hasError() ? Latin1(text) : s;
}

namespace {

// The file list's model as its header sees it, but for the blank picture
// the header shows beside "Name" (room for the icons below it): the file
// model makes a new one at every paint, and each went into Qt's pixmap cache
// under a key of its own, kept for good. This gives the first one every time.
class KeptHeaderPicture : public QIdentityProxyModel {
 public:
  explicit KeptHeaderPicture(QObject* parent) : QIdentityProxyModel(parent) {}

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    QVariant v = QIdentityProxyModel::headerData(section, orientation, role);
    if (role != Qt::DecorationRole || v.typeId() != QMetaType::QImage) return v;
    // Made once for the process and never deleted, so that it never goes
    // after the application.
    static const QIcon* kept = new QIcon(QPixmap::fromImage(v.value<QImage>()));
    return *kept;
  }
};

// Gives the headers of a file dialog's lists the picture kept above.
void KeepHeaderPicture(QFileDialog& dialog) {
  for (QTreeView* list : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = list->header();
    if (!header->model()) continue;
    auto* kept = new KeptHeaderPicture(header);
    kept->setSourceModel(header->model());
    header->setModel(kept);
  }
}

}  // namespace

void KeepStandardIcons() {
  QStyle* style = QApplication::style();
  if (dynamic_cast<KeptIconsStyle*>(style)) return;
  // The proxy makes its own copy of the style in use; the application
  // deletes the one it had.
  QApplication::setStyle(new KeptIconsStyle(style->name()));
}

void QtHost::Beep() { QApplication::beep(); }

MsgResult QtHost::MessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                             MsgIcon icon, int defaultButton) {
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::None: qicon = QMessageBox::NoIcon; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Critical: qicon = QMessageBox::Critical; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
  }
  QList<QMessageBox::StandardButton> list;
  switch (buttons) {
    case MsgButtons::Ok: list = {QMessageBox::Ok}; break;
    case MsgButtons::OkCancel: list = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case MsgButtons::YesNo: list = {QMessageBox::Yes, QMessageBox::No}; break;
    case MsgButtons::YesNoCancel: list = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
  }
  QMessageBox::StandardButtons set;
  for (auto b : list) set |= b;
  QMessageBox box(qicon, ToDisplay(title), ToDisplay(text), set, main_);
  int d = std::clamp(defaultButton, 1, static_cast<int>(list.size()));
  box.setDefaultButton(list[d - 1]);
  switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
  }
}

std::string QtHost::FileDialog(const FileDialogRequest& req, bool save) {
  QFileDialog dlg(main_, ToDisplay(req.title), PathIn(req.initialDir), ToQtFilter(req.filter));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save || !req.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && !req.promptOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  if (!req.defaultExt.empty()) dlg.setDefaultSuffix(Latin1(req.defaultExt));
  if (!req.fileName.empty()) dlg.selectFile(PathIn(req.fileName));
  KeepHeaderPicture(dlg);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return "";
  return PathOut(dlg.selectedFiles().first());
}

std::string QtHost::OpenFileDialog(const FileDialogRequest& req) { return FileDialog(req, false); }
std::string QtHost::SaveFileDialog(const FileDialogRequest& req) { return FileDialog(req, true); }

std::string QtHost::ChooseDirectory(const std::string& title, const std::string& initialDir) {
  // As QFileDialog::getExistingDirectory makes it, with the header kept.
  QFileDialog dlg(main_, ToDisplay(title), PathIn(initialDir));
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  KeepHeaderPicture(dlg);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return "";
  const QString dir = dlg.selectedFiles().first();
  return dir.isEmpty() ? "" : PathOut(dir);
}

void QtHost::SetClipboard(const std::string& plain, const std::string& rich) {
  auto* data = new QMimeData;
  data->setText(Latin1(plain));
  if (!rich.empty()) data->setData(kRichMimeType, QByteArray(rich.data(), static_cast<qsizetype>(rich.size())));
  QApplication::clipboard()->setMimeData(data);
}

// What a paste reads: the desktop's selection where it has one and it is
// asked for, else the clipboard.
static const QMimeData* PasteData(ClipSource from) {
  QClipboard* c = QApplication::clipboard();
  const bool selection = from == ClipSource::Selection && c->supportsSelection();
  return c->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard);
}

// The text a paste takes: the plain text offered, else (a program that
// offers only HTML) the HTML's text, else none.
static QString PasteText(const QMimeData* data) {
  if (!data) return {};
  if (data->hasText()) return data->text();
  return data->hasHtml() ? QTextDocumentFragment::fromHtml(data->html()).toPlainText() : QString();
}

std::string QtHost::ClipboardText(ClipSource from) { return FromLatin1(PasteText(PasteData(from))); }

namespace {

// Qt's one-line boxes paste plain text only. Where the clipboard (or the
// desktop's selection) offers HTML and no plain text, the HTML's text goes
// in through the box's own insert, under its length limit and validator, on
// each road Qt pastes by: the paste keys, the context menu and the middle
// button. Qt's own paste then finds no text and does nothing.
class LineEditHtmlPaste : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::MouseButtonRelease && t != QEvent::ContextMenu) return false;
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (!edit || edit->isReadOnly()) return false;
    QClipboard* c = QApplication::clipboard();
    if (t == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
      // Ctrl+Shift+Insert pastes the selection, as in Qt's boxes.
      auto* k = static_cast<QKeyEvent*>(e);
      const bool sel = c->supportsSelection() && k->key() == Qt::Key_Insert &&
                       k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
      Paste(edit, sel ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (t == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton &&
               c->supportsSelection()) {
      edit->deselect();  // as Qt's own paste by the middle button does next
      Paste(edit, QClipboard::Selection);
    } else if (t == QEvent::ContextMenu && !HtmlOnly(QClipboard::Clipboard).isEmpty()) {
      // Qt's menu, its Paste (left disabled for want of plain text) taking the HTML's text.
      QMenu* menu = edit->createStandardContextMenu();
      for (QAction* a : menu->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
          a->disconnect(edit);
          a->setEnabled(true);
          connect(a, &QAction::triggered, edit, [edit] { Paste(edit, QClipboard::Clipboard); });
        }
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
      return true;
    }
    return false;
  }

 private:
  static QString HtmlOnly(QClipboard::Mode mode) {
    const QMimeData* data = QApplication::clipboard()->mimeData(mode);
    return data && !data->hasText() ? PasteText(data) : QString();
  }

  // The paste its own step of the box's undo, as Qt's is: moving the cursor
  // marks a step's edge (nothing public does it otherwise), and it is moved
  // back, with the selection as it was.
  static void Separate(QLineEdit* edit) {
    if (edit->text().isEmpty()) return;
    const int at = edit->cursorPosition(), start = edit->selectionStart(), n = edit->selectionLength();
    edit->setCursorPosition(at > 0 ? at - 1 : 1);
    if (n > 0) edit->setSelection(at == start ? start + n : start, at == start ? -n : n);
    else edit->setCursorPosition(at);
  }

  static void Paste(QLineEdit* edit, QClipboard::Mode mode) {
    const QString text = HtmlOnly(mode);
    if (text.isEmpty()) return;
    Separate(edit);
    edit->insert(text);
    Separate(edit);
  }
};

}  // namespace

QtHost::QtHost(QWidget* mainWindow) : main_(mainWindow) {
  static QPointer<QObject> paste;  // goes with the application
  if (!paste) qApp->installEventFilter(paste = new LineEditHtmlPaste(qApp));
}

std::string QtHost::ClipboardRich(ClipSource from) {
  const QMimeData* data = PasteData(from);
  return data && data->hasFormat(kRichMimeType) ? data->data(kRichMimeType).toStdString() : "";
}

void QtHost::SetWaitCursor(bool on) {
  if (on == waitCursor_) return;
  waitCursor_ = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtHost::OpenUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(Latin1(url))); }

HelpWindow* QtHost::Help() const { return help_; }

bool QtHost::OpenHelp(const std::string& path) {
  QString p = PathIn(path);
  if (!QFileInfo(p).isFile()) return false;
  // One window for the manual, closed with the main window.
  if (!help_) help_ = new HelpWindow(main_);
  help_->ShowPage(p);
  return true;
}

QObject* QtHost::FindControl(const std::string& name) const {
  if (!main_ || name.empty()) return nullptr;
  QString n = Latin1(name);
  for (QAction* a : main_->findChildren<QAction*>(n))
    if (BelongsTo(a, main_)) return a;
  for (QMenu* m : main_->findChildren<QMenu*>(n))
    if (BelongsTo(m, main_)) return m->menuAction();
  for (QWidget* w : main_->findChildren<QWidget*>(n))
    if (BelongsTo(w, main_)) return w;
  return nullptr;
}

void QtHost::SetControlEnabled(const std::string& name, bool enabled) {
  QObject* o = FindControl(name);
  if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(enabled);
  else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(enabled);
}

void QtHost::SetControlVisible(const std::string& name, bool visible) {
  QObject* o = FindControl(name);
  if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(visible);
  else if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(visible);
}

void QtHost::SetControlChecked(const std::string& name, bool checked) {
  QObject* o = FindControl(name);
  if (auto* a = qobject_cast<QAction*>(o)) {
    a->setCheckable(true);
    a->setChecked(checked);
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setCheckable(true);
    b->setChecked(checked);
  }
}

std::string QtHost::Remembered(const std::string& key, const QString& shown) const {
  auto it = texts_.find(key);
  if (it != texts_.end() && it->second.second == shown) return it->second.first;
  bool latin1 = std::all_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() < 0x100; });
  return latin1 ? FromLatin1(shown) : shown.toUtf8().toStdString();
}

void QtHost::Remember(const std::string& key, const std::string& text, const QString& shown) {
  texts_[key] = {text, shown};
}

void QtHost::SetControlCaption(const std::string& name, const std::string& caption) {
  QObject* o = FindControl(name);
  QString text = ToDisplay(caption);
  if (o) Remember("control:" + name, caption, text);
  if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
  else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
}

bool QtHost::ControlEnabled(const std::string& name) const {
  QObject* o = FindControl(name);
  if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
  if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
  return false;
}

bool QtHost::ControlVisible(const std::string& name) const {
  QObject* o = FindControl(name);
  if (auto* a = qobject_cast<QAction*>(o)) return a->isVisible();
  if (auto* w = qobject_cast<QWidget*>(o)) return !w->isHidden();
  return false;
}

bool QtHost::ControlChecked(const std::string& name) const {
  QObject* o = FindControl(name);
  if (auto* a = qobject_cast<QAction*>(o)) return a->isChecked();
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->isChecked();
  return false;
}

std::string QtHost::ControlCaption(const std::string& name) const {
  QObject* o = FindControl(name);
  QString text;
  if (auto* a = qobject_cast<QAction*>(o)) text = a->text();
  else if (auto* l = qobject_cast<QLabel*>(o)) text = l->text();
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) text = b->text();
  else if (auto* e = qobject_cast<QLineEdit*>(o)) text = e->text();
  else if (auto* g = qobject_cast<QGroupBox*>(o)) text = g->title();
  else return "";
  return Remembered("control:" + name, text);
}

void QtHost::SetWindowTitle(const std::string& title) {
  if (!main_) return;
  QString shown = ToDisplay(title);
  main_->setWindowTitle(shown);
  Remember("title", title, shown);
}

void QtHost::SetFileWindowTitle(const std::string& Text, const std::string& FileName) {
  if (!main_) return;
  // A file name may hold any character but "/": it shows on one line in the
  // order its characters stand, as the caption before it.
  const QString shown = Latin1(Text) + ShownFileName(FileName);
  main_->setWindowTitle(shown);
  Remember("title", Text + FileName, shown);
}

void QtHost::SetFileItemCaption(const std::string& name, const std::string& FileName) {
  QObject* o = FindControl(name);
  QString text = ShownFileName(FileName);
  // In a menu "&" marks the access key; a file name shows it as it is.
  if (qobject_cast<QAction*>(o)) text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  if (o) Remember("control:" + name, FileName, text);
  if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
}

std::vector<std::string> QtHost::FormNames() const {
  std::vector<std::string> names;
  for (const auto& form : forms_) names.push_back(form.first);
  return names;
}

std::string QtHost::WindowTitle() const {
  return main_ ? Remembered("title", main_->windowTitle()) : "";
}

void QtHost::SetMainEnabled(bool enabled) {
  if (!main_) return;
  // Disabling a window takes the keyboard focus from the widget that holds
  // it, in the main window and in the windows it owns (the Find window stays
  // open while the proof changes): the focus goes back when it is enabled.
  if (!enabled && main_->isEnabled()) {
    focusBefore_.clear();
    QList<QWidget*> windows{main_};
    for (QWidget* w : main_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isWindow() && w->isVisible()) windows.append(w);
    for (QWidget* w : windows)
      if (QWidget* f = w->focusWidget()) focusBefore_.emplace_back(w, f);
  }
  main_->setEnabled(enabled);
  if (!enabled) return;
  for (const auto& [window, focus] : focusBefore_)
    if (window && focus && !window->focusWidget() && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
  focusBefore_.clear();
}

bool QtHost::ShowModal(const std::string& name) {
  auto it = forms_.find(name);
  if (it == forms_.end() || !it->second) return false;
  FormRunner run = it->second;  // a copy: a form may register others while it runs
  run();
  return true;
}

Host::PrintResult QtHost::PrintRichText(const std::string& rich, int leftTwips, int topTwips,
                                        int rightTwips, int bottomTwips, int32_t FileNameFrom) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageMargins(QMarginsF(leftTwips / 1440.0, topTwips / 1440.0, rightTwips / 1440.0,
                                   bottomTwips / 1440.0),
                         QPageLayout::Inch);
  QPrintDialog dialog(&printer, main_);
  if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
  return PrintSnapshot(rich, &printer, FileNameFrom) ? PrintResult::Printed : PrintResult::Failed;
}

namespace {

// Qt's layout of a document taller than some eight million pixels goes
// wrong (it prints blank pages, or never ends): the page is laid out in
// pieces of at most half that height.
constexpr qreal kTallestLayout = 1 << 22;

// The page text as the printer shows it: each character as the screen box
// shows it, one paragraph break ('\n') for each line break, the file name
// as the file system spells it; and the Qt formats of its runs, made by a
// screen box, so that the page looks as the box does.
class ShownPage {
 public:
  ShownPage(const std::string& rich, int32_t FileNameFrom);
  qsizetype Length() const { return text_.size(); }
  // A document of the shown characters [from, to); `starts` gets the
  // position of the first character of each of its blocks.
  std::unique_ptr<QTextDocument> Document(qsizetype from, qsizetype to, std::vector<qsizetype>* starts) const;
  // The height of a line in the page's tallest format, on `device`.
  qreal TallestLine(QPaintDevice* device) const;

 private:
  // The run that holds `pos` (the last for a position past the end).
  size_t RunAt(qsizetype pos) const;
  size_t FormatAt(qsizetype pos) const { return runs_.empty() ? 0 : runs_[RunAt(pos)].second; }

  QString text_;
  std::vector<std::pair<qsizetype, size_t>> runs_;  // where each run ends, its format
  std::vector<QTextCharFormat> chars_;              // one for each distinct format
  std::vector<QTextBlockFormat> blocks_;            // the paragraph format each one gives
  QTextOption option_;
  QFont font_;
};

ShownPage::ShownPage(const std::string& rich, int32_t FileNameFrom) {
  RichDoc doc;
  if (!DecodeRichDoc(rich, &doc)) {
    MemRichBox plain;  // what a box makes of text that is no snapshot
    plain.SetRichText(rich);
    doc = plain.Doc(0, plain.TextLength());
  }
  std::vector<CharFormat> distinct;
  auto formatOf = [&](const CharFormat& f) {
    const size_t i = static_cast<size_t>(std::find(distinct.begin(), distinct.end(), f) - distinct.begin());
    if (i == distinct.size()) distinct.push_back(f);
    return i;
  };
  const size_t name = FileNameFrom >= 0 && static_cast<size_t>(FileNameFrom) < doc.text.size()
                          ? static_cast<size_t>(FileNameFrom)
                          : doc.text.size();
  text_.reserve(static_cast<qsizetype>(name));
  size_t pos = 0;
  for (const RichRun& r : doc.runs) {
    const size_t f = formatOf(r.format);
    const size_t next = pos + static_cast<size_t>(r.length);
    for (size_t i = pos; i < std::min(next, name); ++i) {
      const char c = doc.text[i];
      if (c != '\r') text_ += c == '\n' ? QChar(u'\n') : QtRichBox::DisplayChar(c, r.format.font);
    }
    // The file name takes the format of its first character.
    if (name < next) text_ += ShownFileName(doc.text.substr(name));
    if (!runs_.empty() && runs_.back().second == f)
      runs_.back().first = text_.size();
    else
      runs_.emplace_back(text_.size(), f);
    if (name < next) break;
    pos = next;
  }
  if (distinct.empty()) distinct.emplace_back();

  // A box shows one paragraph in each format.
  RichDoc probe;
  for (const CharFormat& f : distinct) {
    probe.text += "x\r\n";
    probe.runs.push_back({3, f});
  }
  QtRichBox box;
  box.SetRichText(EncodeRichDoc(probe));
  box.Flush();
  QTextBlock b = box.document()->begin();
  for (size_t i = 0; i < distinct.size(); ++i, b = b.next()) {
    blocks_.push_back(b.blockFormat());
    chars_.push_back(b.begin().fragment().charFormat());
  }
  option_ = box.document()->defaultTextOption();
  font_ = box.document()->defaultFont();
}

size_t ShownPage::RunAt(qsizetype pos) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), pos,
                             [](qsizetype p, const std::pair<qsizetype, size_t>& r) { return p < r.first; });
  return std::min(static_cast<size_t>(it - runs_.begin()), runs_.size() - 1);
}

std::unique_ptr<QTextDocument> ShownPage::Document(qsizetype from, qsizetype to,
                                                   std::vector<qsizetype>* starts) const {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(font_);
  // Breaking a line only at a word costs the square of a long run's length
  // (as in the box): a piece holding one is broken anywhere.
  QTextOption option = option_;
  const QByteArray latin = text_.sliced(from, to - from).toLatin1();
  option.setWrapMode(QtRichBox::HasLongRun(std::string_view(latin.constData(), static_cast<size_t>(latin.size())))
                         ? QTextOption::WrapAnywhere
                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc->setDefaultTextOption(option);
  QTextCursor c(doc.get());
  c.setBlockFormat(blocks_[FormatAt(from)]);
  c.setBlockCharFormat(chars_[FormatAt(from)]);
  if (starts) starts->assign(1, from);
  const QChar* t = text_.constData();
  for (qsizetype i = from; i < to;) {
    const size_t r = RunAt(i);
    const size_t f = runs_[r].second;
    const qsizetype stop = std::min(runs_[r].first, to);
    const qsizetype at = std::find(t + i, t + stop, QChar(u'\n')) - t;
    if (at > i) c.insertText(QString(t + i, at - i), chars_[f]);
    i = at;
    if (at == stop) continue;
    ++i;
    c.insertBlock(blocks_[FormatAt(i)], chars_[f]);
    if (starts) starts->push_back(i);
  }
  return doc;
}

qreal ShownPage::TallestLine(QPaintDevice* device) const {
  qreal tallest = 1;
  for (const QTextCharFormat& f : chars_) tallest = std::max(tallest, QFontMetricsF(f.font(), device).height());
  return tallest;
}

// The first shown character on the page `page` (from 0) of a laid-out
// document whose blocks start at `starts`; -1 when no line starts there.
qsizetype FirstOnPage(const QTextDocument& doc, int page, const std::vector<qsizetype>& starts) {
  const qreal top = page * doc.pageSize().height();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    for (int i = 0; i < layout->lineCount(); ++i)
      if (layout->position().y() + layout->lineAt(i).y() >= top)
        return starts[static_cast<size_t>(b.blockNumber())] + layout->lineAt(i).textStart();
  }
  return -1;
}

}  // namespace

std::unique_ptr<QTextDocument> SnapshotDocument(const std::string& rich, int32_t FileNameFrom) {
  const ShownPage page(rich, FileNameFrom);
  return page.Document(0, page.Length(), nullptr);
}

bool PrintSnapshot(const std::string& rich, QPrinter* printer, int32_t FileNameFrom) {
  const ShownPage page(rich, FileNameFrom);
  const QSizeF pageSize = printer->pageRect(QPrinter::DevicePixel).size();
  // However long the text, the pieces stay short enough for Qt: no
  // character makes more than one line. Each piece is laid out for the
  // page, all its pages but the last are printed, and the next piece starts
  // with the first line of that last page, so the lines run on as in one
  // document.
  const qsizetype piece = std::max<qsizetype>(1024, static_cast<qsizetype>(kTallestLayout / page.TallestLine(printer)));
  QPainter painter;
  if (!painter.begin(printer)) return false;
  bool first = true;
  for (qsizetype from = 0, length = piece;;) {
    const qsizetype to = std::min(page.Length(), from + length);
    std::vector<qsizetype> starts;
    std::unique_ptr<QTextDocument> doc = page.Document(from, to, &starts);
    // No page size while the layout is made and set up: each change would
    // lay the first block out again, and a block can be the whole piece.
    doc->setPageSize(QSizeF(0, 0));
    doc->documentLayout()->setPaintDevice(printer);
    doc->setDocumentMargin(0);
    doc->setPageSize(pageSize);
    const int pages = doc->pageCount();
    const bool last = to == page.Length();
    if (!last && pages < 2) {
      length *= 2;  // a page holds more than the piece
      continue;
    }
    for (int p = 0; p < (last ? pages : pages - 1); ++p) {
      if (!first && !printer->newPage()) return false;
      first = false;
      const QRectF view(0, p * pageSize.height(), pageSize.width(), pageSize.height());
      painter.save();
      painter.translate(0, -view.top());
      painter.setClipRect(view);
      QAbstractTextDocumentLayout::PaintContext context;
      context.clip = view;
      context.palette.setColor(QPalette::Text, Qt::black);
      doc->documentLayout()->draw(&painter, context);
      painter.restore();
    }
    if (last) break;
    const qsizetype next = FirstOnPage(*doc, pages - 1, starts);
    // A line taller than a page: the text cannot be printed.
    if (next <= from) {
      printer->abort();
      return false;
    }
    from = next;
    length = piece;
  }
  painter.end();
  return printer->printerState() != QPrinter::Error;
}

void QtHost::ProcessEvents() {
  // Paints what has changed ("Please wait...", the disabled window) and
  // nothing else: no input, timer or queued call may run in the middle of
  // the change that asked for the paint.
  if (auto* status = qobject_cast<QtRichBox*>(FindControl("StatusLine"))) status->Flush();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace qv
