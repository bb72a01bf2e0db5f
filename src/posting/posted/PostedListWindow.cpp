/*
 * Builds a list window of posted medicines and drives it from patient search to printing, with a
 * table row of traits deciding which controls and steps a given window has. The first show runs
 * Form_Load, and cmdFind_Click then has the subclass load a patient, fills the grid, works out the
 * totals and applies the stored senior-citizen mark. The found patient's ids, the parsed rows in
 * m_lines and the figures in m_shown are shared from there on: discounting, card updates and
 * printing read them and not the search box. A patient therefore has to be loaded before those
 * steps have anything to work on.
 */
#include "posting/posted/PostedListWindow.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/UnsettledSave.h"
#include "app/clsPharmaSwitches.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "reports/engine/frmView.h"
#include "shared/PostedListLogic.h"
#include "shared/ValueLabel.h"
#include "shared/entry/EntrySave.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace tablora {

namespace {
// Zero-based grid columns. Column 13 is the last of the 14 columns of the in-patient layout; the
// out-patient layout has 13 and ends at index 12, so RowTips is given to no OutPatient variant.
const int kAmountColumn = 7, kUnitPriceCol = 13;

// Auto-default is switched off because a QDialog otherwise lets Enter click a button. Enter in the
// search box is meant to run the search alone, through returnPressed.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

using V = PostedListVariant;
// Both senior-citizen traits together, 8 | 16 = 24. They are separate bits because the cash window
// has the card without the mark: its box stays hidden and cmdFind_Click does not discount its
// list.
const unsigned kSeniorBox = V::SeniorMark | V::SeniorCard;
// Name, caption, patient frame, header boxes and their blank text, traits, list asked for, printed list,
// the print and reprint buttons' names, the reprint's tip, width, height.
const V kVariants[] = {
    {"frmListPosted", "List of Posted Medicines ( IN-PATIENT )", "Patient Information", 7, " ",
     V::Search | V::AdjustedTotal | kSeniorBox | V::DrugProfile | V::RowTips, 2, 9, "cdmPrintPosted", "cmdPrint",
     "Print Charge Slip/Credit Memo", 727, 447},
    {"frmListPostedOP", "List of Posted Medicines ( OUT-PATIENT )", "&Patient Name", 5, " ",
     V::Search | V::OutPatient | kSeniorBox, 2, 10, "cdmPrintPosted", "cmdPrint", "Print Posted Medicines", 727, 428},
    {"frmListPostedEM", "List of Posted Medicines ( OUT-PATIENT )", "&Patient Name", 2, "",
     V::OutPatient | V::ByHospitalNumber, DrugService::DrugObject::kEmployeeList, 10, "cmdPrintList", "cmdReprint", "",
     900, 520},
    // The stored mark shows the card; the cash lines are not discounted again.
    {"frmListPostedCash", "List Posted Cash", "Patient Information", 7, "",
     V::Search | V::AdjustedTotal | V::SeniorCard | V::DrugProfile | V::RowTips, 2, 94, "cdmPrintPosted", "cmdPrint",
     "Print Charge Slip/Credit Memo", 760, 503},
};
}  // namespace

// These four functions pick rows by position, so a row inserted or moved in kVariants must be
// matched here. The window keeps a reference to its row and not a copy, which is sound because the
// table lives as long as the program.
const PostedListVariant& PostedListVariant::inPatient() { return kVariants[0]; }
const PostedListVariant& PostedListVariant::outPatientVisit() { return kVariants[1]; }
const PostedListVariant& PostedListVariant::employee() { return kVariants[2]; }
const PostedListVariant& PostedListVariant::cash() { return kVariants[3]; }

