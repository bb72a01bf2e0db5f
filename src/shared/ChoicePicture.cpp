#include "shared/ChoicePicture.h"
#include "platform/Geometry.h"

#include <QLabel>

namespace tablora {
namespace {

QLabel* pictureLabel(QWidget* parent, const QString& name, const QString& caption, const QColor& colour,
                     const QRect& rect, bool shaded, QObject* watcher) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setMouseTracking(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; background: %2; }")
                             .arg(colour.name(), shaded ? QStringLiteral("#c8d8f0") : QStringLiteral("transparent")));
    label->installEventFilter(watcher);
    return label;
}

}  // namespace

ChoicePicture::ChoicePicture(QWidget* parent, const QString& name, const QString& caption, const QColor& colour,
                             const QRect& twipsRect, QObject* watcher) {
    const QRect rect(twips(twipsRect.x()), twips(twipsRect.y()), twips(twipsRect.width()), twips(twipsRect.height()));
    plain = pictureLabel(parent, name + QStringLiteral("(0)"), caption, colour, rect, false, watcher);
    lit = pictureLabel(parent, name + QStringLiteral("(1)"), caption, colour, rect, true, watcher);
    setLit(false);
}

void ChoicePicture::setLit(bool on) {
    lit->setVisible(on);
    plain->setVisible(!on);
}

bool ChoicePicture::isLit() const { return !lit->isHidden(); }

bool ChoicePicture::owns(const QObject* object) const { return object == plain || object == lit; }

}  // namespace tablora
