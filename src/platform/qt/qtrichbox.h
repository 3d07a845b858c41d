// The rich-text box on screen: a QTextEdit that shows a MemRichBox.
//
// The MemRichBox is the truth: every RichBox call is carried out on it and
// mirrored into the QTextDocument, and every read comes from it, so text,
// positions, formats and snapshots behave exactly as in the tests. What the
// user does in the widget (typing, moving the caret, selecting) is read back
// into it before the next call.
//
// The document holds one paragraph separator where the text has CR LF, so
// positions differ by the number of breaks before them; a caret between CR
// and LF shows at the end of its line. A paragraph longer than kBlockChars is
// shown as several blocks of the document, joined by soft breaks that stand
// for no character of the text: Qt lays out a block whole (on every edit and
// every blink of the caret), so a megabyte paragraph in one block would keep
// the program busy. A soft break comes after a blank once a block holds
// kBlockChars characters, or anywhere at twice that. The box keeps the soft
// breaks in one list of the blocks they start, and nowhere else; no block at
// a soft break is empty, so one place of the text has at most one of them.
// The keys act on the text: an arrow, Backspace or Delete crosses a soft
// break as nothing, Enter at one makes it the paragraph's break, a word move
// goes by the text's words, and a selection of a soft break alone is none.
// Characters of the symbol font are shown as Greek letters and those of the
// tag font as their pictures, one character for one, with the logical font
// name kept in a format property.
//
// Edits are gathered into one edit block of the document until control goes
// back to the event loop (or a call needs the layout), so a long run of calls
// costs no relayout between them.
#pragma once

#include <QTextBlock>
#include <QTextEdit>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/memrichbox.h"
#include "platform/qt/textaccess.h"
#include "platform/richbox.h"

namespace qv {

// The clipboard's MIME type for a RichBox snapshot.
inline constexpr const char* kRichMimeType = "application/x-quorvane-rich";

class QtRichBox : public QTextEdit, public RichBox {
  Q_OBJECT
 public:
  explicit QtRichBox(QWidget* parent = nullptr);
  ~QtRichBox() override;

  // --- RichBox ---
  std::string Text() const override;
  void SetText(const std::string& text) override;
  int32_t TextLength() const override;
  int32_t SelStart() const override;
  void SetSelStart(int32_t pos) override;
  int32_t SelLength() const override;
  void SetSelLength(int32_t len) override;
  std::string SelText() const override;
  void SetSelText(const std::string& text) override;
  Rgb SelColor() const override;
  void SetSelColor(Rgb colour) override;
  std::string SelFontName() const override;
  void SetSelFontName(const std::string& name) override;
  int SelFontSize() const override;
  void SetSelFontSize(int points) override;
  bool SelBold() const override;
  void SetSelBold(bool bold) override;
  Align SelAlignment() const override;
  void SetSelAlignment(Align align) override;
  void SetDefaultFont(const std::string& name, int points) override;
  void SetDefaultBold(bool bold) override;
  std::string RichText() const override;
  void SetRichText(const std::string& snapshot) override;
  std::string SelRichText() const override;
  void SetSelRichText(const std::string& snapshot) override;
  int32_t CharFromPoint(int x, int y) const override;
  void SetFocus() override { setFocus(); }
  void SetEnabled(bool on) override { setEnabled(on); }
  void SetUpdatesEnabled(bool on) override;

  // The window's paste, run instead of the box's own insertion of the
  // clipboard by the box's paste keys and of the desktop's selection by the
  // middle button, so that every road pastes as the window's Paste does.
  std::function<void(ClipSource)> OnPaste;

  // A box that the user reads and selects in but does not type into.
  void SetViewOnly(bool on);
  // Called from a keyPressed slot: the box itself does nothing with the key.
  void SuppressKey() { suppressKey_ = true; }
  // Ends the pending edit block and shows the selection in the widget.
  void Flush();

  // Document position of a text position and back.
  int QtPos(int32_t pos) const;
  int32_t TextPos(int qtPos) const;
  // "" when the document shows exactly the text the box holds, with its
  // soft breaks each at the start of a block and no block at one empty;
  // else what is wrong. For tests, after every change.
  std::string MirrorFault() const;
  // The text position that Ctrl+Right (forward) or Ctrl+Left takes the
  // caret to from `pos`.
  static int32_t WordMove(const std::string& text, int32_t pos, bool forward);
  // What a screen reader reads (qtrichaccess.cpp): the text and formats as
  // the box holds them now, and the words of every box (the rules as the
  // proof view's).
  const MemRichBox& Held() const;
  static void SetWordRules(TokenRule token, ProseRule prose);

