#include "posting/posted/frmListPosted.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/PostedListLogic.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

frmListPosted::frmListPosted(const QString& admissionNumber, QWidget* parent)
    : PatientPostedList(PostedListVariant::inPatient(), admissionNumber, parent) {
    auto* header = new QGridLayout(fraPatInfo);
    const QStringList captions{QStringLiteral("Hospital No."), QStringLiteral("Name"),     QStringLiteral("Doctor"),
                               QStringLiteral("Station"),      QStringLiteral("Room No."), QStringLiteral("Age"),
                               QStringLiteral("Sex")};
    auto* caption = new QLabel(QStringLiteral("&Admission No."), fraPatInfo);
    caption->setBuddy(txtFind);
    header->addWidget(caption, 0, 0);
    header->addWidget(txtFind, 0, 1);
    header->addWidget(cmdFind, 0, 2);
    const int places[7][2] = {{1, 0}, {0, 3}, {1, 3}, {2, 3}, {2, 0}, {2, 5}, {2, 7}};
    for (int i = 0; i < 7; ++i) {
        header->addWidget(new QLabel(captions[i], fraPatInfo), places[i][0], places[i][1]);
        header->addWidget(lblPatInfo[i], places[i][0], places[i][1] + 1, 1, i == 1 || i == 2 ? 5 : 1);
    }
    lblPatInfo[3]->clear();
    fitText(lblPatInfo[3], QStringLiteral("NS2 - 2ND FLOOR WARD"));
    fitText(lblPatInfo[5], QStringLiteral("100 Y 11 M"));
    fitText(lblPatInfo[6], QStringLiteral("MM"));
    chkPatientsMed = new QCheckBox(QStringLiteral("&Patients Med"), this);
    chkPatientsMed->setObjectName(QStringLiteral("chkPatientsMed"));
    m_extra->insertWidget(m_extra->indexOf(cmdDrugProfile), chkPatientsMed);

    connect(chkPatientsMed, &QCheckBox::toggled, this, [this](bool checked) {
        // The box shows a patient's stored tag: with no patient there is none to change.
        if (m_patientId.isEmpty()) {
            setQuietly(chkPatientsMed, false);
            return;
        }
        runWrite(
            location(QStringLiteral("chkPatientsMed_Click")), [&] { StorePatientsMed(m_patientId, checked); },
            [this, checked] { setQuietly(chkPatientsMed, !checked); });
    });
}

void frmListPosted::ShowFor(const QString& admissionNumber) {
    frmListPosted window(admissionNumber);
    Prompt::exec(&window);
}

bool frmListPosted::loadPatient() {
    const PatientService* p = findInPatient(QStringLiteral("Patient not found."));
    if (!p) return false;
    showPatient(p->AdmissionNumber, p->HospitalNumber, p->AdmissionNumber,
                {p->HospitalNumber, p->PatientName, p->Doctor, p->StationID + QStringLiteral(" - ") + p->Station,
                 p->RoomNumber + QStringLiteral(" - ") + p->Room, p->Age, p->Sex.left(1)});
    setQuietly(chkPatientsMed, ReadPatientsMed(m_patientId));
    return true;
}

void frmListPosted::afterPrintList() {
    SaveUserLogAlone(QStringLiteral("Printed List Posted Medicines under Patient : ") + patientName(), kPrintNotLogged);
}

void frmListPosted::afterReprint() {
    SaveUserLogAlone(QStringLiteral("Re-Printed List Posted Medicines under Patient : ") + patientName(),
                     kPrintNotLogged);
}

}  // namespace tablora
