/*
 * Builds a font whose style hint steers Qt's substitute when the named family is missing.
 */
#include "platform/WindowFont.h"

namespace tablora {

QFont windowFont() {
    QFont font(QStringLiteral("Segoe UI"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace tablora
