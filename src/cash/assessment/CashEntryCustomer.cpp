// frmCashEntry: the customer as the assessment takes it, its look-up, the checker and the doctor.
#include "app/AccountChecks.h"
#include "app/mdlMain.h"
#include "cash/assessment/CashGrid.h"
#include "cash/assessment/frmCashEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/clsAssessInfo.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmPatientList.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace tablora {

namespace {
bool isKej() { return gClientCode == QLatin1String("KEJ"); }

// Letters typed into a box appear in upper case.
bool typeUpperCase(QLineEdit* box, QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isLower()) return false;
    box->insert(text.toUpper());
    return true;
}
}  // namespace

void frmCashEntry::readCustomer() {
    CashCustomer& c = assessment->customer;
    using Kind = CashCustomer::Kind;
    c.kind = chkInPatient->isChecked() ? Kind::InPatient : chkOutPatient->isChecked() ? Kind::OutPatient : Kind::WalkIn;
    c.dialysis = chkDialysis->isChecked();
    c.varnelo = chkVarnelo->isChecked();
    c.patientId = txtIdNumber->text().trimmed();
    c.employeeClass = cboClassEmployee->currentText();
}

void frmCashEntry::chkInPatient_Click() {
    if (!isKej() && chkInPatient->isChecked()) {
        chkOutPatient->setChecked(false);
        lblCaption->setText(QStringLiteral("IN-PATIENT"));
        chkDialysis->setChecked(false);
    }
    if (gOptDiscountType) selectNone();
    if (gVarneloEnabled) chkVarnelo->hide();
    ClearInfo();
    setGrid();
    selectNone();
    txtTotal->clear();
}

void frmCashEntry::chkOutPatient_Click() {
    if (chkOutPatient->isChecked()) {
        chkInPatient->setChecked(false);
        lblCaption->setText(QStringLiteral("OUT-PATIENT"));
        chkDialysis->setChecked(false);
    }
    if (gVarneloEnabled) chkVarnelo->hide();
    ClearInfo();
    setGrid();
    selectNone();
    txtTotal->clear();
}

void frmCashEntry::chkDialysis_Click() {
    if (chkDialysis->isChecked()) {
        chkOutPatient->setChecked(false);
        lblCaption->setText(gClientCode == QLatin1String("GUFA") ? QStringLiteral("IN-PATIENT")
                                                                 : QStringLiteral("WALK-IN"));
        chkInPatient->setChecked(false);
    }
    ComputeDialysisPatient();
    setGrid();
    selectNone();
    txtTotal->clear();
}

void frmCashEntry::chkVarnelo_Click() {
    const bool plan = chkVarnelo->isChecked();
    lblHospitalPlan->setText(QStringLiteral("VARNELO PATIENT"));
    lblHospitalPlan->setVisible(plan);
    chkTypeA->setEnabled(!plan);
}

void frmCashEntry::cboClass_Click() {
    cmbA->setEditText(QString());
    if (const std::optional<double> rate = CashAssessment::classRate(cboClass->currentText()))
        cmbA->setEditText(plainNumber(*rate));
}

bool frmCashEntry::ValidateIDNum(bool& notFound, int mode) {
    using Kind = CashCustomer::Kind;
    CashCustomer& customer = assessment->customer;
    const qint16 kind = customer.kind == Kind::InPatient ? 3 : customer.kind == Kind::OutPatient ? 4 : 0;
    customer.roomId.clear();
    clsAssessInfo& info = clsAssessInfo::shared();
    if (!info.PatientInformationFound(kind, 2, txtIdNumber->text())) {
        if (mode == 2) {
            notFound = true;
            return false;
        }
        const std::optional<frmPatientList::Picked> picked = frmPatientList::ask(this, kind, txtIdNumber->text());
        txtIdNumber->setText(picked ? picked->hospNumber : QString());
        if (!picked) {
            txtHospNum->clear();
            txtIdNumber->clear();
            txtPatName->clear();
            return false;
        }
        return ValidateIDNum(notFound, 2);
    }
    txtIdNumber->setText(info.IDnumber);
    txtPatName->setText(info.LastName + QStringLiteral(", ") + info.FirstName + u' ' + info.MiddleName);
    txtHospNum->setText(info.HospNumber);
    customer.roomId = info.RoomID;
    grdItemList->setRow(1);
    grdItemList->setCol(cashcol::Code);
    grdItemList->setFocus();
    if (gSocializePricing) {
        customer.markUp = info.MarkUp;
        lblMarkUp->setText(plainNumber(info.MarkUp));
        lblMarkUp->show();
    } else if (gVarneloEnabled) {
        const QString plan = GetHospitalPlan(info.IDnumber);
        lblHospitalPlan->setText(plan + QStringLiteral(" Patient"));
        lblHospitalPlan->setVisible(!plan.isEmpty());
        chkTypeA->setEnabled(plan.isEmpty());
    } else if ((gHMOMarkup || gInvSwitch104) && GetHMOClass(info.IDnumber) == QLatin1String("HMO")) {
        lblHospitalPlan->setText(QStringLiteral("HMO Patient"));
        lblHospitalPlan->show();
    }
    txtRoom->setText(customer.roomId + QStringLiteral(" - ") + info.RoomClass);
    lblAge->setText(info.Age);
    return true;
}