// The order of construction matters. The top-level layout must be installed before buildTotals,
// which adds to it, and buildTotals must run before the connections below, which use the buttons
// it creates. Nothing is loaded here, because openingId and loadPatient are pure virtual and
// cannot be reached from a base constructor.
PostedListWindow::PostedListWindow(const PostedListVariant& variant, QWidget* parent)
    : QDialog(parent), m_variant(variant), m_outPatient(variant.has(PostedListVariant::OutPatient)) {
    setObjectName(QLatin1String(variant.objectName));
    setFont(windowFont());
    setWindowTitle(QLatin1String(variant.caption));
    // The lambda reads the name and id when it is called, so it describes the patient loaded at
    // that moment and not the empty state of the constructor.
    describeSaves(this, [this] {
        SavedDocument document;
        document.party = partyOf(patientName(), m_patientId);
        return document;
    });
    fraPatInfo = new QGroupBox(QLatin1String(variant.patientFrame), this);
    txtFind = new QLineEdit(fraPatInfo);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    cmdFind = button(fraPatInfo, "cmdFind", QStringLiteral("..."));
    txtFind->setVisible(variant.has(PostedListVariant::Search));
    cmdFind->setVisible(variant.has(PostedListVariant::Search));
    // The number of boxes made here also limits what showPatient keeps: header texts beyond it are
    // dropped.
    for (int i = 0; i < variant.headerLabels; ++i) {
        QLabel* l = amountLabel(false);
        l->setObjectName(QStringLiteral("lblPatInfo_%1").arg(i));
        l->setText(QLatin1String(variant.blankHeader));
        lblPatInfo.append(l);
    }
    flexMSHList = new FlexGrid(this);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    // Row tips need mouse moves while no button is held, which Qt reports only with tracking on.
    flexMSHList->setMouseTracking(true);
    flexMSHList->installEventFilter(this);
    flexMSHList->setFiguresShownWhole();
    // The filter sits on two objects because a Qt scroll area receives focus on itself but mouse
    // moves on its viewport. eventFilter tells the two apart by the watched object.
    flexMSHList->viewport()->installEventFilter(this);
    auto* fraList = new QGroupBox(QStringLiteral("&List of Posted Medicines"), this);
    (new QVBoxLayout(fraList))->addWidget(flexMSHList);

    auto* layout = new QVBoxLayout(this);
    m_top = new QHBoxLayout;
    m_top->addWidget(fraPatInfo, 1);
    layout->addLayout(m_top);
    layout->addWidget(fraList, 1);
    buildTotals();
    m_extra = new QHBoxLayout;
    if (variant.has(PostedListVariant::DrugProfile)) {
        cmdPrintSeniorList = button(this, "cmdPrintSeniorList", QStringLiteral("Print List Senior Citizen Discount"));
        cmdPrintSeniorList->hide();
        cmdDrugProfile = button(this, "cmdDrugProfile", QStringLiteral("Print &Drug Profile"),
                                QStringLiteral("Print Posted Drugs"));
        m_extra->addWidget(cmdPrintSeniorList);
        m_extra->addStretch();
        m_extra->addWidget(cmdDrugProfile);
        connect(cmdPrintSeniorList, &QPushButton::clicked, this, [this] { cmdPrintSeniorList_Click(); });
        connect(cmdDrugProfile, &QPushButton::clicked, this, [this] { cmdDrugProfile_Click(); });
    }
    layout->addLayout(m_extra);
    resize(variant.width, variant.height);

    // cmdFind_Click disables the button after a successful load, and an edit of the text enables
    // it again. Text set by code also emits this signal, which is why the button is disabled after
    // the patient is loaded and not before.
    connect(txtFind, &QLineEdit::textChanged, this, [this] {
        reportAndEnd(location(QStringLiteral("txtFind_Change")), [this](ErrorScope& s) {
            s.line(100);
            if (!cmdFind->isEnabled()) cmdFind->setEnabled(true);
        });
    });
    typeCapitals(txtFind);
    connect(txtFind, &QLineEdit::returnPressed, this, [this] { cmdFind_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        reportAndEnd(location(QStringLiteral("cmdClose_Click")), [this](ErrorScope& s) {
            s.line(100);
            close();
        });
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cdmPrintPosted, &QPushButton::clicked, this, [this] { cdmPrintPosted_Click(); });
    connect(cmdUpdateSC, &QPushButton::clicked, this, [this] { cmdUpdateSC_Click(); });
    connect(chkSenior, &QCheckBox::toggled, this, [this](bool checked) { chkSenior_Click(checked); });
    // Qt numbers the data rows from 0 while FlexGrid counts the heading as row 0, so Qt row 0 is
    // grid row 1, hence the + 1. The previous row and column are -1 when no cell was current
    // before, and there is then nothing to repaint.
    connect(flexMSHList, &QTableWidget::currentCellChanged, this, [this](int, int, int prevRow, int prevCol) {
        reportAndEnd(location(QStringLiteral("flexMSHList_EnterCell")), [&](ErrorScope& s) {
            s.line(100);
            if (prevRow >= 0 && prevCol >= 0) {
                flexMSHList->setCellBackColor(prevRow + 1, prevCol, palette().color(QPalette::Window));
            }
            ColorGrid(*flexMSHList, true);
        });
    });
}

// Called once by the constructor, after the main layout exists and before m_extra is added to it,
// which places a window's own extras below these buttons. lblAdjusted stays null without the
// AdjustedTotal trait, so code that touches it has to test it first.
void PostedListWindow::buildTotals() {
    lblTotalPosted = amountLabel(true);
    lblTotalPosted->setObjectName(QStringLiteral("lblTotalPosted"));
    lblTotalReturn = amountLabel(true);
    lblTotalReturn->setObjectName(QStringLiteral("lblTotalReturn"));
    if (m_variant.has(PostedListVariant::AdjustedTotal)) {
        lblAdjusted = amountLabel(true);
        lblAdjusted->setObjectName(QStringLiteral("lblAdjusted"));
    }
    lblTotal = amountLabel(true);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblDiscount = amountLabel(true);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    for (QLabel* total : {lblTotalPosted, lblTotalReturn, lblAdjusted, lblTotal, lblDiscount})
        if (total) fitText(total, QStringLiteral("9,999,999.99"));
    chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen"), this);
    chkSenior->setObjectName(QStringLiteral("chkSenior"));
    // The box is created in every variant and merely hidden where the trait is missing, so
    // Form_Load and cmdFind_Click can set it without a null test.
    chkSenior->setVisible(m_variant.has(PostedListVariant::SeniorMark));
    fraSC = new QFrame(this);
    fraSC->setObjectName(QStringLiteral("fraSC"));
    txtSCID = new QLineEdit(fraSC);
    txtSCID->setObjectName(QStringLiteral("txtSCID"));
    txtBookletNumber = new QLineEdit(fraSC);
    txtBookletNumber->setObjectName(QStringLiteral("txtBookletNumber"));
    cmdUpdateSC = button(fraSC, "cmdUpdateSC", QStringLiteral("Update "));
    auto* sc = new QHBoxLayout(fraSC);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(new QLabel(QStringLiteral("S.C. ID#:"), fraSC));
    sc->addWidget(txtSCID);
    sc->addWidget(new QLabel(QStringLiteral("Booklet #:"), fraSC));
    sc->addWidget(txtBookletNumber);
    fitText(txtSCID, QStringLiteral("0000-0000-0000-0000"));
    fitText(txtBookletNumber, QStringLiteral("0000000000"));
    const QString master = QStringLiteral("PATIENT_DATA..tbMaster");
    // The limits are taken from the columns the two values are stored in, so they follow the
    // schema and not a number written here.
    holdWidth(txtSCID, QStringLiteral("The S.C. ID"), {columnWidth(master, QStringLiteral("SeniorCitizenID"))});
    holdWidth(txtBookletNumber, QStringLiteral("The booklet number"),
              {columnWidth(master, QStringLiteral("SCBookletNumber"))});
    sc->addWidget(cmdUpdateSC);
    fraSC->hide();
    cdmPrintPosted = button(this, m_variant.printListName, QStringLiteral("&Print List"),
                            QStringLiteral("Print Posted Drugs"));
    cmdPrint = button(this, m_variant.reprintName, QStringLiteral("&Reprint"), QLatin1String(m_variant.reprintTip));
    cmdClose = button(this, "cmdClose", QStringLiteral("E&xit"), QStringLiteral("Close this Window"));

    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total Posted:"), this), 0, 0);
    totals->addWidget(lblTotalPosted, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total Returned:"), this), 1, 0);
    totals->addWidget(lblTotalReturn, 1, 1);
    if (lblAdjusted) {
        totals->addWidget(new QLabel(QStringLiteral("Total Adjusted:"), this), 0, 2);
        totals->addWidget(lblAdjusted, 0, 3);
    }
    totals->addWidget(new QLabel(QStringLiteral("Total:"), this), 1, 2);
    totals->addWidget(lblTotal, 1, 3);
    totals->addWidget(new QLabel(QStringLiteral("Total Discount:"), this), 2, 2);
    totals->addWidget(lblDiscount, 2, 3);
    totals->addWidget(chkSenior, 0, 4);
    totals->addWidget(fraSC, 2, 4, 1, 3);
    totals->addWidget(cdmPrintPosted, 0, 6);
    totals->addWidget(cmdPrint, 0, 7);
    totals->addWidget(cmdClose, 0, 8);
    // The cast is unchecked: it relies on the constructor having given the window a QVBoxLayout as
    // its top-level layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(totals);
}

QLabel* PostedListWindow::amountLabel(bool alignRight) {
    return valueLabel(QString(), this, 0, alignRight ? Qt::AlignRight : Qt::Alignment());
}

// Wide enough for a typical value before any patient is loaded.
void PostedListWindow::fitText(QWidget* box, const QString& sample) {
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 16);
}

// Builds the place name handed to error reports, for example
// prjTablora.frmListPosted.cmdFind_Click. It depends on the object name that the constructor takes
// from the variant.
QString PostedListWindow::location(const QString& procedure) const {
    return QStringLiteral("prjTablora.") + objectName() + u'.' + procedure;
}

// Header box 1 has to hold the patient's name, whatever else a subclass passes to showPatient.
// This name goes into the save description, and the drug profile reads the same box.
QString PostedListWindow::patientName() const { return headerText(1); }

// The load waits for the first show, when the subclass is complete and its virtual functions can
// be called. A window can be shown again after being hidden; m_loaded keeps that from wiping the
// list and searching anew.
void PostedListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_loaded) Form_Load();
}

