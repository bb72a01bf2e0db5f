#pragma once
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace tablora {

// A value shown in a sunken box, as the windows' header fields and totals are.
// Named for tests; an alignment given is kept vertically centred.
QLabel* valueLabel(const QString& name, QWidget* parent, int minimumWidth = 0, Qt::Alignment alignment = {});

}  // namespace tablora
