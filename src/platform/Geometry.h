#pragma once
#include <QColor>
#include <QPalette>

namespace tablora {

// 15 twips to a pixel.
constexpr int twips(int value) { return value / 15; }

// Colours written as BGR integers (&HFF80FF).
inline QColor bgr(unsigned value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The system colours the windows name, mapped to the palette's roles.
enum class SystemColor { InfoBackground, Window, WindowText, Highlight, ButtonFace };
QColor systemColor(SystemColor which);

}  // namespace tablora
