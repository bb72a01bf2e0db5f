#pragma once
#include <QList>
#include <QString>

class QLineEdit;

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

// The first character of the text the hospital's server cannot keep in a
// VARCHAR column (one outside code page 1252: an emoji, a Greek or Chinese
// letter), which it would store as "?"; empty when every one fits.
QString outsideServerCodePage(const QString& text);

// A free text a user typed (remarks) as it can be stored: hidden marks other
// than line breaks and tabs are refused, and so are a character outside the
// server's code page and a text longer than maxLength (0: any length), each
// with a message naming the box. False after the message.
bool acceptTypedText(const QString& text, const QString& caption, int maxLength = 0);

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

// A box whose text a save writes holds at most the narrowest of the widths of
// the places it lands (columnWidth, parameterWidth, the box's own maximum
// length; 0 counts as none). The width binds what a person types or pastes:
// an edit that would leave the box longer than the width, and longer than it
// was, is refused whole, and the person is told at once what the box takes,
// once for a run of such keys. What the program fills in is shown whole: a
// stored value is never cut by showing it. Held again, the box takes the new
// caption and width.
void holdWidth(QLineEdit* box, const QString& caption, const QList<int>& widths);

// A held box as a save's field: its text (as the save writes it, where that
// differs from the box's), caption and width, typed when a person changed it
// since the program last filled it in.
TypedField heldField(const QLineEdit* box);
TypedField heldField(const QLineEdit* box, const QString& text);

}  // namespace tablora
