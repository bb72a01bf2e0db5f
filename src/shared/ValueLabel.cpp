#include "shared/ValueLabel.h"

#include <QLabel>

namespace tablora {

QLabel* valueLabel(const QString& name, QWidget* parent, int minimumWidth, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    if (!name.isEmpty()) label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (minimumWidth > 0) label->setMinimumWidth(minimumWidth);
    if (alignment) label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}  // namespace tablora
