/*
 * Checks the Qt host layer against plain Qt objects. It covers dialog filter strings turned into
 * Qt name filters, controls looked up by object name under the main window only, and modal forms
 * run from a registry of names. It also covers the clipboard carrying plain and rich text side by
 * side, and a rich-text snapshot printed to PDF on as many pages as the text needs. Each test
 * builds its own window, host or rich box, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTemporaryDir>
#include <QFile>
#include <QFontMetricsF>
#include <cmath>

#include "platform/memrichbox.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qtrichbox.h"

namespace qv {
namespace {

// A filter is description|pattern pairs; each pair becomes "description (patterns)", pairs are
// joined by ";;", and patterns split by ";" are joined by blanks. For example "Text|*.txt;*.text"
// gives "Text (*.txt *.text)". A description with no pattern gets "(*)", and an empty filter stays
// empty.
TEST(QtHost, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(ToQtFilter("Proofs (*.proof)|*.proof"), "Proofs (*.proof)");
  EXPECT_EQ(ToQtFilter("HTML|*.html|All files|*.*"), "HTML (*.html);;All files (*.*)");
  EXPECT_EQ(ToQtFilter("Text|*.txt;*.text"), "Text (*.txt *.text)");
  EXPECT_EQ(ToQtFilter("Lonely"), "Lonely (*)");
  EXPECT_EQ(ToQtFilter(""), "");
}

TEST(QtHost, ControlsAreFoundByObjectName) {
  QMainWindow w;
  QMenu* edit = w.menuBar()->addMenu("&Edit");
  edit->setObjectName("mnuEdit");
  QAction* undo = edit->addAction("&Undo");
  undo->setObjectName("optUndo");
  QAction* rich = edit->addAction("Rich Text Mode");
  rich->setObjectName("optRichTextMode");
  auto* label = new QLabel(&w);
  label->setObjectName("InsertLineLabel");
  w.setCentralWidget(label);
  // A dialog of the main window with a control of the same name is not the main window's.
  auto* dialog = new QDialog(&w);
  auto* other = new QLabel(dialog);
  other->setObjectName("optUndo");

  // The host is given the main window, and the lookups below go through it by object name.
  QtHost h(&w);
  h.SetControlEnabled("optUndo", false);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(h.ControlEnabled("optUndo"));
  EXPECT_TRUE(other->isEnabled());
  h.SetControlChecked("optRichTextMode", true);
  EXPECT_TRUE(rich->isChecked());
  EXPECT_TRUE(h.ControlChecked("optRichTextMode"));
  h.SetControlCaption("InsertLineLabel", "Insert before 3");
  EXPECT_EQ(label->text(), "Insert before 3");
  // An action's caption comes back as the action's text, the & of its shortcut letter included.
  EXPECT_EQ(h.ControlCaption("optUndo"), "&Undo");
  // A menu is hidden through its menu action, and ControlVisible reads that action back.
  h.SetControlVisible("mnuEdit", false);
  EXPECT_FALSE(edit->menuAction()->isVisible());
  EXPECT_FALSE(h.ControlVisible("mnuEdit"));
  // Unknown names are ignored.
  h.SetControlEnabled("optNothing", false);
  EXPECT_FALSE(h.ControlChecked("optNothing"));
  EXPECT_EQ(h.ControlCaption("optNothing"), "");

  // A caption that is a path comes back byte for byte, whatever its encoding.
  const std::string utf8Path = "/home/u/\xD0\xBF\xD1\x80\xD1\x83\xC3\xA9.proof";
  const std::string latin1Path = "/home/u/caf\xE9.proof";
  // As the expected QStrings show, the first path's bytes are shown as UTF-8 and the second's as
  // Latin-1; both read back as the bytes that were set.
  h.SetControlCaption("optUndo", utf8Path);
  EXPECT_EQ(undo->text(), QString::fromUtf8(utf8Path.c_str()));
  EXPECT_EQ(h.ControlCaption("optUndo"), utf8Path);
  h.SetControlCaption("optUndo", latin1Path);
  EXPECT_EQ(undo->text(), QString::fromLatin1(latin1Path.c_str()));
  EXPECT_EQ(h.ControlCaption("optUndo"), latin1Path);

  // The title's leading and doubled blanks are kept as given.
  h.SetWindowTitle(" Quorvane 2.0  -  (Untitled)");
  EXPECT_EQ(w.windowTitle(), " Quorvane 2.0  -  (Untitled)");
  EXPECT_EQ(h.WindowTitle(), " Quorvane 2.0  -  (Untitled)");
}

// ShowModal runs a form's handler only when its name was registered, and returns false for an
// unknown name without running anything.
TEST(QtHost, FormsRunWhenRegistered) {
  QtHost h;
  int runs = 0;
  h.RegisterForm("Comment", [&] { ++runs; });
  EXPECT_TRUE(h.ShowModal("Comment"));
  EXPECT_FALSE(h.ShowModal("Nothing"));
  EXPECT_EQ(runs, 1);
}

// The "e" at position 2 is given the symbol font, and then all five characters are selected, so
// the rich text copied carries that font run.
TEST(QtHost, ClipboardCarriesPlainAndRichText) {
  QtHost h;
  MemRichBox b;
  b.SetText("a e b");
  b.SetSelStart(2);
  b.SetSelLength(1);
  b.SetSelFontName(kSymbolFont);
  b.SetSelStart(0);
  b.SetSelLength(5);
  h.SetClipboard("a @ b\xE9", b.SelRichText());
  EXPECT_EQ(h.ClipboardText(), "a @ b\xE9");
  MemRichBox c;
  // Pasting the rich text into a second box brings back the same text, with the symbol font still
  // on position 2.
  c.SetSelRichText(h.ClipboardRich());
  EXPECT_EQ(c.Text(), "a e b");
  c.SetSelStart(2);
  c.SetSelLength(1);
  EXPECT_EQ(c.SelFontName(), kSymbolFont);
  // An empty rich part leaves only plain text on the clipboard, and ClipboardRich then reads
  // empty.
  h.SetClipboard("plain only", "");
  EXPECT_EQ(h.ClipboardRich(), "");
}

// Every page the text needs is printed, however long the text: a page of
// proof lines, megabytes of one run (each line as wide as the page) and of
// short lines (one line each) in the fixed font at 10 points.
TEST(QtHost, SnapshotPrintsOnPages) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string proof, lines;
  // The first text is 150 numbered proof lines, each followed by a blank line. The second is one
  // unbroken run. The third is short numbered lines added until the text reaches 2.5 million
  // bytes.
  for (int i = 1; i <= 150; ++i) proof += std::to_string(i) + "  a @ b\r\n\r\n";
  for (int i = 1; lines.size() < 2500000; ++i) lines += std::to_string(i) + "\r\n";
  for (const std::string& text : {proof, std::string(2500000, 'x'), lines}) {
    MemRichBox b;
    b.SetDefaultFont(kFixedFont, 10);
    b.SetText(text);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString file = dir.filePath("proof.pdf");
    printer.setOutputFileName(file);
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    const QFontMetricsF font(QFont(QtRichBox::DisplayFamily(kFixedFont), 10), &printer);
    // Characters per printed row: the page width divided by the fixed font's advance for "x",
    // rounded down.
    const double perLine = std::floor(page.width() / font.horizontalAdvance('x'));
    double shownLines = 0;
    // Each CRLF-separated line takes ceil(length / perLine) rows, and at least one row when empty.
    // With perLine 80, a 170-character line takes 3 rows. Because the loop runs while from <=
    // size, the empty tail after a final CRLF also counts one row.
    for (size_t from = 0, end = 0; from <= text.size(); from = end + 2) {
      end = std::min(text.find("\r\n", from), text.size());
      shownLines += std::max(1.0, std::ceil((end - from) / perLine));
    }
    // Pages are the rows divided by the rows that fit on a page (page height over font height,
    // rounded down), rounded up.
    const double pages = std::ceil(shownLines / std::floor(page.height() / font.height()));
    EXPECT_TRUE(PrintSnapshot(b.RichText(), &printer));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Each page object in the PDF is counted by its "/Type /Page" entry. The allowed drift is
    // pages/500 + 1, so ±3 pages for 1000.
    EXPECT_NEAR(bytes.count("/Type /Page\n"), pages, pages / 500 + 1) << text.size();
  }
}

}  // namespace
}  // namespace qv
