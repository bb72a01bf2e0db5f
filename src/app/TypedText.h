#pragma once
#include <QList>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace tablora {

// Characters a stored or printed text never holds: control characters and the
// marks that turn the direction of what follows (a pasted U+202E reverses the
// rest of the line wherever it is drawn). Line breaks and tabs are counted
// apart: a text of several lines keeps them.
bool isHiddenMark(QChar c);

// A one-line text a user typed or pasted (a name, an audit line's words) as it
// is stored: line breaks and tabs become one blank each, hidden marks go. The
// box shows one line, so nothing there is lost to the user.
QString typedLine(const QString& text);

// A typed or pasted text as it is checked and stored: composed (NFC), so a
// letter pasted as its base and a separate accent ("E" and U+0301) is the one
// letter the server's code page holds ("É").
QString composedText(const QString& text);

// The first character of the text the hospital's server cannot keep in a
// VARCHAR column (one outside code page 1252: an emoji, a Greek or Chinese
// letter, an accent that composes with no letter before it), which it would
// store as "?"; empty when every one fits.
QString outsideServerCodePage(const QString& text);

// A character as a message names it: itself and its code ("β (U+03B2)"),
// or, where it cannot be seen (an accent alone, a zero-width space), its code
// and name ("U+0301 COMBINING ACUTE ACCENT").
QString shownCharacter(const QString& character);

// A free text a user typed (remarks) as it can be stored: hidden marks other
// than line breaks and tabs are refused, and so are a character outside the
// server's code page and a text longer than maxLength (0: any length), each
// with a message naming the box and the character. The text is checked as
// given: compose it first (composedText). False after the message.
bool acceptTypedText(const QString& text, const QString& caption, int maxLength = 0);
// A remarks box's text, composed in the box (what it shows is what is
// stored), then checked as above.
bool acceptTypedText(QPlainTextEdit* box, const QString& caption, int maxLength = 0);

// A typed text in capitals, as the boxes that take capitals show it: a letter
// takes its capital where the server's code page holds it (ÿ becomes Ÿ) and
// stays as typed where it does not (µ, whose capital is Greek).
QString typedUpper(const QString& text);

// A box that shows what is typed or pasted into it in capitals (typedUpper),
// the cursor where it was; the text stays the person's own (modified).
void typeCapitals(QLineEdit* box);

// What the server keeps of a text: each character outside its code page as
// "?", and no more than width characters (0: any length).
QString keptByServer(const QString& text, int width = 0);

// A one-line box's text, what it is called as a sentence starts with it
// ("The SC/PWD ID"), the most the server keeps of it (0: any length), and
// whether a person typed it: a value the program filled in from a stored
// record passes as stored.
struct TypedField {
    QString text;
    QString caption;
    int width = 0;
    bool typed = true;
};

// The one-line boxes a save writes, checked before it starts: the first text a
// person typed that holds a character outside the server's code page, or is
// longer than the server keeps, is refused with a message naming its box.
// False after the message.
bool acceptTypedFields(const QList<TypedField>& fields);

// A one-line box whose text a save writes keeps what a person types or
// pastes as one line, composed (composedText), and at most the narrowest of
// the widths of the places it lands (columnWidth, parameterWidth, the box's
// own maximum length; 0 counts as none). A pasted text's line breaks and tabs
// at its ends are dropped (a spreadsheet cell's trailing line break); inside
// it they refuse the paste whole. The width counts what is kept: an edit that
// would leave the box longer than the width, and longer than it was, is
// refused whole. A refusal is told at once, naming the box, once for a run of
// such keys. What the program fills in is shown whole and as it stands: a
// stored value is never cut or changed by showing it. Held again, the box
// takes the new caption and width.
void holdWidth(QLineEdit* box, const QString& caption, const QList<int>& widths);

// A held box as a save's field: its text (as the save writes it, where that
// differs from the box's), caption and width, typed when a person changed it
// since the program last filled it in.
TypedField heldField(const QLineEdit* box);
TypedField heldField(const QLineEdit* box, const QString& text);

}  // namespace tablora
