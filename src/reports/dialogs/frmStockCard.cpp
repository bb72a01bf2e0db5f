/*
 * Shows the movements of one item at one location over a period, and prints them as a stock card.
 * The location name is resolved to an ID kept in locationTag, which the header query, the listing
 * and the printout all use, so it has to be valid before any of them runs. The product code is
 * resolved through the barcode lookup, then the header query, then the item lookup window.
 * cmdOK_Click repeats these checks, refreshes the header and fills the grid. Printing becomes
 * possible once a listing has returned rows.
 */
#include "reports/dialogs/frmStockCard.h"
#include "app/GridUtils.h"
#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "platform/TaskProgress.h"
#include "reports/dialogs/ReportDialogs.h"
#include "reports/engine/ReportReading.h"
#include "reports/engine/ReportService.h"
#include "shared/frmItemLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

namespace tablora {

namespace {

QLineEdit* box(QWidget* parent, const char* name, bool locked) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(locked);
    return edit;
}

// Builds the location query from the flags. A flag column holding 0 means yes here, as
// ValidateLocation also reads it. The order flag counts only when neither warehouse nor dispensing
// is asked for, and with no flag set the locations that are active or have no status are listed.
QString locationStatement(bool dispensing, bool warehouse, bool forPO) {
    // The brackets are needed because AND binds tighter than OR. Without them a location with a
    // null status would pass whatever its warehouse or dispensing flag says.
    const QString active = QStringLiteral("( Not Status = 'I' or Status is Null )");
    QString where = QStringLiteral("Not Status = 'I' or Status is Null ");
    if (warehouse && dispensing)
        where = QStringLiteral("( isWarehouse = 0 or isDispensingArea = 0 ) AND ") + active;
    else if (warehouse)
        where = QStringLiteral("isWarehouse = 0 AND ") + active;
    else if (dispensing)
        where = QStringLiteral("isDispensingArea = 0 AND ") + active;
    else if (forPO)
        where = QStringLiteral("AllowOrder = 1 AND ") + active;
    return QStringLiteral("Select Location, LocationID From tbInvLocation Where ") + where +
           QStringLiteral(" ORDER BY Location");
}

// Each heading padded with blanks to its length, and its width in twips (0: the grid's own).
struct StockHeading {
    int column;
    const char* text;
    int length;
    int width;
};
// Columns 9 to 13 have no entry, so cmdOK_Click leaves their headings and widths alone.
const StockHeading kHeadings[] = {{0, "Date", 14, 0},
                                  {1, "Account", 14, 800},
                                  {2, "Emp.#", 14, 700},
                                  {3, "ID #", 14, 800},
                                  {4, "Patient Name", 15, 2800},
                                  {5, "Ref. #", 14, 2300},
                                  {6, "Transaction Description", 28, 600},
                                  {7, "Quantity", 12, 600},
                                  {8, "Clerk", 12, 600},
                                  {14, "clsCurrentUser", 37, 2000},
                                  {15, "RR #", 12, 1300},
                                  {16, "Posting Date", 23, 0}};

}  // namespace

