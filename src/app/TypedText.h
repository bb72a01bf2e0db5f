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

// A one-line box's text and what it is called, as a sentence starts with it
// ("The SC/PWD ID").
struct TypedField {
    QString text;
    QString caption;
};

// The one-line boxes a save writes, checked before it starts: the first one
// holding a character outside the server's code page is refused with a
// message naming it and the character. False after the message.
bool acceptTypedFields(const QList<TypedField>& fields);

// A box whose text a save writes holds at most the narrowest of the widths of
// the places it lands (columnWidth, parameterWidth; 0 counts as none), and
// never more than it held already: a longer text is never typed or pasted.
void holdWidth(QLineEdit* box, const QList<int>& widths);

}  // namespace tablora
