#pragma once
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tablora {

// The "Patient Information" box the ward-request windows share: the header
// labels (lblPatInfo 0 to 10), the requesting doctor, the target location,
// room class and mark-up, and the hidden senior-citizen block.
struct RequestHeader {
    QGroupBox* fraPatInfo = nullptr;
    QVector<QLabel*> lblPatInfo;
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QLabel* lblTargetLocationCaption = nullptr;
    QLabel* lblTargetLocationID = nullptr;
    QLabel* lblRoomClass = nullptr;
    QLabel* lblMarkUp = nullptr;
    QCheckBox* chkSenior = nullptr;
    QLineEdit* txtDiscount = nullptr;
};

RequestHeader buildRequestHeader(QWidget* parent);

}  // namespace tablora
