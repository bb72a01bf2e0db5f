/*
 * Extends PostedListWindow for admitted patients, adding the header layout, a "Patients Med" box
 * and two printed reports. loadPatient turns the search box into an admission, fills the header
 * and keeps the trimmed numbers in m_patientId and m_hospNum. The check box and both reports then
 * work from m_patientId, not from the search box, which may have been edited since. Both reports
 * are shown by filling the shared frmView and running it modally.
 */
#include "posting/frmListPosted.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/PostedListLogic.h"
#include "reports/frmView.h"
#include "suite/InpatientPicker.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

// Static members outlive the window and are shared by its instances. Age and Sex carry
// GetParameters' result to cmdDrugProfile_Click, so they hold the last patient looked up there
// until the next call.
QString frmListPosted::IDNum;
QString frmListPosted::Age;
QString frmListPosted::Sex;
QString frmListPosted::ReprintRemarks;

frmListPosted::frmListPosted(QWidget* parent) : PostedListWindow(false, parent) {
    setObjectName(QStringLiteral("frmListPosted"));
    auto* header = new QGridLayout(fraPatInfo);
    // The captions follow the index order of lblPatInfo, which loadPatient also uses: 0 hospital
    // number, 1 name, 2 doctor, 3 station, 4 room, 5 age, 6 sex. Change the three together.
    const QStringList captions{QStringLiteral("Hospital No."), QStringLiteral("Name"), QStringLiteral("Doctor"),
                               QStringLiteral("Station"),      QStringLiteral("Room No."), QStringLiteral("Age"),
                               QStringLiteral("Sex")};
    auto* caption = new QLabel(QStringLiteral("&Admission No."), fraPatInfo);
    caption->setBuddy(txtFind);
    header->addWidget(caption, 0, 0);
    header->addWidget(txtFind, 0, 1);
    header->addWidget(cmdFind, 0, 2);
    // Row and column of a caption, with its value placed one column to the right. Name at {0, 3}
    // has its caption in column 3 and its value from column 4, spanning five columns to 8, which
    // is where the value of Sex at {2, 7} ends. Doctor spans the same five.
    const int places[7][2] = {{1, 0}, {0, 3}, {1, 3}, {2, 3}, {2, 0}, {2, 5}, {2, 7}};
    for (int i = 0; i < 7; ++i) {
        header->addWidget(new QLabel(captions[i], fraPatInfo), places[i][0], places[i][1]);
        header->addWidget(lblPatInfo[i], places[i][0], places[i][1] + 1, 1, i == 1 || i == 2 ? 5 : 1);
    }
    fitText(lblPatInfo[3], QStringLiteral("NS2 - 2ND FLOOR WARD"));
    fitText(lblPatInfo[5], QStringLiteral("100 Y 11 M"));
    fitText(lblPatInfo[6], QStringLiteral("MM"));
    chkPatientsMed = new QCheckBox(QStringLiteral("&Patients Med"), this);
    chkPatientsMed->setObjectName(QStringLiteral("chkPatientsMed"));
    cmdPrintSeniorList = new QPushButton(QStringLiteral("Print List Senior Citizen Discount"), this);
    cmdPrintSeniorList->setObjectName(QStringLiteral("cmdPrintSeniorList"));
    cmdPrintSeniorList->hide();
    cmdDrugProfile = new QPushButton(QStringLiteral("Print &Drug Profile"), this);
    cmdDrugProfile->setObjectName(QStringLiteral("cmdDrugProfile"));
    cmdDrugProfile->setToolTip(QStringLiteral("Print Posted Drugs"));
    for (QPushButton* b : {cmdPrintSeniorList, cmdDrugProfile}) b->setAutoDefault(false);
    auto* extra = new QHBoxLayout;
    extra->addWidget(cmdPrintSeniorList);
    extra->addStretch();
    extra->addWidget(chkPatientsMed);
    extra->addWidget(cmdDrugProfile);
    // The cast is unchecked, so the base window's top layout must remain a QVBoxLayout. Another
    // layout type there would compile and then misbehave at run time.
    static_cast<QVBoxLayout*>(layout())->addLayout(extra);

    // toggled fires for changes made by code as well as by clicks. The test on m_patientId keeps a
    // change from being stored when no patient has been taken.
    connect(chkPatientsMed, &QCheckBox::toggled, this, [this](bool checked) {
        reportAndEnd(location(QStringLiteral("chkPatientsMed_Click")), [&](ErrorScope& s) {
            s.line(100);
            if (!m_patientId.isEmpty()) StorePatientsMed(m_patientId, checked);
        });
    });
    connect(cmdPrintSeniorList, &QPushButton::clicked, this, [this] { cmdPrintSeniorList_Click(); });
    connect(cmdDrugProfile, &QPushButton::clicked, this, [this] { cmdDrugProfile_Click(); });
}

// A fresh window is built for the call and destroyed when the modal loop ends, so its own fields
// start clean while the static ones do not. IDNum is set before construction so that it is in
// place from the start.
void frmListPosted::ShowFor(const QString& admissionNumber) {
    IDNum = admissionNumber;
    frmListPosted window;
    Prompt::exec(&window);
}