void frmCashEntry::cmdSearch_Click() {
    const QString code = txtCheckerID->text().trimmed();
    if (gDispenser->Search(code)) {
        txtCheckerName->setText(gDispenser->DispenserName);
        return;
    }
    const QString chosen = gDispenserList->ShowList(code).trimmed();
    if (chosen.isEmpty() || !gDispenser->Search(chosen)) return;
    txtCheckerID->setText(gDispenser->Code);
    txtCheckerName->setText(gDispenser->DispenserName);
}

void frmCashEntry::cmdDocCode_Click() {
    const QString chosen = gDoctor->Search(txtDoctorID->text()) ? txtDoctorID->text()
                                                                : gDoctorList->ShowList(txtDoctorID->text());
    if (chosen.isEmpty()) {
        if (txtDoctorID->isEnabled()) txtDoctorID->setFocus();
        return;
    }
    if (gDoctor->Search(chosen)) {
        txtDoctorID->setText(gDoctor->DoctorCode);
        txtDoctor->setText(QStringLiteral(" DR. ") + gDoctor->DoctorName);
        grdItemList->setFocus();
        return;
    }
    Prompt::message(QStringLiteral("Doctor's code is not found."), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
    if (txtDoctorID->isEnabled()) txtDoctorID->setFocus();
}

// The focus leaves the enabled id box for another control of this window.
bool frmCashEntry::leavesTheBox(const QFocusEvent* event) const {
    const Qt::FocusReason reason = event->reason();
    return fraMasterInfo->isEnabled() && isVisible() && !mLookingUp && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::PopupFocusReason;
}

bool frmCashEntry::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtEntry && type == QEvent::FocusIn) {
        const int c = grdItemList->Col();
        txtEntry->setReadOnly(c == cashcol::Amount || c == cashcol::CardDiscount);
    } else if (watched == txtEntry && type == QEvent::KeyPress) {
        // A quantity is read whole when committed: what is not a plain quantity is refused then.
        if (grdItemList->Col() == cashcol::Code) return typeUpperCase(txtEntry, static_cast<QKeyEvent*>(event));
    } else if (watched == txtIdNumber && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return typeUpperCase(txtIdNumber, key);
    } else if (watched == txtIdNumber && type == QEvent::FocusOut && leavesTheBox(static_cast<QFocusEvent*>(event))) {
        reportAndEnd(QStringLiteral("prjTablora.frmCashEntry.txtIdNumber_Validate"), [this](ErrorScope& s) {
            s.line(100);
            // The pick-list the look-up opens takes the focus too: one look-up at a time.
            const QScopedValueRollback<bool> busy(mLookingUp, true);
            bool notFound = false;
            ValidateIDNum(notFound, 1);
            if (notFound) txtIdNumber->setFocus();
        });
    } else if (watched == txtPatName && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            grdItemList->setRow(1);
            grdItemList->setCol(cashcol::Code);
            grdItemList->setFocus();
            return true;
        }
        return typeUpperCase(txtPatName, key);
    } else if (watched == txtPatName && type == QEvent::FocusOut && txtPatName->text().isEmpty()) {
        txtPatName->setText(QStringLiteral("CASH"));
    } else if (type == QEvent::FocusIn && qobject_cast<QRadioButton*>(watched)) {
        txtEntry->hide();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
