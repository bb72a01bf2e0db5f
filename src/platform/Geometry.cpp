#include "platform/Geometry.h"

#include <QApplication>

namespace tablora {

QColor systemColor(SystemColor which) {
    const QPalette p = QApplication::palette();
    switch (which) {
    case SystemColor::InfoBackground: return p.color(QPalette::ToolTipBase);
    case SystemColor::Window: return p.color(QPalette::Base);
    case SystemColor::WindowText: return p.color(QPalette::Text);
    case SystemColor::Highlight: return p.color(QPalette::Highlight);
    case SystemColor::ButtonFace: return p.color(QPalette::Button);
    }
    return {};
}

}  // namespace tablora
