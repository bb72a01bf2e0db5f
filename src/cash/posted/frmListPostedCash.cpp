#include "cash/posted/frmListPostedCash.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "cash/assessment/AssessmentReprint.h"
#include "cash/posted/PostedCashList.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "reports/engine/ReportPainter.h"
#include "shared/PostedListLogic.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

namespace {
const int kRefCol = 1, kListKindCol = 5;
// Asked once per run at the sites that want remarks on reprints.
QString g_reprintRemarks;
const ClearedWithRun g_remarksCleared([] { g_reprintRemarks.clear(); });
}  // namespace

frmListPostedCash::frmListPostedCash(QWidget* parent) : PostedListWindow(PostedListVariant::cash(), parent) {
    auto* type = new QGroupBox(QStringLiteral("Patient Type:"), this);
    optInPatient = new QRadioButton(QStringLiteral("IN-Patient"), type);
    optOutPatient = new QRadioButton(QStringLiteral("OUT-Patient"), type);
    optInPatient->setChecked(true);
    auto* types = new QHBoxLayout(type);
    types->addWidget(optInPatient);
    types->addWidget(optOutPatient);
    m_top->insertWidget(0, type);
    auto* grid = new QGridLayout(fraPatInfo);
    auto* caption = new QLabel(QStringLiteral("&Admission No."), fraPatInfo);
    caption->setBuddy(txtFind);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    const QStringList captions{QStringLiteral("Hospital No."), QStringLiteral("Name"),     QStringLiteral("Doctor"),
                               QStringLiteral("Station"),      QStringLiteral("Room No."), QStringLiteral("Age"),
                               QStringLiteral("Sex")};
    const int places[7][2] = {{1, 0}, {0, 3}, {1, 3}, {2, 3}, {2, 0}, {3, 0}, {3, 3}};
    for (int i = 0; i < captions.size(); ++i) {
        grid->addWidget(new QLabel(captions[i], fraPatInfo), places[i][0], places[i][1]);
        grid->addWidget(lblPatInfo[i], places[i][0], places[i][1] + 1, 1, places[i][1] == 0 ? 2 : 1);
        fitText(lblPatInfo[i], QStringLiteral("9,999,999.99"));
    }
    chkSenior->setText(QStringLiteral("&Senior Citizen (") + QString::number(gSeniorDiscountPercent) +
                       QStringLiteral(" %)"));
    txtFind->setFocus();
}

bool frmListPostedCash::open(const QMap<QString, QString>&) {
    frmListPostedCash window;
    Prompt::exec(&window);
    return true;
}

bool frmListPostedCash::loadPatient() {
    const bool outPatient = optOutPatient->isChecked();
    if (outPatient) {
        const OutpatientService* op = findOutPatient();
        if (!op) return false;
        showPatient(op->OPDNumber, op->HospitalNumber, op->OPDNumber,
                    {op->HospitalNumber, op->PatientName, op->Doctor, QString(), QStringLiteral("OPD"), op->Age,
                     op->Sex.left(1)});
    } else {
        const PatientService* p = findInPatient(QStringLiteral("Patient number not found!"));
        if (!p) return false;
        const QString blank = QStringLiteral(" ");
        QStringList header{p->HospitalNumber,
                           p->PatientName,
                           p->Doctor,
                           p->StationID + QStringLiteral(" - ") + p->Station,
                           p->RoomNumber + QStringLiteral(" - ") + p->Room,
                           p->Age,
                           p->Sex.left(1)};
        for (QString& text : header) text.prepend(blank);
        showPatient(p->AdmissionNumber, p->HospitalNumber, blank + p->AdmissionNumber, header);
    }
    m_outPatient = outPatient;
    return true;
}

Recordset frmListPostedCash::postedList() const { return LoadPostedCashItems(m_patientId, patientName()); }

void frmListPostedCash::showTotals(const Recordset& list) {
    const PostedCashTotals t = SumPostedCash(list);
    m_shown = {t.posted, t.returned, t.adjusted, t.discount};
    lblDiscount->setText(formatPostedAmount(t.discount));
    lblTotalPosted->setText(formatPostedAmount(t.posted));
    lblTotalReturn->setText(formatPostedAmount(t.returned));
    lblAdjusted->setText(formatPostedAmount(t.adjusted));
    lblTotal->setText(formatPostedAmount(t.total));
}

void frmListPostedCash::reprint() {
    if (flexMSHList->TextMatrix(flexMSHList->Row(), kListKindCol).trimmed() != QLatin1String("Issued")) return;
    if (g_reprintRemarks.isEmpty()) g_reprintRemarks = assessment::askRemarks(gClientCode);
    GetChargeRecords1();
}

void frmListPostedCash::GetChargeRecords1() {
    const QString refNum = flexMSHList->TextMatrix(flexMSHList->Row(), kRefCol).trimmed();
    try {
        keepOwnWorkOnFailure(QString::fromLatin1(assessment::kAssessmentNotReprinted), [&] {
            const assessment::ReprintLines lines = assessment::fillReprintBuffer(refNum);
            if (lines.count == 0) {
                Prompt::message(QStringLiteral("Assessment # ") + refNum + QStringLiteral(" was not found."),
                                QStringLiteral("Tablora"), Prompt::Icon::Information);
                return;
            }
            // An in-patient's assessment reprints on the slip it was first printed on.
            const ReportPtr slip = assessment::openAssessSlip(
                {patientName(), lines.userId, refNum, lines.doctor, g_reprintRemarks, assessment::slipKindOf(refNum)});
            PrintOut(*slip);
        });
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"));
    }
}

}  // namespace tablora
