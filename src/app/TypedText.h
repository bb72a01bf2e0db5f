#pragma once
#include <QString>

namespace tablora {

// The width of the stock card's remark, which a return's remarks go to.
constexpr int kRemarksLength = 100;

// Characters a stored or printed text never holds: control characters and the
// marks that turn the direction of what follows (a pasted U+202E reverses the
// rest of the line wherever it is drawn). Line breaks and tabs are counted
// apart: a text of several lines keeps them.
bool isHiddenMark(QChar c);

// A one-line text a user typed or pasted (a name, an audit line's words) as it
// is stored: line breaks and tabs become one blank each, hidden marks go. The
// box shows one line, so nothing there is lost to the user.
QString typedLine(const QString& text);

// A free text a user typed (remarks) as it can be stored: hidden marks other
// than line breaks and tabs are refused, and so is a text longer than
// maxLength (0: any length), each with a message naming the box. False after
// the message.
bool acceptTypedText(const QString& text, const QString& caption, int maxLength = 0);

}  // namespace tablora
