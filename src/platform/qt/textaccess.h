// What the proof view and the rich-text boxes share in how assistive
// technology reads them: the words of a text, its characters as shown, and
// Qt's accessibility interface for text over offsets of the text as shown,
// in which a CR LF is one character "\n" and nothing else is added.
//
// A word is a token of the statement language (the rule the program gives),
// or in prose (the Introduction and the comments, which the program tells by
// their format) a run of letters, Latin-1's included, and digits. A
// character shown as a glyph (the element-of sign, the Conclusion's tag) and
// any other character that starts no word are each a word of their own;
// blanks and line breaks never are. Neither a token nor a word of prose
// holds a blank, so the words after a blank are the same whatever comes
// before it.
#pragma once

#include <QAccessibleWidget>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memrichbox.h"

namespace qv {

// The length of the token that starts at text[at], 0 where none does (a
// blank, a character no token starts with). Without a rule every character
// but a blank is a word.
using TokenRule = size_t (*)(std::string_view text, size_t at);
// Whether a character in this format is prose, read as text is rather than
// by the token rule. Without a rule nothing is.
using ProseRule = bool (*)(const CharFormat& format);

// A piece of text [start, end); start -1 for none.
struct TextSpan {
  int32_t start = -1, end = -1;
};

// The words of the model's text [from, to), in order; `from` must start the
// text, follow a blank, or start a word.
std::vector<TextSpan> WordsIn(const MemRichBox& m, int32_t from, int32_t to, TokenRule token, ProseRule prose);
// The last word that starts at pos or before it; the first that starts at
// pos or after it.
TextSpan WordAtOrBefore(const MemRichBox& m, int32_t pos, TokenRule token, ProseRule prose);
TextSpan WordAtOrAfter(const MemRichBox& m, int32_t pos, TokenRule token, ProseRule prose);

// The model's text [from, to) as shown: each CR LF one "\n", each character
// as the box paints it. Neither end may stand between a CR and its LF.
QString ShownText(const MemRichBox& m, int32_t from, int32_t to);

// A position of the text moved off the middle of a CR LF, onto its CR.
int32_t OutOfBreak(const std::string& text, int32_t pos);

// Tells the clients what changed of `m`'s text since they were told it,
// `told`, where nothing changed in the first `head` and the last `tail`
// positions (INT32_MAX at both for nothing at all): what differs, as one
// insertion, removal or update (a change of formats alone when nothing
// does), taken one character wider on either side and never splitting a
// CR LF, so that its offsets (`offsetOf` a text position) are the same
// before and after. Keeps the new text.
void TellChanged(QObject* object, QString& told, const MemRichBox& m, int32_t head, int32_t tail,
                 const std::function<int32_t(int32_t)>& offsetOf);
// Tells the clients of a selection [selA, selB) and a caret that differ from
// those told, and keeps them.
void TellSelection(QObject* object, int selA, int selB, int caret, int& toldA, int& toldB, int& toldCaret);

// Qt's accessibility interface for text, over what a widget tells of its
// text through the functions below: offsets and pieces (characters, words,
// lines of the screen, paragraphs, sentences) as a QTextEdit offers them,
// the selection and the caret, the formats.
class TextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TextAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override;
  QString text(QAccessible::Text t) const override;

  void selection(int index, int* start, int* end) const override;
  int selectionCount() const override;
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override;
  void setSelection(int index, int start, int end) override;
  int cursorPosition() const override { return OffsetOf(CaretPos()); }
  void setCursorPosition(int offset) override;

  QString text(int start, int end) const override;
  int characterCount() const override { return OffsetOf(Held().TextLength()); }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
  QString attributes(int offset, int* start, int* end) const override;

 protected:
  // The text and its formats as the widget holds them now.
  virtual const MemRichBox& Held() const = 0;
  // The offset of a text position (between CR and LF: on the break) and back.
  virtual int32_t OffsetOf(int32_t pos) const = 0;
  virtual int32_t PosOf(int32_t offset) const = 0;
  // The caret, and the selection (start == end for none), as text positions.
  virtual int32_t CaretPos() const = 0;
  virtual TextSpan SelectedPos() const = 0;
  // A client's move of the selection from anchor to caret (text positions).
  virtual void Select(int32_t anchor, int32_t caret) = 0;
  virtual TokenRule Tokens() const = 0;
  virtual ProseRule Prose() const = 0;
  // The line (text between breaks) that holds pos: its first position and
  // the position of its break (the text's end for the last line).
  virtual TextSpan LineAt(int32_t pos) const = 0;
  // The screen row that holds pos, in text positions; false when the line
  // is not laid out. `last` tells whether it is its line's last row.
  virtual bool RowAt(int32_t pos, bool atBreak, TextSpan* row, bool* last) const = 0;

  int Resolve(int offset) const;

 private:
  TextSpan OffsetsOf(TextSpan w) const;
  TextSpan WordAt(int offset) const;
  TextSpan WordFrom(int offset) const;
  bool Piece(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const;
};

}  // namespace qv