// With an opener's id the search runs by itself, and the box is locked so that the window stays on
// that patient. Whether it worked is judged by m_patientId, which starts empty and is filled by
// showPatient. Without an id the method stops after preparing an empty grid.
void PostedListWindow::Form_Load() {
    m_loaded = true;
    reportAndEnd(location(QStringLiteral("Form_Load")), [this](ErrorScope& s) {
        s.line(100);
        ClearGridList();
        const QString caption = QStringLiteral("&Senior Citizen (") + QString::number(gSeniorDiscountPercent) +
                                QStringLiteral(" %)");
        if (m_variant.has(PostedListVariant::OutPatient)) chkSenior->setText(caption);
        if (openingId().trimmed().isEmpty()) return;
        txtFind->setText(openingId().trimmed());
        txtFind->setEnabled(false);
        chkSenior->setText(caption);
        cmdFind_Click();
        // An opener's id that is not found leaves the window open for a search.
        if (m_patientId.isEmpty()) {
            txtFind->clear();
            txtFind->setEnabled(true);
        }
    });
}

// Escape takes the same close() path as the Exit button. The early return keeps QDialog's own
// Escape handling, which rejects the dialog, from running as well.
void PostedListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reportAndEnd(location(QStringLiteral("Form_KeyDown")), [this](ErrorScope& s) {
            s.line(100);
            close();
        });
        return;
    }
    QDialog::keyPressEvent(event);
}

