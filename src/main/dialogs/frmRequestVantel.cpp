/*
 * Shows package requests in two linked grids, the requests above and the lines of the current
 * request below, and processes the current one. Showing the window, changing the view type or
 * pressing Enter in the search box all go through reloadBoth(), which loads the list first and
 * then the lines of its first row. Moving to another row reloads the lines alone. Processing calls
 * a stored procedure through SavePackage(), reloads both grids, and then shows either the error or
 * the charge slip report. The charge slip in column 4 of the upper grid is the key that ties these
 * steps together.
 */
#include "main/dialogs/frmRequestVantel.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "reports/engine/frmView.h"
#include "suite/SessionLogin.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tablora {

namespace {

// Columns are split at "|". ChargeSlip must stay the fifth one, index 4, because
// currentChargeSlip() reads it there; the header fields are bound from column 0 in this order.
const QString kHeaderFormat = QStringLiteral(
    "<Hosp No.         |<ID No.            |<Patient Name                                    |<Company                 "
    "                 |<ChargeSlip               ");
// The first column is blank and takes no data: the detail fields are bound from column 1, so
// Charge Slip is column 1 and Status column 6.
const QString kDetailsFormat = QStringLiteral(
    "   |<Charge Slip         |<Item Code       |<Item Name                                    |<Quantity  |<Amount    "
    "            |Status                                  ");

// Header texts and widths: the padded header gives the width in characters.
void applyFormat(FlexGrid& grid, const QString& format) {
    grid.setFormatString(format);
    const QStringList parts = format.split(u'|');
    // Pixels times 15 gives twips at 96 dpi, the unit the column widths are set in here.
    const int charTwips = grid.fontMetrics().averageCharWidth() * 15;
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts[c];
        if (text.startsWith(u'<')) text = text.mid(1);
        grid.setTextMatrix(0, c, text.trimmed());
        // The width comes from the padded text, before trimming. "Quantity" with its two trailing
        // spaces is 10 characters, so with an average character of 7 pixels the column gets 10 * 7
        // * 15 = 1050 twips. Removing spaces from a format string narrows the column.
        grid.setColWidth(c, int(text.size()) * charTwips);
    }
}

// Fields in order from the first data column; no rows leaves the rows with empty cells.
void bind(FlexGrid& grid, const Recordset& rs, int firstCol) {
    // The row count is left as it was and the cells are blanked, so the grid keeps a data row to
    // stand on. Row 0, the header, is not touched.
    if (rs.RecordCount() <= 0) {
        for (int r = 1; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c) grid.setTextMatrix(r, c, QString());
        return;
    }
    // The column count grows when needed but does not shrink: six fields from column 1 need seven
    // columns. The extra row in the next step is the header.
    grid.setCols(qMax(grid.Cols(), firstCol + rs.fieldCount()));
    grid.setRows(rs.RecordCount() + 1);
    int r = 1;
    for (const QVariantList& row : rs.rows()) {
        for (int c = 0; c < row.size(); ++c)
            grid.setTextMatrix(r, firstCol + c, row[c].isNull() ? QString() : row[c].toString());
        ++r;
    }
}

// Builds a captioned frame around a new grid and adds the frame to the given layout. The frame is
// the grid's parent and so owns it.
FlexGrid* grid(QWidget* parent, const char* name, const char* frameName, const char* caption, QLayout* into) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto* layout = new QVBoxLayout(frame);
    auto* g = new FlexGrid(frame);
    g->setObjectName(QString::fromLatin1(name));
    // One header row and one data row, so that row 1 exists before the first load.
    g->setRows(2);
    layout->addWidget(g);
    into->addWidget(frame);
    return g;
}

}  // namespace

frmRequestVantel::frmRequestVantel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmRequestVantel"));
    setWindowTitle(QStringLiteral("Package Request Status"));
    setFont(windowFont());
    resize(twips(10095), twips(6840));
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search Package # or  Last Name:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    search->addWidget(label);
    txtSearchPackage = new QLineEdit(this);
    txtSearchPackage->setObjectName(QStringLiteral("txtSearchPackage"));
    txtSearchPackage->installEventFilter(this);
    search->addWidget(txtSearchPackage);
    auto* options = new QGroupBox(QStringLiteral("View Type"), this);
    options->setObjectName(QStringLiteral("fraOptions"));
    auto* optionRow = new QHBoxLayout(options);
    optPending[0] = new QRadioButton(QStringLiteral("Pendings"), options);
    optPending[1] = new QRadioButton(QStringLiteral("Show all"), options);
    for (int i = 0; i < 2; ++i) {
        optPending[i]->setObjectName(QStringLiteral("optPending_%1").arg(i));
        optionRow->addWidget(optPending[i]);
        // clicked comes from the user and not from setChecked(), so choosing the default option
        // below does not query the database while the window is still being built.
        connect(optPending[i], &QRadioButton::clicked, this, [this] {
            reportAndEnd(QStringLiteral("prjTablora.frmRequestVantel.optPending_Click"), [this](ErrorScope& scope) {
                scope.line(100);
                reloadBoth();
            });
        });
    }
    optPending[0]->setChecked(true);
    search->addWidget(options);
    layout->addLayout(search);
    grdList = grid(this, "grdList", "Frame1", "Header", layout);
    grdDetails = grid(this, "grdDetails", "Frame3", "Details", layout);
    applyFormat(*grdList, kHeaderFormat);
    applyFormat(*grdDetails, kDetailsFormat);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdProcess = new QPushButton(QStringLiteral("Process"), this);
    cmdProcess->setObjectName(QStringLiteral("cmdProcess"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdProcess, cmdExit}) {
        // Keeps Enter from pressing Process or Exit by way of the dialog's default button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdProcess, &QPushButton::clicked, this, &frmRequestVantel::cmdProcess_Click);
    const auto showLines = [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmRequestVantel.grdList_Click"), [this](ErrorScope& scope) {
            scope.line(100);
            Load_VantelRequestDetails(currentChargeSlip());
        });
    };
    // Follows the current cell, so moving by keyboard loads the lines as well as a mouse click.
    // Load_VantelRequest() blocks this signal while it refills the list.
    connect(grdList, &FlexGrid::RowColChange, this, showLines);
}