frmStockCard::frmStockCard(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStockCard"));
    setWindowTitle(QStringLiteral("Stock Card"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    buildLayout();
    installReportKeys(this);
    // The checks need the boxes from buildLayout. The location stands ahead of the product because
    // the product check reads the locationTag that the location check writes. The product check
    // reports success even if its box ends up empty, which is why cmdOK_Click tests the code
    // itself.
    m_boxChecks = {new BoxCheck(cboLocation, [this] { return cboLocation_Validate(); }),
                   new BoxCheck(txtProdCode, [this] {
                       txtProdCode_Validate();
                       return true;
                   })};
    Form_Load();
}

void frmStockCard::buildLayout() {
    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    // Typed text is not added to the list, so the box may show a name that is no location.
    // cboLocation_Validate looks it up in the database for that reason.
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    txtProdCode = box(this, "txtProdCode", false);
    txtProdCode->setMaxLength(20);
    txtProdName = box(this, "txtProdName", true);
    txtLastInvCount = box(this, "txtLastInvCount", false);
    txtOnHand = box(this, "txtOnHand", true);
    txtAveCons = box(this, "txtAveCons", true);
    txtAveCost = box(this, "txtAveCost", true);
    txtListCost = box(this, "txtListCost", true);
    const QDate today = QDate::currentDate();
    txtStartDate = reportDatePicker(this, QStringLiteral("txtStartDate"), today, false);
    txtEndDate = reportDatePicker(this, QStringLiteral("txtEndDate"), today, false);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    grdStock = new ListGrid(this);
    grdStock->setObjectName(QStringLiteral("grdStock"));
    // The entered signal that drives the row tooltip is sent during plain hovering only when mouse
    // tracking is on.
    grdStock->setMouseTracking(true);
    grdStock->setFiguresShownWhole();
    auto* order = new QGroupBox(QStringLiteral("Order by Transaction Date"), this);
    optDESC = new QRadioButton(QStringLiteral("Descending"), order);
    optDESC->setObjectName(QStringLiteral("optDESC"));
    optDESC->setChecked(true);
    optASC = new QRadioButton(QStringLiteral("Ascending"), order);
    optASC->setObjectName(QStringLiteral("optASC"));
    auto* orderLayout = new QHBoxLayout(order);
    orderLayout->addWidget(optDESC);
    orderLayout->addWidget(optASC);
    chkTabular = new QCheckBox(QStringLiteral("&Tabular Form"), this);
    chkTabular->setObjectName(QStringLiteral("chkTabular"));
    chkTabular->setChecked(true);
    cmdPrint = new QPushButton(QStringLiteral("&Print Stock Card"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));

    auto* grid = new QGridLayout(this);
    const auto row = [&](int r, int c, const char* caption, QWidget* w) {
        grid->addWidget(reportCaption(this, QString::fromUtf8(caption), w), r, c);
        grid->addWidget(w, r, c + 1);
    };
    row(0, 0, "Location", cboLocation);
    row(1, 0, "Product Code", txtProdCode);
    row(2, 0, "Name && Desc.", txtProdName);
    row(3, 0, "Last  Inventory Count", txtLastInvCount);
    row(0, 2, "On Hand", txtOnHand);
    row(1, 2, "Packing", txtAveCons);
    row(2, 2, "Average Cost", txtAveCost);
    row(3, 2, "List Cost", txtListCost);
    row(4, 0, "Report Period:   From", txtStartDate);
    row(4, 2, "To", txtEndDate);
    grid->addWidget(order, 5, 0, 1, 2);
    grid->addWidget(chkTabular, 5, 2);
    grid->addWidget(cmdOK, 5, 3);
    grid->addWidget(grdStock, 6, 0, 1, 4);
    grid->addWidget(cmdPrint, 7, 2);
    grid->addWidget(cmdClose, 7, 3);
    for (QLabel* l : findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
    // Tab goes along the window's rows, left to right.
    QWidget* previous = cboLocation;
    // Each step links the previous widget to the next and then moves on: location to on hand, on
    // hand to product code, and so forth. A widget added to the window needs a place in this list
    // to be reached in row order.
    for (QWidget* next : std::initializer_list<QWidget*>{
             txtOnHand, txtProdCode, txtAveCons, txtProdName, txtAveCost, txtLastInvCount, txtListCost, txtStartDate,
             txtEndDate, optDESC, optASC, chkTabular, cmdOK, grdStock, cmdPrint, cmdClose})
        setTabOrder(std::exchange(previous, next), next);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // Uses clicked rather than toggled, so a choice set from code starts no query and one click
    // lists once, though switching changes both buttons.
    connect(optASC, &QRadioButton::clicked, this, [this] { cmdOK_Click(); });
    connect(optDESC, &QRadioButton::clicked, this, [this] { cmdOK_Click(); });
    // Changing either date makes OK available again. These handlers also run when Form_Load sets
    // the dates.
    connect(txtStartDate, &QDateEdit::dateChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(txtEndDate, &QDateEdit::dateChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(txtProdCode, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdOK->setEnabled(!text.isEmpty()); });
    // textEdited fires for typing but not for setText, so replacing the text here does not call
    // this handler again. setText moves the cursor to the end, so its position is put back to let
    // the user edit in the middle of a code.
    connect(txtProdCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = txtProdCode->cursorPosition();
        txtProdCode->setText(text.toUpper());
        txtProdCode->setCursorPosition(at);
    });
    // Model row 0 is row 1 for TextMatrix, hence the added 1. The tooltip shows the first column
    // of the hovered row.
    connect(grdStock, &QAbstractItemView::entered, this,
            [this](const QModelIndex& hovered) { grdStock->setToolTip(grdStock->TextMatrix(hovered.row() + 1, 0)); });
}

void frmStockCard::Form_Load() {
    move(twips(30), twips(200));
    LoadLocation(cboLocation, true, true, true, false, false);
    const QDate serverDay = GetServerDate().date();
    txtStartDate->setDate(serverDay);
    // The server's day is the latest end date the user can enter. The limit is set before the date
    // so that both rest on the same clock.
    txtEndDate->setMaximumDate(serverDay);
    txtEndDate->setDate(serverDay);
    // Must come after the dates are set, since their change handlers enable the button. It stays
    // off until an edit or a passed check enables it.
    cmdOK->setEnabled(false);
    cmdPrint->setEnabled(false);
}

// Fills the list with names only and, if asked, selects the default location and stores its ID.
// The selective form takes the user's own locations from a stored procedure and ignores the other
// filter flags. Errors are shown and not passed on, so the window still opens.
void frmStockCard::LoadLocation(QComboBox* objLocation, bool blnDispensingArea, bool blnLoadDefault, bool blnWarehouse,
                                bool blnForPO, bool blnSelective) {
    // Cleared first, so a failed query or a missing default leaves no ID from an earlier location
    // behind.
    locationTag.clear();
    try {
        Recordset rs = blnSelective ? db().call(QStringLiteral("sp_Inv_UserLocation"), {gUserCode})
                                    : db().open(locationStatement(blnDispensingArea, blnWarehouse, blnForPO));
        // With no rows the list keeps its former entries, since clearing happens only once there
        // is something to put in.
        if (!rs.isEmpty()) {
            objLocation->clear();
            for (; !rs.eof(); rs.MoveNext()) objLocation->addItem(rs.text(QStringLiteral("Location")));
        }
        if (!blnLoadDefault) return;
        Recordset def = db().open(QStringLiteral("Select Location, LocationID From tbInvLocation Where LocationID = %1 "
                                                 "ORDER BY Location")
                                      .arg(textKey()),
                                  {gStockCardLocationID});
        if (def.eof()) return;
        // Name and ID are set together from the same row, so the text on screen and the ID used by
        // the queries match.
        objLocation->setCurrentText(def.text(QStringLiteral("Location")));
        locationTag = def.text(QStringLiteral("LocationID"));
    } catch (...) {
        Prompt::message(QStringLiteral("Called from: Sub LoadLocation -") + describeCurrentException(), kProgramTitle);
    }
}

// Looks a location up by its exact name and returns its ID and whether it is a warehouse or
// dispensing area. An unknown name gives an empty ID and false without a message. The right to the
// location is tested only when blnCheckRight is set.
bool frmStockCard::ValidateLocation(const QString& lstrLocation, QString& lstrLocationID, bool& lblnWarehouse,
                                    bool blnCheckRight) {
    try {
        Recordset rs = db().open(QStringLiteral("Select * From tbInvLocation Where Location = %1").arg(textKey()),
                                 {lstrLocation});
        if (rs.eof()) {
            lstrLocationID.clear();
            lblnWarehouse = false;
            return false;
        }
        lstrLocationID = rs.text(QStringLiteral("LocationID"));
        const QString type = rs.text(QStringLiteral("inventorytype"));
        lblnWarehouse = rs.value(QStringLiteral("IsWareHouse")).toInt() == 0 ||
                        rs.value(QStringLiteral("IsDispensingArea")).toInt() == 0;
        if (!blnCheckRight) return true;
        // No right at all refuses each location, and "A" opens them all. Any other value must
        // occur within the location's type, so "M" passes for "MS" but not for "S". A location
        // without a type is open to anyone with some right.
        const bool refused = gStockCardInventoryTypes.isEmpty() ||
                             (gStockCardInventoryTypes != QLatin1String("A") && !type.isEmpty() &&
                              !type.contains(gStockCardInventoryTypes));
        if (!refused) return true;
        lstrLocationID.clear();
        Prompt::message(QStringLiteral("Unauthorized Access..."), kProgramTitle);
        return false;
    } catch (...) {
        Prompt::message(describeCurrentException(), kProgramTitle);
        return false;
    }
}

bool frmStockCard::cboLocation_Validate() {
    QString id;
    bool warehouse = false;
    const bool ok = ValidateLocation(cboLocation->currentText(), id, warehouse, true);
    cmdOK->setEnabled(ok);
    // Stored even when the check fails: an unknown or refused location empties the tag, so later
    // queries cannot run against the location chosen before.
    locationTag = id;
    return ok;
}

// Reads the item's figures at the current location and returns false when that location has no row
// for it. It relies on locationTag and the product code being set, and is called both when the
// code is checked and again before each listing.
bool frmStockCard::loadHeader() {
    const QString name = sqlConcat(
        {QStringLiteral("isnull(b.ItemName,'')"), QStringLiteral("' '"), QStringLiteral("isnull(b.itemdesc,'')")});
    // Packing is taken from the location, then from the item master, then as 1: empty here and 12
    // in the master gives 12, empty in both gives 1. The left join keeps an item that has no
    // master row, with costs of 0. Both markers are replaced by the same placeholder, so the
    // values must follow in the order location, item.
    Recordset rs = db().open(
        QStringLiteral("select a.ItemID, ") + name +
            QStringLiteral(
                " as ProdName, isnull(a.OnHand,0) as onhand, isnull(b.AverageCost,0) as AverageCost, "
                "case when a.Packing is null then isnull(b.Packing,1) else isnull(a.packing,1) end as Packing, "
                "isnull(a.LastInventoryCount,0) as LastInventoryCount, isnull(b.ListCost,0) as ListCost "
                "from tbinvent a left join tbInvMaster b on a.ItemID = b.ItemID "
                "where a.LocationID = %1 and a.itemid = %1")
                .arg(textKey()),
        {locationTag, txtProdCode->text()});
    if (rs.eof()) {
        // The location does not stock the item: nothing of another location's header may stand over its movements.
        clearHeader();
        return false;
    }
    // The code is replaced by the one stored in the table, which the listing and the printout then
    // use.
    txtProdCode->setText(rs.text(QStringLiteral("ItemID")));
    txtProdName->setText(rs.text(QStringLiteral("ProdName")));
    // A long name widens its box, and the window with it, rather than be cut.
    txtProdName->setMinimumWidth(txtProdName->fontMetrics().horizontalAdvance(txtProdName->text()) + 16);
    txtOnHand->setText(rs.value(QStringLiteral("onhand")).toString());
    txtAveCost->setText(rs.value(QStringLiteral("AverageCost")).toString());
    txtAveCons->setText(rs.value(QStringLiteral("Packing")).toString());
    txtLastInvCount->setText(rs.value(QStringLiteral("LastInventoryCount")).toString());
    txtListCost->setText(rs.value(QStringLiteral("ListCost")).toString());
    cmdOK->setEnabled(true);
    return true;
}

// Empties the figures but leaves the product code and the location, which the caller may still
// need.
void frmStockCard::clearHeader() {
    for (QLineEdit* box : {txtProdName, txtOnHand, txtAveCost, txtAveCons, txtLastInvCount, txtListCost}) box->clear();
}

// Tries three ways in turn: an empty code clears the header, a known one loads it, and an unknown
// one opens the item lookup for the current location. The box may be empty afterwards if nothing
// was chosen there.
void frmStockCard::txtProdCode_Validate() {
    const QString code = txtProdCode->text().trimmed();
    if (code.isEmpty()) {
        clearHeader();
        cmdOK->setEnabled(false);
        return;
    }
    // A scanned barcode is exchanged for an item code before the header query, which knows items
    // by ItemID only.
    txtProdCode->setText(GetItemByBarcode(code));
    if (loadHeader()) return;
    frmItemLookup& lookup = frmItemLookup::instance();
    lookup.setLocationName(cboLocation->currentText());
    lookup.setLocationCode(locationTag);
    // The search starts from the code that was not found, so the user need not type it again.
    lookup.SearchString = txtProdCode->text();
    txtProdCode->setText(lookup.Show().code);
    // The chosen item fills the header as the window comes back.
    if (!txtProdCode->text().isEmpty()) loadHeader();
}

void frmStockCard::clearGrid() {
    // An empty result goes through the same display call as a real one, so clearing and filling
    // the grid share one path.
    Recordset none;
    showResultInGrid(grdStock, none);
}

void frmStockCard::cmdOK_Click() {
    // The empty test has to come after the checks, because the product check can itself leave the
    // box empty.
    if (!BoxCheck::allPass(m_boxChecks) || txtProdCode->text().trimmed().isEmpty()) return;
    if (!checkReportPeriod(txtStartDate, txtEndDate)) return;
    runShowingError([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        loadHeader();
        const QString procedure = optASC->isChecked() ? QStringLiteral("sp_Inv_StockCardList_ASC")
                                                      : QStringLiteral("sp_Inv_StockCardList");
        const QVariantList args{locationTag.trimmed(), txtProdCode->text(), txtStartDate->date(), txtEndDate->date()};
        // A readable text of the call, put together before the call is made. The call itself uses
        // the procedure name and args, with the dates as date values.
        m_lastStatement = procedure + QStringLiteral(" '") + args[0].toString() + QStringLiteral("','") +
                          args[1].toString() + QStringLiteral("','") + reportDateText(txtStartDate->date()) +
                          QStringLiteral("','") + reportDateText(txtEndDate->date()) + u'\'';
        // A listing cancelled or failed leaves none of another item's or period's rows standing.
        clearGrid();
        // Printing is off while the rows are read and comes back only if there are some, so a
        // cancelled or failed listing leaves it off.
        cmdPrint->setEnabled(false);
        Recordset rows;
        TaskProgress progress(readingLabel(windowTitle(), reportPeriodText(txtStartDate->date(), txtEndDate->date())),
                              TaskProgress::kUncounted);
        readWatched(progress, [&] { rows = db().call(procedure, args); });
        cmdPrint->setEnabled(!rows.isEmpty());
        showResultInGrid(grdStock, rows);
        // Done after the rows are shown, because the number of columns comes from the result. A
        // result with nine columns gets headings 0 to 8 and the rest are skipped.
        for (const StockHeading& h : kHeadings) {
            if (h.column >= grdStock->Cols()) continue;
            // "Date" is filled up to 14 characters with ten blanks. leftJustified does not cut, so
            // a text longer than its length would stay whole.
            grdStock->setHeading(h.column, QString::fromLatin1(h.text).leftJustified(h.length));
            if (h.width) grdStock->setColWidth(h.column, h.width);
            grdStock->fitHeading(h.column);
        }
        QApplication::restoreOverrideCursor();
    });
}

// Prints from the boxes as they stand, not from the rows in the grid.
void frmStockCard::cmdPrint_Click() {
    if (!BoxCheck::allPass(m_boxChecks)) return;
    runShowingError([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString location = locationTag.trimmed();
        const QString item = txtProdCode->text().trimmed();
        const QString start = reportDateText(txtStartDate->date());
        const QString end = reportDateText(txtEndDate->date());
        // The two layouts take their parameters differently. The tabular one wants location, item,
        // start and end, with the dates as text. The other wants location, start, end and item,
        // with date values. The lists are positional, so their order must follow the report file.
        const ReportPtr card = chkTabular->isChecked()
                                   ? OpenReportWithParameters(ResolveReportPath(QStringLiteral("StockCardReport.rpt")),
                                                              {location, item, start, end})
                                   : OpenReportWithParameters(
                                         ResolveReportPath(QStringLiteral("rptStockCard.rpt")),
                                         {location, txtStartDate->date(), txtEndDate->date(), item});
        // Put back before the report is shown, so the viewer does not open under the wait cursor.
        QApplication::restoreOverrideCursor();
        ShowReport(card, false, QStringLiteral("Stock Card"), false, false);
    });
}

}  // namespace tablora