// The events are observed and not consumed: the base class's answer is returned, so the grid still
// handles its focus and mouse moves itself.
bool PostedListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexMSHList && event->type() == QEvent::FocusIn) {
        reportAndEnd(location(QStringLiteral("flexMSHList_GotFocus")), [this](ErrorScope& s) {
            s.line(100);
            ColorGrid(*flexMSHList, true);
        });
    } else if (m_variant.has(PostedListVariant::RowTips) && watched == flexMSHList->viewport() &&
               event->type() == QEvent::MouseMove) {
        // rowAt gives -1 below the last row, which becomes 0 here and fails the test, so the
        // previous tip stays. Over the first data row it gives 0, which becomes grid row 1.
        const int row = flexMSHList->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()) + 1;
        if (row >= 1 && row < flexMSHList->Rows()) flexMSHList->setToolTip(flexMSHList->TextMatrix(row, kUnitPriceCol));
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the grid into its empty state: the headings and one blank row. The format string names
// eight columns and setCols then widens the grid to 13 or 14, so it has to come second.
void PostedListWindow::ClearGridList() {
    ErrorScope scope(location(QStringLiteral("ClearGridList")));
    try {
        scope.line(100);
        flexMSHList->Clear();
        // 10515 / 11 is 955.9, rounded to 956. The widths are built from this unit: 3 * u - 100,
        // for example, is 2768.
        const int u = static_cast<int>(std::nearbyint(10515.0 / 11.0));
        if (m_variant.has(PostedListVariant::OutPatient)) {
            flexMSHList->setFormatString(QStringLiteral(
                "<Trans. Date |<Ref. # |<Encoder |<Drug Name |<Drug Code |<Transaction |<Quantity |>Amount"));
            flexMSHList->setCols(13);
        } else {
            flexMSHList->setFormatString(QStringLiteral(
                "<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder"));
            flexMSHList->setCols(14);
        }
        // One heading row and one blank row. cmdFind_Click selects row 1 even when the patient has
        // no postings, so that row must exist.
        flexMSHList->setRows(2);
        // There must be as many widths as the columns set above, 14 here and 13 in the other list,
        // because the loop below goes by the number of widths. The zeros at the end hide the last
        // two columns; in this layout that includes the unit price, which is shown as the row tip
        // instead.
        const QVector<int> in{u + 200, u + 100, 3 * u - 100, 3 * u + 900, u, u + 100, u,
                              u,       u,       3 * u - 100, 3 * u - 100, u, 0,       0};
        const QVector<int> out{u, u + 100,     3 * u - 100, 3 * u - 100, u, u + 100, u,
                               u, 3 * u - 100, 3 * u - 100, u,           0, 0};
        const QVector<int>& widths = m_variant.has(PostedListVariant::OutPatient) ? out : in;
        for (int c = 0; c < widths.size(); ++c) {
            flexMSHList->setColWidth(c, widths[c]);
            flexMSHList->fitHeading(c);
        }
    } catch (...) {
        scope.raise();
    }
}