// Text that is not a number, such as a name, goes to the in-patient pick list, and whatever that
// returns replaces it in the box. If the box is then blank the method returns false without a
// message.
bool frmListPosted::loadPatient() {
    if (!isNumericText(txtFind->text())) txtFind->setText(gInpatientList->ShowList(txtFind->text(), 2));
    if (txtFind->text().trimmed().isEmpty()) return false;
    PatientService& p = *gPatient;
    // A failed look-up returns before ClearAll, so m_patientId and the header labels keep the
    // patient taken earlier.
    if (!p.LoadInfo(txtFind->text().trimmed())) {
        ShowInfo(QStringLiteral("Patient not found."));
        txtFind->setFocus();
        return false;
    }
    // Clearing has to come before the assignments below, or it could wipe the new patient's
    // details.
    ClearAll();
    m_patientId = p.AdmissionNumber.trimmed();
    m_hospNum = p.HospitalNumber.trimmed();
    txtFind->setText(p.AdmissionNumber);
    lblPatInfo[0]->setText(p.HospitalNumber);
    lblPatInfo[3]->setText(p.StationID + QStringLiteral(" - ") + p.Station);
    lblPatInfo[1]->setText(p.PatientName);
    lblPatInfo[2]->setText(p.Doctor);
    lblPatInfo[4]->setText(p.RoomNumber + QStringLiteral(" - ") + p.Room);
    lblPatInfo[5]->setText(p.Age);
    // The header shows only the first letter, "M" for "Male". The drug profile does not use this
    // label; it takes its sex and age from GetParameters.
    lblPatInfo[6]->setText(p.Sex.left(1));
    return true;
}

// The senior citizen list can be printed only while the senior view is on, so its button follows
// the same flag after the base has handled it.
void frmListPosted::senior(bool checked) {
    PostedListWindow::senior(checked);
    cmdPrintSeniorList->setVisible(checked);
}

void frmListPosted::afterPrintList() {
    SaveUserLog(QStringLiteral("Printed List Posted Medicines under Patient : ") + patientName());
}

// The wording differs from the entry in afterPrintList so that the user log tells a reprint from a
// first printing.
void frmListPosted::afterReprint() {
    SaveUserLog(QStringLiteral("Re-Printed List Posted Medicines under Patient : ") + patientName());
}

void frmListPosted::GetParameters(const QString& patientId) {
    ErrorScope scope(QStringLiteral("prjTablora.frmListPosted.GetParameters"));
    try {
        scope.line(100);
        Recordset rs = db().call(QStringLiteral("Pharma_GetPharmaPatientsCategory"), {patientId.trimmed()});
        // A patient without a category row shows no age or sex rather than the previous patient's.
        Age = rs.eof() ? QString() : rs.text(QStringLiteral("Age"));
        Sex = rs.eof() ? QString() : rs.text(QStringLiteral("Sex"));
    } catch (...) {
        // The failure is passed up through the scope and not dealt with here, since
        // cmdDrugProfile_Click runs this inside its own reportAndEnd.
        scope.raise();
    }
}

void frmListPosted::cmdDrugProfile_Click() {
    reportAndEnd(location(QStringLiteral("cmdDrugProfile_Click")), [this](ErrorScope& s) {
        s.line(100);
        // Must run before the view is filled, because view.Age and view.Sex are copied from the
        // statics it sets.
        GetParameters(m_patientId);
        s.line(102);
        // The view is a shared instance that can still hold values from an earlier report, so what
        // this report needs is assigned before exec. WhatReport selects the report.
        frmView& view = frmView::instance();
        view.WhatReport = 16;
        view.PatientName = lblPatInfo[1]->text().trimmed();
        view.Doctor = lblPatInfo[2]->text().trimmed();
        view.AdmNum = m_patientId;
        view.Room = lblPatInfo[4]->text().trimmed();
        view.HospNum = lblPatInfo[0]->text().trimmed();
        view.Station = lblPatInfo[3]->text().trimmed();
        view.Age = Age;
        view.Sex = Sex;
        s.line(104);
        Prompt::exec(&view);
    });
}

void frmListPosted::cmdPrintSeniorList_Click() {
    reportAndEnd(location(QStringLiteral("cmdPrintSeniorList_Click")), [this](ErrorScope& s) {
        s.line(100);
        frmView& view = frmView::instance();
        // The totals are read back from the labels, so the report carries the figures on screen
        // without a new query. The labels must therefore stay in a form readPostedAmount can
        // parse.
        view.TotalPosted = readPostedAmount(lblTotalPosted->text());
        view.TotalReturned = readPostedAmount(lblTotalReturn->text());
        view.TotalDiscount = readPostedAmount(lblDiscount->text());
        view.TotalAdjusted = readPostedAmount(lblAdjusted->text());
        view.WhatReport = 9;
        view.AdmNum = m_patientId;
        s.line(102);
        Prompt::exec(&view);
    });
}

}  // namespace tablora
