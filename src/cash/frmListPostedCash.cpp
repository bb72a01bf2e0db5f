/*
 * Runs a modal lookup of one patient's cash pharmacy lines, with totals, senior-citizen card
 * upkeep and printing. A search goes through cmdFind_Click: one of the two loaders resolves the
 * typed text to a patient and fills the header, then fillList loads the grid and totals, and
 * showSenior decides whether the card fields appear. Everything after that works from what the
 * search left behind: m_patientId, m_hospNum, the lblPatInfo labels, the total labels and the
 * current grid row. The print and update handlers therefore depend on an earlier successful
 * search.
 */
#include "cash/frmListPostedCash.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "cash/AssessmentReprint.h"
#include "cash/PostedCashList.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/ReportPainter.h"
#include "reports/frmView.h"
#include "shared/PostedListLogic.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "shared/ValueLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace tablora {

// These statics outlive the window. GetParameters writes them and cmdDrugProfile_Click copies Age
// and Sex into the report.
QString frmListPostedCash::Age;
QString frmListPostedCash::Sex;
QString frmListPostedCash::SR;
QString frmListPostedCash::PM;
QString frmListPostedCash::CASH;

namespace {
// Zero-based grid columns. fillList copies the query's fields in their own order, so these must
// follow the field order of LoadPostedCashItems: a field inserted before position 5 would make
// cmdPrint_Click test the wrong column.
const int kRefCol = 1, kKindCol = 5, kUnitPriceCol = 13;
const QString kWhere = QStringLiteral("prjTablora.frmListPostedCash.");
// Asked once per run at the sites that want remarks on reprints.
QString& reprintRemarks() {
    // A function-local static, so the remarks survive closing and reopening the window; the
    // reference returned lets cmdPrint_Click assign to it.
    static QString remarks;
    return remarks;
}
}  // namespace