// Empties what is on the screen only. The patient ids, m_lines and m_shown keep their values;
// showPatient sets the ids right afterwards, and showTotals replaces the lines and the sums.
void PostedListWindow::ClearAll() {
    ErrorScope scope(location(QStringLiteral("ClearAll")));
    try {
        scope.line(100);
        txtFind->clear();
        m_header.clear();
        for (QLabel* l : lblPatInfo) l->clear();
        ClearGridList();
    } catch (...) {
        scope.raise();
    }
}

// The sums come from m_lines and not from the grid's text, and are kept in m_shown as numbers so
// that printing need not parse formatted labels. The discount is not touched. Where SCDiscounter
// runs afterwards, it replaces the total written here with its own.
void PostedListWindow::ComputeTotals() {
    ErrorScope scope(location(QStringLiteral("ComputeTotals")));
    try {
        scope.line(100);
        const PostedTotals t = SumPostedRows(m_lines, m_variant.has(PostedListVariant::OutPatient));
        m_shown.posted = t.posted;
        m_shown.returned = t.returned;
        m_shown.adjusted = t.adjusted;
        lblTotalPosted->setText(formatPostedAmount(t.posted));
        lblTotalReturn->setText(formatPostedAmount(t.returned));
        if (lblAdjusted) lblAdjusted->setText(formatPostedAmount(t.adjusted));
        lblTotal->setText(formatPostedAmount(t.total()));
    } catch (...) {
        scope.raise();
    }
}

