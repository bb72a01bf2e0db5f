#pragma once
#include <QString>

namespace tablora {

// The width of the stock card's remark, which a return's remarks go to.
constexpr int kRemarksLength = 100;

// A free text a user typed (remarks) as it can be stored: control characters
// other than line breaks and tabs are refused, and so is a text longer than
// maxLength (0: any length), each with a message naming the box. False after
// the message.
bool acceptTypedText(const QString& text, const QString& caption, int maxLength = 0);

}  // namespace tablora
