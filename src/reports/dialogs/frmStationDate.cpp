/*
 * Lets the user pick a station and a day, then shows report 32 for them in the shared frmView. The
 * constructor builds the controls, sets the date and loads the stations, so the dialog is ready
 * once constructed. The station name is what the user sees, while its code travels as item data
 * and is what the report receives.
 */
#include "reports/dialogs/frmStationDate.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/DateBox.h"
#include "platform/Prompt.h"
#include "reports/engine/frmView.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tablora {

frmStationDate::frmStationDate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStationDate"));
    setWindowTitle(QStringLiteral("Census Station"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(312, 143);
    auto* stationLabel = new QLabel(QStringLiteral("Station : "), this);
    stationLabel->setObjectName(QStringLiteral("Label1_0"));
    auto* dateLabel = new QLabel(QStringLiteral("Date :"), this);
    dateLabel->setObjectName(QStringLiteral("Label1_1"));
    for (QLabel* l : {stationLabel, dateLabel}) l->setForegroundRole(QPalette::Highlight);
    cboStation = new QComboBox(this);
    cboStation->setObjectName(QStringLiteral("cboStation"));
    // Only listed stations can be chosen, so a selected entry brings its own code and typed text
    // needs no checking.
    cboStation->setEditable(false);
    dpStartDate = new DateBox(this);
    dpStartDate->setObjectName(QStringLiteral("dpStartDate"));
    dateLabel->setBuddy(dpStartDate);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    cmdGenerate = new QPushButton(QStringLiteral("&Generate Report"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(stationLabel, 0, 0);
    grid->addWidget(cboStation, 0, 1, 1, 2);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(dpStartDate, 1, 1);
    grid->addWidget(line, 2, 0, 1, 3);
    grid->addWidget(cmdGenerate, 3, 2);
    grid->addWidget(cmdClose, 4, 2);

    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The day comes from the server, so a wrong workstation clock does not shift the default. The
    // time part plays no role, as only the date is read later.
    dpStartDate->setDateTime(GetServerDate());
    LoadStation();
}

void frmStationDate::LoadStation() {
    cboStation->clear();
    // The status is bound as a parameter. Sorting by upper case first puts names that differ only
    // in case side by side, and the second key settles their order.
    Recordset rs = db().open(QStringLiteral("Select Station, StationID From Build_File..tbCoStation "
                                            "Where Status = %1 Order By UPPER(Station), Station")
                                 .arg(textKey()),
                             {QStringLiteral("A")});
    for (; !rs.eof(); rs.MoveNext())
        cboStation->addItem(rs.text(QStringLiteral("Station")), rs.text(QStringLiteral("StationID")));
    // An empty list keeps index -1, where currentData is invalid and StationCode returns an empty
    // string.
    if (cboStation->count() > 0) cboStation->setCurrentIndex(0);
}

QString frmStationDate::StationCode() const { return cboStation->currentData().toString(); }

void frmStationDate::cmdGenerate_Click() {
    frmView& view = frmView::instance();
    view.WhatReport = 32;
    // Month comes before day, both with two digits, so the fifth of March starts with 03/05.
    view.StartDate = dpStartDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    view.Station = StationCode();
    // The fields above must be set first, because this call runs the view modally and returns only
    // when it closes.
    Prompt::exec(&view);
}

}  // namespace tablora