// Runs for both states of the mark, so removing it rewrites the amounts and totals just as setting
// it does. The posted, returned and adjusted sums stay as ComputeTotals left them.
void PostedListWindow::SCDiscounter(bool apply) {
    ErrorScope scope(location(QStringLiteral("SCDiscounter")));
    try {
        scope.line(100);
        const SeniorTotals t = ApplySeniorDiscount(m_lines, apply, gSeniorDiscountPercent);
        flexMSHList->setRedraw(false);
        // Grid row r shows m_lines[r - 1], since row 0 is the heading. Both limits are needed: an
        // empty list still has a blank row 1 in the grid but no line behind it.
        for (int r = 1; r <= m_lines.size() && r < flexMSHList->Rows(); ++r)
            flexMSHList->setTextMatrix(r, kAmountColumn, formatPostedAmount(m_lines[r - 1].amount));
        flexMSHList->setRedraw(true);
        m_shown.discount = t.discount;
        lblDiscount->setText(formatPostedAmount(t.discount));
        lblTotal->setText(formatPostedAmount(t.total));
    } catch (...) {
        scope.raise();
    }
}

// A number is looked up directly, while other text goes to the pick-list, whose answer replaces it
// in the box. If the box is then blank, null is returned without a message. The result points to
// the shared gPatient object: the caller does not own it, and the next lookup reuses it.
PatientService* PostedListWindow::findInPatient(const QString& notFound) {
    if (!isNumericText(txtFind->text())) txtFind->setText(gInpatientList->ShowList(txtFind->text(), 2));
    if (txtFind->text().trimmed().isEmpty()) return nullptr;
    PatientService& p = *gPatient;
    if (!p.LoadInfo(txtFind->text().trimmed())) {
        Prompt::message(notFound, QStringLiteral("Tablora"), Prompt::Icon::Information);
        txtFind->setFocus();
        return nullptr;
    }
    return &p;
}

// Here the typed text is tried as it stands, and the pick-list opens only when that finds nothing.
// The second Search is needed to load the visit that was picked; it also repeats a direct hit,
// with the text trimmed. The result is the shared gOutpatient object, not owned by the caller.
OutpatientService* PostedListWindow::findOutPatient() {
    OutpatientService& op = *gOutpatient;
    if (!op.Search(txtFind->text())) txtFind->setText(gOutpatientList->ShowList(txtFind->text()));
    if (txtFind->text().trimmed().isEmpty()) return nullptr;
    if (!op.Search(txtFind->text().trimmed())) {
        ShowInfo(QStringLiteral("Patient not found."));
        txtFind->setFocus();
        return nullptr;
    }
    return &op;
}

// ClearAll must come first, because it empties the search box and header that are filled below.
// The arguments are references read after that, so m_header itself must not be passed as the
// header: it would already be empty.
void PostedListWindow::showPatient(const QString& id, const QString& hospNum, const QString& findText,
                                   const QStringList& header) {
    ClearAll();
    m_patientId = id.trimmed();
    m_hospNum = hospNum.trimmed();
    txtFind->setText(findText);
    // Seven texts given to a window with five boxes are cut to the first five. With fewer texts
    // than boxes, the remaining boxes stay blank from ClearAll.
    m_header = header.mid(0, lblPatInfo.size());
    for (int i = 0; i < m_header.size(); ++i) lblPatInfo[i]->setText(m_header[i]);
}

// The steps build on one another: the patient supplies the ids, the list supplies m_lines, and the
// discount then works on those lines. When no patient is loaded the method returns before the list
// is fetched or the totals change.
void PostedListWindow::cmdFind_Click() {
    reportAndEnd(location(QStringLiteral("cmdFind_Click")), [this](ErrorScope& s) {
        s.line(100);
        if (!loadPatient()) return;
        s.line(102);
        cmdFind->setEnabled(false);
        flexMSHList->setRedraw(false);
        fillList();
        s.line(104);
        if (m_variant.has(PostedListVariant::SeniorCard)) {
            // The mark is read by the admission or visit id, whereas the card below is read by
            // hospital number. An absent mark counts as not senior.
            const bool flag = ReadSeniorMark(m_outPatient, m_patientId).value_or(false);
            // The stored mark is shown, not stored again; the list is discounted below.
            setQuietly(chkSenior, flag);
            // In the cash window this test fails, so the card is shown for a marked patient while
            // the amounts stay as listed.
            if (m_variant.has(PostedListVariant::SeniorMark)) SCDiscounter(flag);
            showSenior(flag);
            s.line(106);
            if (flag) {
                const std::optional<SeniorCard> card = ReadSeniorCard(m_hospNum);
                // QLineEdit::setText also resets the box's modified flag, the same flag that
                // cmdUpdateSC_Click clears after a successful write. Without a card on record both
                // boxes are emptied.
                txtSCID->setText(card ? card->id : QString());
                txtBookletNumber->setText(card ? card->booklet : QString());
            }
        }
        s.line(108);
        flexMSHList->setRedraw(true);
        flexMSHList->setRow(1);
        flexMSHList->setCol(0);
        // The focus moves to the list only after a typed search. A window opened for a given
        // patient keeps the focus where it was.
        if (openingId().isEmpty()) flexMSHList->setFocus();
        ColorGrid(*flexMSHList, true);
    });
}

