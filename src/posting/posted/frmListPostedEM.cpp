#include "posting/posted/frmListPostedEM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace tablora {

frmListPostedEM::frmListPostedEM(QWidget* parent) : PostedListWindow(PostedListVariant::employee(), parent) {
    cmdPrintList = cdmPrintPosted;
    cmdReprint = cmdPrint;
    auto* header = new QGridLayout(fraPatInfo);
    header->addWidget(new QLabel(QStringLiteral("Hospital No."), fraPatInfo), 0, 0);
    header->addWidget(lblPatInfo[0], 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Name"), fraPatInfo), 0, 2);
    header->addWidget(lblPatInfo[1], 0, 3);
    for (QLabel* l : lblPatInfo) fitText(l, QStringLiteral("BAUTISTA, RAMON"));
}

bool frmListPostedEM::loadPatient() {
    const QString blank = QStringLiteral(" ");
    showPatient(HospNum, HospNum, HospNum, {blank + HospNum, blank + PatientName});
    return true;
}

}  // namespace tablora