// The build order matters: the box layout must exist before buildHeader and buildFooter, which
// fetch it through layout(), and header, list and footer stack in the order they are added.
// Signals are connected last, once every widget they name has been created.
frmListPostedCash::frmListPostedCash(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmListPostedCash"));
    setWindowTitle(QStringLiteral("List Posted Cash"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* layout = new QVBoxLayout(this);
    buildHeader();
    flexMSHList = new FlexGrid(this);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    // Without tracking, Qt sends mouse moves only while a button is held down. The filter goes on
    // the viewport because a scroll area receives its mouse events there, not on the grid itself.
    flexMSHList->setMouseTracking(true);
    flexMSHList->viewport()->installEventFilter(this);
    auto* fraList = new QGroupBox(QStringLiteral("&List of Posted Medicines"), this);
    (new QVBoxLayout(fraList))->addWidget(flexMSHList);
    layout->addWidget(fraList, 1);
    buildFooter();
    resize(760, 503);
    ClearGridList();
    txtFind->setFocus();

    // textChanged also fires for setText calls from code, so the loaders re-enable cmdFind too;
    // cmdFind_Click disables it after they return.
    connect(txtFind, &QLineEdit::textChanged, this, [this] { cmdFind->setEnabled(true); });
    // textEdited fires only for typing by the user, so the setText below does not call this
    // handler again. The cursor is saved and put back because setText moves it to the end, which
    // would disrupt editing in the middle of the text.
    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = txtFind->cursorPosition();
        txtFind->setText(text.toUpper());
        txtFind->setCursorPosition(cursor);
    });
    // Enter calls the search directly, so it can repeat a search even while cmdFind is disabled.
    connect(txtFind, &QLineEdit::returnPressed, this, [this] { cmdFind_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(cdmPrintPosted, &QPushButton::clicked, this, [this] { cdmPrintPosted_Click(); });
    connect(cmdPrintSeniorList, &QPushButton::clicked, this, [this] { cmdPrintSeniorList_Click(); });
    connect(cmdDrugProfile, &QPushButton::clicked, this, [this] { cmdDrugProfile_Click(); });
    connect(cmdUpdateSC, &QPushButton::clicked, this, [this] { cmdUpdateSC_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(flexMSHList, &QTableWidget::currentCellChanged, this, [this] { ColorGrid(*flexMSHList, true); });
}

// The properties are ignored, and the answer is true however the window was closed.
bool frmListPostedCash::open(const QMap<QString, QString>&) {
    frmListPostedCash window;
    Prompt::exec(&window);
    return true;
}

// The width is that of a sample amount in the current font plus 16 pixels, so the font must be set
// before the labels are built.
QLabel* frmListPostedCash::amountLabel(bool alignRight) {
    return valueLabel(QString(), this, fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) + 16,
                      alignRight ? Qt::AlignRight : Qt::Alignment());
}

void frmListPostedCash::buildHeader() {
    auto* type = new QGroupBox(QStringLiteral("Patient Type:"), this);
    optInPatient = new QRadioButton(QStringLiteral("IN-Patient"), type);
    optOutPatient = new QRadioButton(QStringLiteral("OUT-Patient"), type);
    optInPatient->setChecked(true);
    auto* types = new QHBoxLayout(type);
    types->addWidget(optInPatient);
    types->addWidget(optOutPatient);
    auto* info = new QGroupBox(QStringLiteral("Patient Information"), this);
    auto* grid = new QGridLayout(info);
    txtFind = new QLineEdit(info);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    cmdFind = new QPushButton(QStringLiteral("..."), info);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setAutoDefault(false);
    auto* caption = new QLabel(QStringLiteral("&Admission No."), info);
    caption->setBuddy(txtFind);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    grid->addWidget(cmdFind, 0, 2);
    const QStringList captions{QStringLiteral("Hospital No."), QStringLiteral("Name"), QStringLiteral("Doctor"),
                               QStringLiteral("Station"),      QStringLiteral("Room No."), QStringLiteral("Age"),
                               QStringLiteral("Sex")};
    // Row and column of each caption, in the order of captions. The value goes one column to the
    // right: Name is at row 0, column 3, with its value in column 4. Captions in column 0 give
    // their value two columns, to line up with txtFind and cmdFind above.
    const int places[7][2] = {{1, 0}, {0, 3}, {1, 3}, {2, 3}, {2, 0}, {3, 0}, {3, 3}};
    // The index becomes the label's position in lblPatInfo, and the loaders and print handlers
    // address the labels by that number. Reordering captions means changing all of them.
    for (int i = 0; i < captions.size(); ++i) {
        QLabel* l = amountLabel(false);
        l->setObjectName(QStringLiteral("lblPatInfo_%1").arg(i));
        lblPatInfo.append(l);
        grid->addWidget(new QLabel(captions[i], info), places[i][0], places[i][1]);
        grid->addWidget(l, places[i][0], places[i][1] + 1, 1, places[i][1] == 0 ? 2 : 1);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(type);
    top->addWidget(info, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(top);
}

void frmListPostedCash::buildFooter() {
    lblTotalPosted = amountLabel(true);
    lblTotalReturn = amountLabel(true);
    lblAdjusted = amountLabel(true);
    lblTotal = amountLabel(true);
    lblDiscount = amountLabel(true);
    chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen (") + QString::number(gSeniorDiscountPercent) +
                                  QStringLiteral(" %)"),
                              this);
    // The senior controls start hidden; showSenior reveals fraSC and cmdPrintSeniorList once a
    // search finds a marked patient.
    chkSenior->hide();
    fraSC = new QFrame(this);
    fraSC->setObjectName(QStringLiteral("fraSC"));
    txtSCID = new QLineEdit(fraSC);
    txtBookletNumber = new QLineEdit(fraSC);
    cmdUpdateSC = new QPushButton(QStringLiteral("Update "), fraSC);
    auto* sc = new QHBoxLayout(fraSC);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(new QLabel(QStringLiteral("S.C. ID#:"), fraSC));
    sc->addWidget(txtSCID);
    sc->addWidget(new QLabel(QStringLiteral("Booklet #:"), fraSC));
    sc->addWidget(txtBookletNumber);
    sc->addWidget(cmdUpdateSC);
    txtSCID->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-0000-0000")) + 16);
    txtBookletNumber->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    fraSC->hide();
    cmdPrintSeniorList = new QPushButton(QStringLiteral("Print List Senior Citizen Discount"), this);
    cmdPrintSeniorList->hide();
    cmdDrugProfile = new QPushButton(QStringLiteral("Print &Drug Profile"), this);
    cmdDrugProfile->setToolTip(QStringLiteral("Print Posted Drugs"));
    cdmPrintPosted = new QPushButton(QStringLiteral("&Print List"), this);
    cdmPrintPosted->setToolTip(QStringLiteral("Print Posted Drugs"));
    cmdPrint = new QPushButton(QStringLiteral("&Reprint"), this);
    cmdPrint->setToolTip(QStringLiteral("Print Charge Slip/Credit Memo"));
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
    // Push buttons in a QDialog are auto-default, so Enter in a text field would also click one of
    // them. Turning that off leaves Enter in txtFind to the search alone.
    for (QPushButton* b : {cmdUpdateSC, cmdPrintSeniorList, cmdDrugProfile, cdmPrintPosted, cmdPrint, cmdClose})
        b->setAutoDefault(false);
    auto* totals = new QGridLayout;
    const QList<std::pair<QString, QLabel*>> labels{{QStringLiteral("Total Posted:"), lblTotalPosted},
                                                    {QStringLiteral("Total Returned:"), lblTotalReturn},
                                                    {QStringLiteral("Total Adjusted:"), lblAdjusted},
                                                    {QStringLiteral("Total:"), lblTotal},
                                                    {QStringLiteral("Total Discount:"), lblDiscount}};
    // Fills three rows downwards, then moves two columns right, one for the caption and one for
    // the value. Total Discount, at i = 4, lands in row 1 with its caption in column 2 and value
    // in column 3. That leaves row 2 from column 2 onwards free for fraSC.
    for (int i = 0; i < labels.size(); ++i) {
        totals->addWidget(new QLabel(labels[i].first, this), i % 3, (i / 3) * 2);
        totals->addWidget(labels[i].second, i % 3, (i / 3) * 2 + 1);
    }
    totals->addWidget(fraSC, 2, 2, 1, 3);
    totals->addWidget(cmdPrintSeniorList, 2, 5, 1, 3);
    totals->addWidget(cmdDrugProfile, 1, 5, 1, 3);
    totals->addWidget(cdmPrintPosted, 0, 5);
    totals->addWidget(cmdPrint, 0, 6);
    totals->addWidget(cmdClose, 0, 7);
    static_cast<QVBoxLayout*>(layout())->addLayout(totals);
}

// Escape takes the same close() route as the Exit button; other keys keep the dialog's normal
// handling.
void frmListPostedCash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) close();
    else QDialog::keyPressEvent(event);
}

// Shows the hovered line's unit price as the grid's tooltip. The event is always passed on, so the
// grid still handles the move itself.
bool frmListPostedCash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexMSHList->viewport() && event->type() == QEvent::MouseMove) {
        // rowAt counts data rows from 0, while TextMatrix counts the heading as row 0, hence the +
        // 1. Below the last line rowAt gives -1, which becomes 0 and fails the test that follows.
        const int row = flexMSHList->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()) + 1;
        if (row >= 1 && row < flexMSHList->Rows()) flexMSHList->setToolTip(flexMSHList->TextMatrix(row, kUnitPriceCol));
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the grid in its empty state: the headings and one blank row. That blank row lets
// cmdFind_Click select row 1 even when the patient has no lines.
void frmListPostedCash::ClearGridList() {
    flexMSHList->Clear();
    flexMSHList->setFormatString(QStringLiteral(
        "<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder"));
    flexMSHList->setCols(14);
    flexMSHList->setRows(2);
    // 10515 / 11 is about 955.9, which rounds to 956. The first column is then 1156 wide and the
    // drug name column 3 * 956 + 900 = 3768. The last two columns get width 0; the final one is
    // the unit price, which is shown through the tooltip instead.
    const int u = static_cast<int>(std::nearbyint(10515.0 / 11.0));
    const QVector<int> widths{u + 200, u + 100, 3 * u - 100, 3 * u + 900, u, u + 100, u,
                              u,       u,       3 * u - 100, 3 * u - 100, u, 0,     0};
    for (int c = 0; c < widths.size(); ++c) flexMSHList->setColWidth(c, widths[c]);
}

// Also empties txtFind, so a loader must finish reading the typed text before calling this and
// write the patient's number back afterwards.
void frmListPostedCash::ClearAll() {
    txtFind->clear();
    for (QLabel* l : lblPatInfo) l->clear();
    ClearGridList();
}

// A loader that answers false ends the search before the list or the senior fields are touched.
void frmListPostedCash::cmdFind_Click() {
    reportAndEnd(kWhere + QStringLiteral("cmdFind_Click"), [this](ErrorScope& s) {
        s.line(100);
        const bool outPatient = optOutPatient->isChecked();
        if (!(outPatient ? loadOutPatient() : loadInPatient())) return;
        s.line(102);
        m_outPatient = outPatient;
        // Must come after the loader, whose changes to txtFind switch the button back on. It stays
        // off until the text changes again.
        cmdFind->setEnabled(false);
        flexMSHList->setRedraw(false);
        fillList();
        s.line(104);
        // A patient for whom no mark is returned is treated as not senior.
        const bool senior = ReadSeniorMark(outPatient, m_patientId).value_or(false);
        chkSenior->setChecked(senior);
        showSenior(senior);
        flexMSHList->setRedraw(true);
        // Row 1 is the first line below the heading. Selecting it gives cmdPrint_Click a current
        // row to read.
        flexMSHList->setRow(1);
        flexMSHList->setCol(0);
        flexMSHList->setFocus();
        ColorGrid(*flexMSHList, true);
    });
}

// Text that is not numeric goes to the inpatient picker, and the picker's answer replaces it. A
// blank result stops quietly, while an unknown number is reported.
bool frmListPostedCash::loadInPatient() {
    if (!isNumericText(txtFind->text())) txtFind->setText(gInpatientList->ShowList(txtFind->text(), 2));
    if (txtFind->text().trimmed().isEmpty()) return false;
    PatientService& p = *gPatient;
    if (!p.LoadInfo(txtFind->text().trimmed())) {
        Prompt::message(QStringLiteral("Patient number not found!"), QString(), Prompt::Icon::Information);
        txtFind->setFocus();
        return false;
    }
    // Clearing waits until the patient has been found, so a failed lookup leaves the earlier
    // patient's header, list and ids in step with each other. It must also precede the label
    // writes below, which it would otherwise wipe.
    ClearAll();
    m_patientId = p.AdmissionNumber.trimmed();
    m_hospNum = p.HospitalNumber.trimmed();
    const QString blank = QStringLiteral(" ");
    // The number and the header values are shown with a leading blank, so code that reads them
    // back for printing or another search trims them.
    txtFind->setText(blank + p.AdmissionNumber);
    const QStringList header{p.HospitalNumber, p.PatientName, p.Doctor, p.StationID + QStringLiteral(" - ") + p.Station,
                             p.RoomNumber + QStringLiteral(" - ") + p.Room, p.Age, p.Sex.left(1)};
    for (int i = 0; i < header.size(); ++i) lblPatInfo[i]->setText(blank + header[i]);
    return true;
}

// Unlike the inpatient loader, this tries the typed text as it stands and opens the picker only if
// that search fails. The second Search is needed after a pick, because it loads the chosen patient
// into the service before its fields are read.
bool frmListPostedCash::loadOutPatient() {
    OutpatientService& op = *gOutpatient;
    if (!op.Search(txtFind->text())) txtFind->setText(gOutpatientList->ShowList(txtFind->text()));
    if (txtFind->text().trimmed().isEmpty()) return false;
    if (!op.Search(txtFind->text().trimmed())) {
        ShowInfo(QStringLiteral("Patient not found."));
        txtFind->setFocus();
        return false;
    }
    ClearAll();
    m_patientId = op.OPDNumber.trimmed();
    m_hospNum = op.HospitalNumber.trimmed();
    txtFind->setText(op.OPDNumber);
    // Same order as lblPatInfo. An outpatient has no station, so that place stays blank and the
    // room reads OPD.
    const QStringList header{op.HospitalNumber, op.PatientName, op.Doctor, QString(), QStringLiteral("OPD"), op.Age,
                             op.Sex.left(1)};
    for (int i = 0; i < header.size(); ++i) lblPatInfo[i]->setText(header[i]);
    return true;
}

void frmListPostedCash::fillList() {
    const Recordset list = LoadPostedCashItems(m_patientId, lblPatInfo[1]->text());
    if (list.isEmpty()) {
        ClearGridList();
    } else {
        // Columns and headings come from the query itself. Row 0 holds the headings, so there is
        // one row more than there are records, and record r goes to grid row r + 1.
        flexMSHList->Clear();
        flexMSHList->setCols(list.fieldCount());
        flexMSHList->setRows(list.RecordCount() + 1);
        for (int c = 0; c < list.fieldCount(); ++c) flexMSHList->setTextMatrix(0, c, list.fieldNames().at(c).trimmed());
        for (int r = 0; r < list.rows().size(); ++r)
            for (int c = 0; c < list.fieldCount(); ++c)
                flexMSHList->setTextMatrix(r + 1, c, list.rows()[r].value(c).toString());
    }
    // A patient without paid lines shows zero totals, not the previous patient's.
    const PostedCashTotals t = SumPostedCash(list);
    lblDiscount->setText(formatPostedAmount(t.discount));
    lblTotalPosted->setText(formatPostedAmount(t.posted));
    lblTotalReturn->setText(formatPostedAmount(t.returned));
    lblAdjusted->setText(formatPostedAmount(t.adjusted));
    lblTotal->setText(formatPostedAmount(t.total));
}

// When the patient is not senior, the hidden fields keep their old text. When the patient is
// senior but has no card, both are blanked, so another patient's numbers cannot be saved under
// this hospital number.
void frmListPostedCash::showSenior(bool on) {
    fraSC->setVisible(on);
    cmdPrintSeniorList->setVisible(on);
    if (!on) return;
    const std::optional<SeniorCard> card = ReadSeniorCard(m_hospNum);
    txtSCID->setText(card ? card->id : QString());
    txtBookletNumber->setText(card ? card->booklet : QString());
}

// The totals are read back from the label text that fillList formatted, so readPostedAmount must
// understand what formatPostedAmount writes. The view needs its values and report code before it
// is run.
void frmListPostedCash::printList(qint16 code) {
    frmView& view = frmView::instance();
    view.TotalPosted = readPostedAmount(lblTotalPosted->text());
    view.TotalReturned = readPostedAmount(lblTotalReturn->text());
    view.TotalDiscount = readPostedAmount(lblDiscount->text());
    view.TotalAdjusted = readPostedAmount(lblAdjusted->text());
    view.WhatReport = code;
    view.AdmNum = m_patientId;
    Prompt::exec(&view);
}

void frmListPostedCash::cdmPrintPosted_Click() {
    reportAndEnd(kWhere + QStringLiteral("cdmPrintPosted_Click"), [this](ErrorScope&) { printList(94); });
}

void frmListPostedCash::cmdPrintSeniorList_Click() {
    reportAndEnd(kWhere + QStringLiteral("cmdPrintSeniorList_Click"), [this](ErrorScope&) { printList(9); });
}

// Stores the flags as Y or N text. An empty result returns before anything is assigned.
void frmListPostedCash::GetParameters(const QString& patientId) {
    Recordset rs = db().call(QStringLiteral("Pharma_GetPharmaPatientsCategory"), {patientId.trimmed()});
    if (rs.eof()) return;
    Age = rs.text(QStringLiteral("Age"));
    Sex = rs.text(QStringLiteral("Sex"));
    SR = toBool(rs.value(QStringLiteral("SR"))) ? QStringLiteral("Y") : QStringLiteral("N");
    PM = toBool(rs.value(QStringLiteral("PM"))) ? QStringLiteral("Y") : QStringLiteral("N");
    // CASH runs opposite to SR and PM: true is stored as N and false as Y. The fallback passed for
    // this field is false, which gives Y.
    CASH = toBool(FieldOrDefault(rs, QStringLiteral("CASH"), false)) ? QStringLiteral("N") : QStringLiteral("Y");
}

void frmListPostedCash::cmdDrugProfile_Click() {
    reportAndEnd(kWhere + QStringLiteral("cmdDrugProfile_Click"), [this](ErrorScope&) {
        // Has to run first, since the Age and Sex given to the view below are the statics it
        // fills; the other patient details come from the header labels.
        GetParameters(m_patientId);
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
        Prompt::exec(&view);
    });
}

// Saves the card against the hospital number of the last loaded patient, and tells the user which
// of the three outcomes occurred.
void frmListPostedCash::cmdUpdateSC_Click() {
    reportAndEnd(kWhere + QStringLiteral("cmdUpdateSC_Click"), [this](ErrorScope&) {
        switch (UpdateSeniorCard(m_hospNum, txtSCID->text(), txtBookletNumber->text())) {
        case SeniorCardUpdate::MissingValues:
            Prompt::message(QStringLiteral("Please enter the S.C. ID# and the Booklet #."), QStringLiteral("Tablora"),
                            Prompt::Icon::Exclamation);
            (txtSCID->text().trimmed().isEmpty() ? txtSCID : txtBookletNumber)->setFocus();
            break;
        case SeniorCardUpdate::NoPatient:
            Prompt::message(QStringLiteral("No patient record matched hospital no. ") + m_hospNum +
                                QStringLiteral("; nothing was updated."),
                            QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
            break;
        case SeniorCardUpdate::Updated:
            Prompt::message(QStringLiteral("SC Updated. Click ok to continue."), QString());
            break;
        }
    });
}

// Only a line whose transaction is Issued can be reprinted; for other lines the click does
// nothing. The button is disabled meanwhile so that a second click cannot start another reprint.
void frmListPostedCash::cmdPrint_Click() {
    cmdPrint->setEnabled(false);
    if (flexMSHList->TextMatrix(flexMSHList->Row(), kKindCol).trimmed() == QLatin1String("Issued")) {
        // Remarks are asked for only while none are stored, so an empty answer brings the question
        // up again at the next reprint.
        if (reprintRemarks().isEmpty()) reprintRemarks() = assessment::askRemarks(gClientCode);
        GetChargeRecords1();
    }
    cmdPrint->setEnabled(true);
}

// Reprints the slip for the current row's reference number. If no lines are found, it says so and
// stops before a slip is opened.
void frmListPostedCash::GetChargeRecords1() {
    const QString refNum = flexMSHList->TextMatrix(flexMSHList->Row(), kRefCol).trimmed();
    try {
        const assessment::ReprintLines lines = assessment::fillReprintBuffer(refNum);
        if (lines.count == 0) {
            Prompt::message(QStringLiteral("Assessment # ") + refNum + QStringLiteral(" was not found."),
                            QStringLiteral("Tablora"), Prompt::Icon::Information);
            return;
        }
        const ReportPtr slip = assessment::openAssessSlip({lblPatInfo[1]->text().trimmed(), lines.userId, refNum,
                                                           lines.doctor, reprintRemarks(), assessment::SlipKind::WalkIn});
        PrintOut(*slip);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"));
    }
}

}  // namespace tablora