// The default asks by m_patientId and the variant's list type. An override must keep the column
// order, since amount and unit price are found by position.
Recordset PostedListWindow::postedList() const { return gDrug->Drug.ListPostedDrugs(m_patientId, m_variant.listType); }

// Columns and headings come from the recordset, so the grid takes the query's field order. The
// heading takes row 0 and record r goes to grid row r + 1; three records make four rows.
void PostedListWindow::fillList() {
    const Recordset list = postedList();
    if (list.isEmpty()) {
        ClearGridList();
    } else {
        flexMSHList->Clear();
        flexMSHList->setCols(list.fieldCount());
        flexMSHList->setRows(list.RecordCount() + 1);
        for (int c = 0; c < list.fieldCount(); ++c) flexMSHList->setTextMatrix(0, c, list.fieldNames().at(c).trimmed());
        // What of a take-back took no discount is read by the senior-citizen discount, not shown.
        if (const auto c = list.fieldNames().indexOf(QStringLiteral("Undiscounted Amount")); c >= 0)
            flexMSHList->setColWidth(int(c), 0);
        for (int r = 0; r < list.rows().size(); ++r)
            for (int c = 0; c < list.fieldCount(); ++c)
                flexMSHList->setTextMatrix(r + 1, c, list.rows()[r].value(c).toString());
    }
    // A patient without postings shows zero totals, not the previous patient's.
    showTotals(list);
}

// An override has to leave m_lines in the order of the grid's rows, because SCDiscounter writes
// the amounts back by position.
void PostedListWindow::showTotals(const Recordset& list) {
    m_lines = PostedLines(list);
    ComputeTotals();
}

// The print button exists only in variants with the DrugProfile trait, hence the null test.
void PostedListWindow::showSenior(bool checked) {
    fraSC->setVisible(checked);
    if (cmdPrintSeniorList) cmdPrintSeniorList->setVisible(checked);
}

// Runs when the user toggles the box. Without a loaded patient there is nobody to mark, so the
// store is skipped and only the display changes. When the write fails, the box is set back
// quietly; an ordinary setChecked would emit toggled again and start a second store.
void PostedListWindow::chkSenior_Click(bool checked) {
    // The mark is stored first: one that cannot be stored leaves the box and the list as they were.
    if (!m_patientId.isEmpty() &&
        !runWrite(
            location(QStringLiteral("chkSenior_Click")), [&] { StoreSeniorMark(m_outPatient, m_patientId, checked); },
            [this, checked] { setQuietly(chkSenior, !checked); }))
        return;
    reportAndEnd(location(QStringLiteral("chkSenior_Click")), [&](ErrorScope& s) {
        s.line(100);
        SCDiscounter(checked);
        s.line(104);
        showSenior(checked);
    });
}

