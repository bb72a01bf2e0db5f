#include "shared/CommandButton.h"

#include <QPushButton>

namespace tablora {

QPushButton* commandButton(const QString& name, const QString& caption, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

}  // namespace tablora
