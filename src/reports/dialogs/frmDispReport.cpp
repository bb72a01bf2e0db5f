#include "reports/dialogs/frmDispReport.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tablora {

frmDispReport::frmDispReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDispReport"));
    setWindowTitle(QStringLiteral("Dispenser Report"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    buildLayout();
    dpEndDate->hide();
    lblTo->hide();
    LoadShift();
}

void frmDispReport::buildLayout() {
    auto* frame1 = new QGroupBox(QStringLiteral("Enter Dispenser Code and Report Date"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    txtIssued = new QLineEdit(frame1);
    txtIssued->setObjectName(QStringLiteral("txtIssued"));
    txtIssued->setMaxLength(10);
    cmdSearch = new QPushButton(QStringLiteral("..."), frame1);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    lblIssued = new QLabel(frame1);
    lblIssued->setObjectName(QStringLiteral("lblIssued"));
    lblIssued->setFrameShape(QFrame::Box);
    const QDate today = QDate::currentDate();
    dpReportDate = reportDatePicker(frame1, QStringLiteral("dpReportDate"), today, true);
    lblTo = new QLabel(QStringLiteral("to"), frame1);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    dpEndDate = reportDatePicker(frame1, QStringLiteral("dpEndDate"), today, true);
    dpReportDate->setAccessibleName(QStringLiteral("Starting Date"));
    dpEndDate->setAccessibleName(QStringLiteral("Ending Date"));
    chkShift = new QCheckBox(QStringLiteral("Shift"), frame1);
    chkShift->setObjectName(QStringLiteral("chkShift"));
    chkShift->setStyleSheet(QStringLiteral("color: red;"));
    fraShift = new QGroupBox(frame1);
    fraShift->setObjectName(QStringLiteral("fraShift"));
    fraShift->setEnabled(false);
    optFirst = new QRadioButton(QStringLiteral("7 am - 3 pm"), fraShift);
    optFirst->setObjectName(QStringLiteral("optFirst"));
    optSecond = new QRadioButton(QStringLiteral("3 pm - 11 pm"), fraShift);
    optSecond->setObjectName(QStringLiteral("optSecond"));
    optThird = new QRadioButton(QStringLiteral("11 pm - 7 am"), fraShift);
    optThird->setObjectName(QStringLiteral("optThird"));
    auto* shifts = new QHBoxLayout(fraShift);
    auto* shiftGroup = new QButtonGroup(fraShift);
    for (QRadioButton* o : {optFirst, optSecond, optThird}) {
        shifts->addWidget(o);
        shiftGroup->addButton(o);
    }
    shiftGroup->setExclusive(false);
    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* modes = new QHBoxLayout(frame2);
    const char* captions[] = {"Daily", "Range (Distribution)"};
    for (int i = 0; i < 2; ++i) {
        optDaily[i] = new QRadioButton(QLatin1String(captions[i]), frame2);
        optDaily[i]->setObjectName(QStringLiteral("optDaily_%1").arg(i));
        modes->addWidget(optDaily[i]);
        connect(optDaily[i], &QRadioButton::clicked, this, [this] {
            dpEndDate->setVisible(optDaily[1]->isChecked());
            lblTo->setVisible(optDaily[1]->isChecked());
        });
    }
    optDaily[0]->setChecked(true);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* inner = new QGridLayout(frame1);
    inner->addWidget(txtIssued, 0, 0);
    inner->addWidget(cmdSearch, 0, 1);
    inner->addWidget(lblIssued, 0, 2, 1, 2);
    inner->addWidget(dpReportDate, 1, 0);
    inner->addWidget(lblTo, 1, 1);
    inner->addWidget(dpEndDate, 1, 2);
    inner->addWidget(chkShift, 2, 0);
    inner->addWidget(fraShift, 3, 0, 1, 4);
    auto* grid = new QGridLayout(this);
    grid->addWidget(frame1, 0, 0, 1, 2);
    grid->addWidget(frame2, 1, 0, 1, 2);
    grid->addWidget(cmdGenerate, 2, 0);
    grid->addWidget(cmdClose, 2, 1);

    connect(chkShift, &QCheckBox::toggled, this, [this](bool on) {
        fraShift->setEnabled(on);
        if (on)
            optFirst->setChecked(true);
        else
            ClearShift();
    });
    connect(optFirst, &QRadioButton::clicked, this,
            [this] { optSecond->setChecked(false), optThird->setChecked(false); });
    connect(optSecond, &QRadioButton::clicked, this,
            [this] { optFirst->setChecked(false), optThird->setChecked(false); });
    connect(optThird, &QRadioButton::clicked, this,
            [this] { optFirst->setChecked(false), optSecond->setChecked(false); });
    connect(txtIssued, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdSearch->setEnabled(!t.isEmpty()); });
    // An edited code no longer names the dispenser shown.
    connect(txtIssued, &QLineEdit::textEdited, this, [this] {
        if (!dispenserResolved()) lblIssued->clear();
    });
    connect(txtIssued, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

bool frmDispReport::open(const QMap<QString, QString>&) {
    frmDispReport dialog;
    Prompt::exec(&dialog);
    return false;
}

void frmDispReport::LoadShift() {
    Recordset rs = db().open(QStringLiteral("Select * from tbShiftDesc"));
    if (rs.eof()) return;
    optFirst->setText(rs.text(QStringLiteral("FirstShift")));
    optSecond->setText(rs.text(QStringLiteral("SecondShift")));
    optThird->setText(rs.text(QStringLiteral("ThirdShift")));
}

void frmDispReport::ClearShift() {
    for (QRadioButton* o : {optFirst, optSecond, optThird}) o->setChecked(false);
}

bool frmDispReport::dispenserResolved() const {
    const QString code = txtIssued->text().trimmed();
    return code.isEmpty() || code == m_resolvedCode;
}

void frmDispReport::cmdSearch_Click() {
    const QString code = txtIssued->text().trimmed();
    if (gDispenser->Search(code)) {
        m_resolvedCode = gDispenser->Code;
        lblIssued->setText(gDispenser->DispenserName);
        cmdGenerate->setFocus();
        return;
    }
    const QString chosen = gDispenserList->ShowList(code).trimmed();
    if (chosen.isEmpty() || !gDispenser->Search(chosen)) return;
    m_resolvedCode = gDispenser->Code;
    txtIssued->setText(u' ' + gDispenser->Code);
    lblIssued->setText(u' ' + gDispenser->DispenserName);
    cmdGenerate->setFocus();
}

void frmDispReport::cmdGenerate_Click() {
    // A report is for a dispenser found, or for all of them.
    if (!dispenserResolved()) cmdSearch_Click();
    if (!dispenserResolved()) return;
    const QString shift = optFirst->isChecked()    ? QStringLiteral("1")
                          : optSecond->isChecked() ? QStringLiteral("2")
                          : optThird->isChecked()  ? QStringLiteral("3")
                                                   : QString();
    frmView& view = frmView::instance();
    view.DispenserCode = txtIssued->text().trimmed();
    if (optDaily[0]->isChecked()) {
        view.ReportDate = dpReportDate->date();
    } else {
        view.StartDate = reportDateText(dpReportDate->date());
        view.EndDate = reportDateText(dpEndDate->date());
    }
    view.Shift = shift;
    view.WhatReport = optDaily[0]->isChecked() ? 11 : 20;
    showReportWindow();
}

void frmDispReport::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tablora