// The blocker silences the box's signals until the function returns, so toggled does not reach
// chkSenior_Click, which would write the mark to the database.
void PostedListWindow::setQuietly(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

// Both boxes are checked before anything is written, so a refused entry in one also holds back the
// other. If just the booklet number was retyped, the S.C. ID is passed as nullopt and the booklet
// number as its new text.
void PostedListWindow::cmdUpdateSC_Click() {
    const TypedField id = heldField(txtSCID), booklet = heldField(txtBookletNumber);
    if (!acceptTypedFields({id, booklet})) return;
    // Only what the pharmacist changed is written: a stored card is never written back as the box shows it.
    const auto changed = [](const TypedField& field) { return field.typed ? std::optional(field.text) : std::nullopt; };
    // The lambda passes its outcome out through this variable, since runWrite itself reports only
    // whether the write went through. On failure the method returns without showing one of the
    // messages below.
    SeniorCardUpdate update = SeniorCardUpdate::NoPatient;
    if (!runWrite(location(QStringLiteral("cmdUpdateSC_Click")), [&] {
            update = UpdateSeniorCard(m_hospNum, {changed(id), changed(booklet)});
        }))
        return;
    reportAndEnd(location(QStringLiteral("cmdUpdateSC_Click")), [&](ErrorScope& s) {
        s.line(100);
        switch (update) {
        case SeniorCardUpdate::NoPatient:
            Prompt::message(QStringLiteral("No patient record matched hospital no. ") + m_hospNum +
                                QStringLiteral("; nothing was updated."),
                            QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
            break;
        case SeniorCardUpdate::Unchanged:
            Prompt::message(QStringLiteral("The S.C. ID and booklet number were not changed; nothing was updated."),
                            QStringLiteral("Tablora"));
            break;
        case SeniorCardUpdate::Updated:
            // What was written is what the record holds now.
            for (QLineEdit* box : {txtSCID, txtBookletNumber}) box->setModified(false);
            Prompt::message(QStringLiteral("SC Updated. Click ok to continue."), QStringLiteral("Tablora"));
            break;
        }
    });
}

// Hands the view its figures before it is opened. They come from m_shown, so the printed totals
// agree with the window, including a discount that SCDiscounter applied. TotalAdjusted is set only
// in windows that show an adjusted total.
void PostedListWindow::printList(qint16 report) {
    frmView& view = frmView::instance();
    view.TotalPosted = m_shown.posted;
    view.TotalReturned = m_shown.returned;
    view.TotalDiscount = m_shown.discount;
    if (lblAdjusted) view.TotalAdjusted = m_shown.adjusted;
    view.WhatReport = report;
    if (m_variant.has(PostedListVariant::ByHospitalNumber)) {
        // The list is the hospital number's: the report takes it, not a visit.
        view.AdmNum.clear();
        view.HospNum = m_hospNum;
    } else {
        view.AdmNum = m_patientId;
    }
    Prompt::exec(&view);
}

// afterPrintList is a hook for subclasses; it is called once printList has returned and does
// nothing by default.
void PostedListWindow::cdmPrintPosted_Click() {
    reportAndEnd(location(QStringLiteral("cdmPrintPosted_Click")), [this](ErrorScope& s) {
        s.line(100);
        printList(m_variant.listReport);
        s.line(102);
        afterPrintList();
    });
}

// Prints report 9 whatever the variant's own list report is: in the cash window the ordinary list
// is 94, but this button still prints 9. The afterPrintList hook is not called here.
void PostedListWindow::cmdPrintSeniorList_Click() {
    reportAndEnd(location(QStringLiteral("cmdPrintSeniorList_Click")), [this](ErrorScope& s) {
        s.line(100);
        printList(9);
    });
}

// The header boxes are passed by position, so a subclass with this button must fill boxes 0 to 4
// in the order used here. A box that was not filled yields an empty text, not an error.
void PostedListWindow::cmdDrugProfile_Click() {
    reportAndEnd(location(QStringLiteral("cmdDrugProfile_Click")), [this](ErrorScope& s) {
        s.line(100);
        frmView::showDrugProfile(
            {headerText(1), headerText(2), m_patientId, headerText(4), headerText(0), headerText(3), {}, {}});
    });
}

// The button is disabled while the subclass's reprint runs, so a second click cannot start another
// one in the meantime.
void PostedListWindow::cmdPrint_Click() {
    reportAndEnd(location(QStringLiteral("cmdPrint_Click")), [this](ErrorScope& s) {
        s.line(100);
        cmdPrint->setEnabled(false);
        s.line(102);
        reprint();
        cmdPrint->setEnabled(true);
    });
}

}  // namespace tablora