  // How a character of a font is shown, and the character a shown one stands for.
  static QChar DisplayChar(char c, const std::string& font);
  static char LogicalChar(QChar shown, const std::string& font);
  // The installed family that shows a logical font name.
  static QString DisplayFamily(const std::string& font);
  // Qt's wrapping tries a word boundary first, and on a line with none it
  // looks along the whole rest of its paragraph before it breaks anywhere:
  // a run without a blank costs the square of its length (minutes for a
  // megabyte). Text holding a run of kLongRun is broken anywhere instead,
  // which costs its length. The boxes and the proof view both wrap by it.
  static constexpr size_t kLongRun = 4096;
  static bool HasLongRun(std::string_view text);
  static constexpr int kBlockChars = 2048;
  // Qt's layout of a document taller than some eight million pixels never
  // ends: a text longer than kWrapChars is not wrapped, and each of its
  // blocks is one line (scrolled sideways), which keeps it short enough.
  static constexpr int32_t kWrapChars = 1 << 21;

 signals:
  // Coordinates are the box's own pixels (those CharFromPoint takes); buttons
  // and modifiers are Qt's values (left button 1, right button 2).
  void mousePressed(int button, int modifiers, int x, int y);
  void mouseMoved(int buttons, int modifiers, int x, int y);
  void mouseReleased(int button, int modifiers, int x, int y);
  // After the release of a left click; not after the release that ends a double click.
  void clicked();
  // On the second press of a double click; the box does not select a word.
  void doubleClicked();
  // Before the box handles a key; a slot may call SuppressKey(). `text` is
  // the typed character(s), empty for keys that type nothing.
  void keyPressed(int key, int modifiers, const QString& text);

 protected:
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Gives the box its accessibility interface and its announcements.
  void AttachAccessibility();
  void BeginOp();
  void EndBatch();
  // Brings the model's selection up to date with a caret the user moved.
  void SyncSelection() const;
  // Reads the whole document back into the model after the user edited it.
  void OnContentsChange(int pos, int removed, int added);
  void ResyncFromDocument();
  bool ResyncRange(int pos, int removed, int added);
  bool ReadShown(int from, int to, CharFormat last, RichDoc& out) const;
  // Shows the model again once the widget has finished its own edit (a
  // typed character shows differently from what the model holds).
  void RedrawLater();
  void RenderAll();
  bool HasLongRun() const { return HasLongRun(model_.TextRef()); }
  // How the box wraps its lines, from the cheapest layout to the dearest.
  enum class Wrap { None, Anywhere, Words };
  Wrap WrapFor() const;
  void SetWrap(Wrap want, int cost);
  // Inserts the model's characters [from, to) at the cursor, breaking long
  // paragraphs softly.
  void InsertRange(QTextCursor& c, int32_t from, int32_t to);
  // Removes the document's characters [from, to).
  void RemoveShown(QTextCursor& c, int from, int to);
  // Whether a block continues the paragraph of the block before it.
  bool IsSoft(const QTextBlock& b) const;
  // The number of soft breaks at or before a document position.
  int SoftUpTo(int qtPos) const;
  // Moves the widget's caret (with nothing selected) across a soft break
  // just after it (forward) or before it, which is the same text position.
  void StepOverSoftBreak(bool forward);
  // Makes a soft break at the widget's caret a paragraph break.
  bool HardenSoftBreak();
  // Removes a soft break at an empty block (which would stand two soft
  // breaks, or a soft and a paragraph break, at one place of the text).
  void MendEmptyBlock(int qtPos);
  // Drops soft breaks that start no block (the document read again whole).
  void KeepSoftBreaksAtBlocks();
  // Gives the document's characters [from, to) the model's formats.
  void RestyleRange(int32_t from, int32_t to);
  // Shows the model's character at each position again (after its font changed).
  void RedrawGlyphs(const std::vector<int32_t>& positions);
  void ApplyAlignment(int32_t from, int32_t to);
  void ReplaceSelection(const std::string& data, bool rich);
  template <class Op>
  void FormatOp(Op op);
  QTextCharFormat ToQt(const CharFormat& f) const;
  CharFormat FromQt(const QTextCharFormat& f) const;

  mutable MemRichBox model_;
  Wrap wrap_ = Wrap::Words;
  // The document positions at which a block after a soft break starts, in
  // order: the one record of the soft breaks, moved with every edit of the
  // document (the box's own and the user's).
  std::vector<int> soft_;
  QTextCursor batchCursor_;
  bool batchOpen_ = false;
  bool applying_ = false;
  bool selDirty_ = false;
  bool resyncPending_ = false;
  int updatesOff_ = 0;
  mutable int lastAnchor_ = -1, lastPos_ = -1;  // the widget caret we last set or read
  bool suppressKey_ = false;
  bool inDoubleClick_ = false;
  // What the widget inserts now: the selection while the middle button pastes.
  ClipSource pasteFrom_ = ClipSource::Clipboard;
};

}  // namespace qv
