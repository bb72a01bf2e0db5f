#include "reports/dialogs/frmEmployeeReport.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/ReportService.h"
#include "shared/clsBusinessClass.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

namespace {
const QString kEmployeeAccounts = QStringLiteral("Y");
}

frmEmployeeReport::frmEmployeeReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEmployeeReport"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    buildLayout();
    installReportKeys(this);
    m_boxChecks = {new BoxCheck(
                       txtAccount[0], [this] { return companyValidate(); }, optOptions[1]),
                   new BoxCheck(
                       txtAccount[3],
                       [this] {
                           businessClassValidate();
                           return true;
                       },
                       optOptions[1])};
}

void frmEmployeeReport::buildLayout() {
    auto* options = new QGroupBox(QStringLiteral("REPORT OPTIONS"), this);
    const QDate today = QDate::currentDate();
    dtpBeginningDate = reportDatePicker(options, QStringLiteral("dtpBeginningDate"), today, true);
    dtpEndDate = reportDatePicker(options, QStringLiteral("dtpEndDate"), today, false);
    dtpBeginningDate->setAccessibleName(QStringLiteral("Starting Date"));
    dtpEndDate->setAccessibleName(QStringLiteral("Ending Date"));
    chkBC = new QCheckBox(QStringLiteral("By Business Class"), options);
    chkBC->setObjectName(QStringLiteral("chkBC"));
    for (int i = 0; i < 4; ++i) {
        txtAccount[i] = new QLineEdit(options);
        txtAccount[i]->setObjectName(QStringLiteral("txtAccount_%1").arg(i));
    }
    for (int i : {1, 2}) {
        txtAccount[i]->setReadOnly(true);
        txtAccount[i]->setEnabled(false);
    }
    txtAccount[3]->setEnabled(false);
    cmdFind = new QPushButton(QStringLiteral("..."), options);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdBC = new QPushButton(QStringLiteral("..."), options);
    cmdBC->setObjectName(QStringLiteral("cmdBC"));
    cmdBC->setEnabled(false);
    auto* types = new QGroupBox(QStringLiteral("Patient Type"), options);
    optAll = new QRadioButton(QStringLiteral("ALL"), types);
    optInPatient = new QRadioButton(QStringLiteral("In-Patient"), types);
    optOutPatient = new QRadioButton(QStringLiteral("Out-Patient"), types);
    optInPatient->setChecked(true);
    auto* typeLayout = new QHBoxLayout(types);
    for (QRadioButton* o : {optAll, optInPatient, optOutPatient}) typeLayout->addWidget(o);
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QStringLiteral("Report Date"), options), 0, 0);
    grid->addWidget(dtpBeginningDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("TO"), options), 0, 2);
    grid->addWidget(dtpEndDate, 0, 3);
    grid->addWidget(chkBC, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Company"), options), 2, 0);
    grid->addWidget(txtAccount[0], 2, 1);
    grid->addWidget(cmdFind, 2, 2);
    grid->addWidget(txtAccount[1], 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Business Class"), options), 3, 0);
    grid->addWidget(txtAccount[3], 3, 1);
    grid->addWidget(cmdBC, 3, 2);
    grid->addWidget(txtAccount[2], 3, 3);
    grid->addWidget(types, 4, 0, 1, 4);
    optOptions[0] = new QPushButton(QStringLiteral("&OK    "), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(options, 0, 0, 1, 2);
    layout->addWidget(
        new QLabel(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), this), 1, 0, 1,
        2);
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(QStringLiteral("optOptions_%1").arg(i));
        optOptions[i]->setFlat(true);
        optOptions[i]->setAutoDefault(false);
        layout->addWidget(optOptions[i], 2, i);
        connect(optOptions[i], &QPushButton::clicked, this, [this, i] { optOptions_Click(i); });
    }
    connect(chkBC, &QCheckBox::clicked, this, [this] { chkBC_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { companyValidate(); });
    connect(cmdBC, &QPushButton::clicked, this, [this] { businessClassValidate(); });
}

bool frmEmployeeReport::open(const QMap<QString, QString>&) {
    frmEmployeeReport dialog;
    Prompt::exec(&dialog);
    return false;
}

void frmEmployeeReport::chkBC_Click() {
    const bool byClass = chkBC->isChecked();
    txtAccount[byClass ? 0 : 3]->clear();
    txtAccount[byClass ? 1 : 2]->clear();
    txtAccount[0]->setEnabled(!byClass);
    cmdFind->setEnabled(!byClass);
    txtAccount[3]->setEnabled(byClass);
    cmdBC->setEnabled(byClass);
}

bool frmEmployeeReport::companyValidate() {
    QString code = txtAccount[0]->text().trimmed();
    // No company: the report covers every employee account.
    if (code.isEmpty()) {
        txtAccount[1]->clear();
        return true;
    }
    if (!gCompany->Search(code, kEmployeeAccounts)) code = gCompanyList->ShowList(code, kEmployeeAccounts);
    if (code.isEmpty()) {
        txtAccount[0]->clear();
        txtAccount[1]->clear();
        return false;
    }
    if (gCompany->Search(code, kEmployeeAccounts)) {
        txtAccount[0]->setText(gCompany->CompanyCode);
        txtAccount[1]->setText(u' ' + gCompany->CompanyName);
        return true;
    }
    Prompt::message(QStringLiteral("Account code does not exist."), QStringLiteral("Tablora"),
                    Prompt::Icon::Exclamation);
    return !txtAccount[0]->isEnabled();
}

void frmEmployeeReport::businessClassValidate() {
    clsBusinessClass businessClass;
    businessClass.setActiveConnection(&db());
    if (businessClass.SearchBusinessClass(txtAccount[3]->text().trimmed())) {
        txtAccount[3]->setText(businessClass.Code);
        txtAccount[2]->setText(businessClass.Description);
        return;
    }
    Prompt::message(QStringLiteral("Business Class doesn't exists."), QStringLiteral("MESSAGE"),
                    Prompt::Icon::Information);
}

QVariantList frmEmployeeReport::reportValues() {
    Recordset account = db().call(QStringLiteral("Billing..sp_Pars_GetAccountName"), {txtAccount[0]->text().trimmed()});
    const QString company = account.eof() ? QString() : account.text(QStringLiteral("Company"));
    const QString address = account.eof() ? QString() : account.text(QStringLiteral("Address"));
    const QString type = optInPatient->isChecked()    ? QStringLiteral("I")
                         : optOutPatient->isChecked() ? QStringLiteral("O")
                                                      : QStringLiteral("A");
    return {chkBC->isChecked() ? QString() : txtAccount[0]->text().trimmed(),
            gHospitalAddress,
            company.toUpper(),
            address.toUpper(),
            reportDateText(dtpBeginningDate->date()),
            reportDateText(dtpEndDate->date()),
            type,
            chkBC->isChecked() ? txtAccount[3]->text().trimmed() : QString()};
}

void frmEmployeeReport::optOptions_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    if (!BoxCheck::allPass(m_boxChecks)) return;
    runShowingError([this] {
        const QString file = chkBC->isChecked() ? QStringLiteral("EmployeeMedBC_Summary.rpt")
                                                : QStringLiteral("EmployeeMed_Summary.rpt");
        ShowReport(OpenReportWithParameters(ResolveReportPath(file), reportValues()), true,
                   QStringLiteral("Employee Medicines"), false, true);
    });
}

}  // namespace tablora
