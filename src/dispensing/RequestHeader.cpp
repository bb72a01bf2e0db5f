/*
 * Builds the patient box of a request window and hands back pointers to the widgets the window
 * fills in or listens to. The widgets are owned through Qt's parent chain, ending at the box and
 * the parent passed in, so copying the struct copies no widget and its pointers hold only while
 * the box lives. The value labels are made first, since the doctor row and the grid placement pick
 * them by index. No signals are connected here.
 */
#include "dispensing/RequestHeader.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {
// The sunken frame and minimum width keep the field visible as a box while it has no text.
QLabel* boxLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(60);
    return label;
}

QLabel* namedLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Needs fraPatInfo and lblPatInfo[3] to exist already. Adding that label to this layout moves it
// from the box to the row widget, and its stretch of 1 gives it the width the code box and button
// leave over.
QWidget* doctorRow(RequestHeader& h) {
    auto* doctor = new QWidget(h.fraPatInfo);
    auto* row = new QHBoxLayout(doctor);
    row->setContentsMargins(0, 0, 0, 0);
    h.txtDocCode = new QLineEdit(doctor);
    h.txtDocCode->setObjectName(QStringLiteral("txtDocCode"));
    h.txtDocCode->setMaximumWidth(80);
    h.cmdDocCode = new QPushButton(QStringLiteral("..."), doctor);
    h.cmdDocCode->setObjectName(QStringLiteral("cmdDocCode"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in the code box
    // could then press it.
    h.cmdDocCode->setAutoDefault(false);
    h.cmdDocCode->setFixedWidth(24);
    row->addWidget(h.txtDocCode);
    row->addWidget(h.cmdDocCode);
    row->addWidget(h.lblPatInfo[3], 1);
    return doctor;
}

// Both widgets stay out of the grid layout and take no space. They are hidden explicitly, since
// children are otherwise shown along with their parent. The length limit also cuts text set by
// code to three characters.
void addSeniorBlock(RequestHeader& h) {
    // The senior-citizen state is kept here, never shown.
    h.chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen"), h.fraPatInfo);
    h.chkSenior->setObjectName(QStringLiteral("chkSenior"));
    h.chkSenior->hide();
    h.txtDiscount = new QLineEdit(h.fraPatInfo);
    h.txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
    h.txtDiscount->setMaxLength(3);
    h.txtDiscount->hide();
}
}  // namespace

RequestHeader buildRequestHeader(QWidget* parent) {
    RequestHeader h;
    h.fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), parent);
    h.fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    auto* grid = new QGridLayout(h.fraPatInfo);
    for (int i = 0; i <= 10; ++i) h.lblPatInfo << boxLabel(h.fraPatInfo, QStringLiteral("lblPatInfo_%1").arg(i));
    auto caption = [&h](const QString& text) { return new QLabel(text, h.fraPatInfo); };
    // The caption goes in column c and the field starts at c + 1: Name at column 0 with span 3
    // fills columns 1 to 3, so the next caption on that row can start at 4.
    auto place = [&](int r, int c, const QString& text, QWidget* field, int span = 1) {
        grid->addWidget(caption(text), r, c);
        grid->addWidget(field, r, c + 1, 1, span);
    };
    auto* admissionCaption = caption(QStringLiteral("&Admission No."));
    // With a buddy the access key is underlined instead of shown as "&".
    admissionCaption->setBuddy(h.lblPatInfo[7]);
    grid->addWidget(admissionCaption, 0, 0);
    grid->addWidget(h.lblPatInfo[7], 0, 1);
    place(0, 2, QStringLiteral("Hospital No."), h.lblPatInfo[0]);
    place(0, 4, QStringLiteral("Charge Slip"), h.lblPatInfo[5]);
    place(0, 6, QStringLiteral("Total Charges"), h.lblPatInfo[6]);
    place(1, 0, QStringLiteral("Name"), h.lblPatInfo[2], 3);
    place(1, 4, QStringLiteral("Station"), h.lblPatInfo[1], 3);
    place(2, 0, QStringLiteral("Doctor"), doctorRow(h), 3);
    place(2, 4, QStringLiteral("Room No."), h.lblPatInfo[4]);
    place(2, 6, QStringLiteral("C/O"), h.lblPatInfo[8]);
    place(3, 0, QStringLiteral("Age"), h.lblPatInfo[9]);
    place(3, 2, QStringLiteral("Sex"), h.lblPatInfo[10]);
    h.lblTargetLocationCaption = caption(QStringLiteral("LocationID:"));
    h.lblTargetLocationCaption->setObjectName(QStringLiteral("lblTargetLocationCaption"));
    h.lblTargetLocationID = boxLabel(h.fraPatInfo, QStringLiteral("lblTargetLocationID"));
    grid->addWidget(h.lblTargetLocationCaption, 3, 4);
    grid->addWidget(h.lblTargetLocationID, 3, 5);
    h.lblRoomClass = namedLabel(QStringLiteral("lblRoomClass"), h.fraPatInfo);
    h.lblMarkUp = namedLabel(QStringLiteral("lblMarkUp"), h.fraPatInfo);
    for (QLabel* l : {h.lblRoomClass, h.lblMarkUp}) l->setStyleSheet(QStringLiteral("color: red;"));
    grid->addWidget(h.lblRoomClass, 3, 6);
    grid->addWidget(h.lblMarkUp, 3, 7);
    addSeniorBlock(h);
    return h;
}

}  // namespace tablora