void frmRequestVantel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    reportAndEnd(QStringLiteral("prjTablora.frmRequestVantel.Form_Load"), [this](ErrorScope& scope) {
        scope.line(100);
        // The date is taken from the server and must be set before the reload, because the list
        // query sends it.
        dtTransDate = GetServerDate().date();
        scope.line(102);
        reloadBoth();
    });
}

QString frmRequestVantel::viewOption() const {
    return optPending[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

QString frmRequestVantel::currentChargeSlip() const {
    // Row 0 is the header, so anything below 1 is read as row 1. A row past the end gives an empty
    // slip.
    const int row = qMax(1, grdList->Row());
    return row < grdList->Rows() ? grdList->TextMatrix(row, 4) : QString();
}

void frmRequestVantel::reloadBoth() {
    Load_VantelRequest();
    // Read after the list is loaded, so the slip belongs to the new first row and not to the row
    // that was current before.
    const QString slip = currentChargeSlip();
    Load_VantelRequestDetails(slip);
}

void frmRequestVantel::Load_VantelRequest() {
    Recordset rs = db().call(QStringLiteral("Pharma_GetVantelRequest_Header"),
                             {QStringLiteral("PH"), dtTransDate, viewOption(), txtSearchPackage->text()});
    // Filling the grid and setting its row could fire RowColChange and load the lines along the
    // way. With the signals blocked, a caller has to load the lines itself, as reloadBoth() does.
    QSignalBlocker quiet(grdList);
    bind(*grdList, rs, 0);
    // Applied again after binding, so header texts and widths hold for the refilled grid.
    applyFormat(*grdList, kHeaderFormat);
    grdList->setRow(1);
}

void frmRequestVantel::Load_VantelRequestDetails(const QString& chargeSlip) {
    // The slip is sent even when empty; if no lines come back, bind() blanks the lines of the
    // earlier request.
    Recordset rs = db().call(QStringLiteral("Pharma_GetVantelRequest_Details"), {chargeSlip, viewOption()});
    bind(*grdDetails, rs, 1);
    applyFormat(*grdDetails, kDetailsFormat);
}

// Turns exceptions into a false result, so the caller can reload the grids before it reports the
// failure. lastError is cleared first and so describes the latest attempt.
bool frmRequestVantel::SavePackage(const QString& chargeSlip) {
    lastError.clear();
    try {
        db().call(QStringLiteral("Pharma_GetVantelRequest_Process"),
                  {chargeSlip, gCurrentUser ? gCurrentUser->EmployeeCode : gUserCode, QStringLiteral("PH")});
        return true;
    } catch (const AppError& e) {
        lastError = e.description();
    } catch (const std::exception& e) {
        lastError = QString::fromLocal8Bit(e.what());
    }
    return false;
}

void frmRequestVantel::cmdProcess_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmRequestVantel.cmdProcess_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        // Kept in a local because the reload below returns to row 1, which may be another request.
        // An empty slip means there is nothing to process.
        const QString slip = currentChargeSlip().trimmed();
        if (slip.isEmpty()) return;
        scope.line(102);
        const bool processed = SavePackage(slip);
        // Processed requests leave the pending list at once.
        reloadBoth();
        // Shown after the reload, so the grids already reflect the database when the message
        // appears.
        if (!processed) {
            ShowError(lastError);
            return;
        }
        scope.line(104);
        // The shared viewer needs both the report number and the slip before it is shown.
        frmView& view = frmView::instance();
        view.WhatReport = 72;
        view.Chargeslip = slip;
        Prompt::exec(&view);
    });
}

bool frmRequestVantel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearchPackage && event->type() == QEvent::KeyPress) {
        // Main-keyboard Enter and keypad Enter have different key codes; both start the search.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            reportAndEnd(QStringLiteral("prjTablora.frmRequestVantel.txtSearchPackage_KeyDown"),
                         [this](ErrorScope& scope) {
                             scope.line(100);
                             reloadBoth();
                         });
            // Consumes the key, so neither the line edit nor the dialog acts on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
