#include "posting/posted/frmListPostedOP.h"
#include "platform/Prompt.h"
#include "suite/OutpatientService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

frmListPostedOP::frmListPostedOP(const QString& opdNumber, QWidget* parent)
    : PatientPostedList(PostedListVariant::outPatientVisit(), opdNumber, parent) {
    auto* header = new QGridLayout(fraPatInfo);
    auto* caption = new QLabel(QStringLiteral("&OPD No."), fraPatInfo);
    caption->setBuddy(txtFind);
    header->addWidget(caption, 0, 0);
    header->addWidget(txtFind, 0, 1);
    header->addWidget(cmdFind, 0, 2);
    header->addWidget(new QLabel(QStringLiteral("Hospital No."), fraPatInfo), 1, 0);
    header->addWidget(lblPatInfo[0], 1, 1, 1, 2);
    header->addWidget(new QLabel(QStringLiteral("Name"), fraPatInfo), 0, 3);
    header->addWidget(lblPatInfo[1], 0, 4, 1, 5);
    header->addWidget(new QLabel(QStringLiteral("Doctor"), fraPatInfo), 1, 3);
    header->addWidget(lblPatInfo[2], 1, 4);
    header->addWidget(new QLabel(QStringLiteral("Age"), fraPatInfo), 1, 5);
    header->addWidget(lblPatInfo[3], 1, 6);
    header->addWidget(new QLabel(QStringLiteral("Sex"), fraPatInfo), 1, 7);
    header->addWidget(lblPatInfo[4], 1, 8);
    fitText(lblPatInfo[2], QStringLiteral("BAUTISTA, RAMON M."));
    fitText(lblPatInfo[3], QStringLiteral("100 Y 11 M"));
    fitText(lblPatInfo[4], QStringLiteral("MM"));
}

void frmListPostedOP::ShowFor(const QString& opdNumber) {
    frmListPostedOP window(opdNumber);
    Prompt::exec(&window);
}

bool frmListPostedOP::loadPatient() {
    const OutpatientService* op = findOutPatient();
    if (!op) return false;
    showPatient(op->OPDNumber, op->HospitalNumber, op->OPDNumber,
                {op->HospitalNumber, op->PatientName, op->Doctor, op->Age, op->Sex.left(1)});
    return true;
}

}  // namespace tablora
