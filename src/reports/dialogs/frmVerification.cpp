/*
 * Looks up a typed reference number in the database and, when a record comes back, hands it to the
 * shared report view. The modal dialog takes its report code from the opener's settings. The
 * lookup runs from two places, the OK click and the event filter that watches the box lose focus,
 * and both send the focus back when it returns false. OK fills the view's fields first and then
 * shows the report window, leaving this dialog open.
 */
#include "reports/dialogs/frmVerification.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/frmView.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

frmVerification::frmVerification(int reportType, QWidget* parent) : QDialog(parent), ReportType(reportType) {
    setObjectName(QStringLiteral("frmVerification"));
    setWindowTitle(QStringLiteral("Verification"));
    auto* heading = new QLabel(QStringLiteral("Verification"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    txtRefNum = new QLineEdit(this);
    txtRefNum->setObjectName(QStringLiteral("txtRefNum"));
    txtRefNum->setMaxLength(10);
    optOptions[0] = new QPushButton(QStringLiteral("&OK       "), this);
    optOptions[1] = new QPushButton(QStringLiteral("&Cancel  "), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Reference #: "), this), 1, 0);
    grid->addWidget(txtRefNum, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"), this), 2, 0, 1, 3);
    // The index ties each button to its action: 0 sits in column 1 and runs the lookup, 1 sits in
    // column 2 and closes.
    for (int i = 0; i < 2; ++i) {
        optOptions[i]->setObjectName(QStringLiteral("optOptions_%1").arg(i));
        optOptions[i]->setFlat(true);
        optOptions[i]->setAutoDefault(false);
        grid->addWidget(optOptions[i], 3, i + 1);
        connect(optOptions[i], &QPushButton::clicked, this, [this, i] { optOptions_Click(i); });
    }
    installReportKeys(this);
    txtRefNum->installEventFilter(this);
}

bool frmVerification::open(const QMap<QString, QString>& settings) {
    frmVerification dialog(openerReportType(settings));
    Prompt::exec(&dialog);
    // The result is false however the dialog ended, so it tells the caller nothing about the
    // choice made.
    return false;
}

bool frmVerification::txtRefNum_Validate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Recordset rs = db().call(QStringLiteral("Billing..sp_PARS_SearchRefNum"), {txtRefNum->text().trimmed()});
        QApplication::restoreOverrideCursor();
        if (!rs.eof()) return true;
        Prompt::message(QStringLiteral("Document doesn't exist!"), QStringLiteral("Notification"),
                        Prompt::Icon::Information);
        return false;
    } catch (...) {
        // The wait cursor comes off before the message shows. A lookup that throws returns true,
        // so the focus may move on and OK goes ahead to the report.
        QApplication::restoreOverrideCursor();
        Prompt::message(describeCurrentException(), QStringLiteral("Error"), Prompt::Icon::Critical);
        return true;
    }
}

void frmVerification::optOptions_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    // The box is validated as the focus leaves it for OK.
    if (!txtRefNum_Validate()) {
        txtRefNum->setFocus();
        return;
    }
    frmView& view = frmView::instance();
    view.vlRefnum = txtRefNum->text().trimmed();
    view.WhatReport = qint16(ReportType);
    showReportWindow();
}

bool frmVerification::eventFilter(QObject* watched, QEvent* event) {
    // Leaving for OK validates in its click; leaving for Cancel validates nothing.
    if (event->type() == QEvent::FocusOut && watched == txtRefNum) {
        // The focus widget is null when no widget of the program takes the focus, and then no
        // lookup runs.
        QWidget* next = QApplication::focusWidget();
        if (next && next != optOptions[0] && next != optOptions[1] && !txtRefNum_Validate())
            QMetaObject::invokeMethod(txtRefNum, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
