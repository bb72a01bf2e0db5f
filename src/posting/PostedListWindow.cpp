/*
 * Shows the posted medicines of one in-patient or out-patient with their totals and senior-citizen
 * discount, prints the list and reprints the slip of a chosen row. A search runs loadPatient
 * first, since the later steps need m_patientId, then fillList, which fills the grid and m_lines
 * from one recordset, and then SCDiscounter, which rewrites the amounts. The sums are taken from
 * m_lines, whose entry r - 1 belongs to grid row r because row 0 holds the headings. The
 * out-patient window has no adjusted label, so lblAdjusted is tested before use.
 */
#include "posting/PostedListWindow.h"
#include "app/GridUtils.h"
#include "app/Messages.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/PostedListLogic.h"
#include "posting/PostedReprint.h"
#include "reports/frmView.h"
#include "suite/DrugService.h"
#include "shared/ValueLabel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace tablora {

namespace {
// Positions in the posted-drugs result as fillList copies it, field by field, into the grid. A
// change in the order of its fields must be followed here and in the tooltip column of
// eventFilter.
const int kKindCol = 5, kRefCol = 1, kDateCol = 0, kAmountColumn = 7, kRoomPrefixCol = 11;
}

PostedListWindow::PostedListWindow(bool outPatient, QWidget* parent) : QDialog(parent), m_outPatient(outPatient) {
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(outPatient ? QStringLiteral("List of Posted Medicines ( OUT-PATIENT )")
                              : QStringLiteral("List of Posted Medicines ( IN-PATIENT )"));
    fraPatInfo = new QGroupBox(outPatient ? QStringLiteral("&Patient Name") : QStringLiteral("Patient Information"), this);
    txtFind = new QLineEdit(fraPatInfo);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    cmdFind = new QPushButton(QStringLiteral("..."), fraPatInfo);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    // The labels are read by index elsewhere: 1 is the name and 2 the doctor in both windows. Age
    // and sex are 3 and 4 for out-patients but 5 and 6 for in-patients, whose label 3 is the
    // station.
    const int labels = outPatient ? 5 : 7;
    for (int i = 0; i < labels; ++i) {
        QLabel* l = amountLabel(false);
        l->setObjectName(QStringLiteral("lblPatInfo_%1").arg(i));
        l->setText(i == 3 && !outPatient ? QString() : QStringLiteral(" "));
        lblPatInfo.append(l);
    }
    flexMSHList = new FlexGrid(this);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setMouseTracking(true);
    flexMSHList->installEventFilter(this);
    flexMSHList->viewport()->installEventFilter(this);
    auto* fraList = new QGroupBox(QStringLiteral("&List of Posted Medicines"), this);
    (new QVBoxLayout(fraList))->addWidget(flexMSHList);

    lblTotalPosted = amountLabel(true);
    lblTotalPosted->setObjectName(QStringLiteral("lblTotalPosted"));
    lblTotalReturn = amountLabel(true);
    lblTotalReturn->setObjectName(QStringLiteral("lblTotalReturn"));
    if (!outPatient) {
        lblAdjusted = amountLabel(true);
        lblAdjusted->setObjectName(QStringLiteral("lblAdjusted"));
    }
    lblTotal = amountLabel(true);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblDiscount = amountLabel(true);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    // lblAdjusted is null in the out-patient window, hence the test in the loop.
    for (QLabel* total : {lblTotalPosted, lblTotalReturn, lblAdjusted, lblTotal, lblDiscount})
        if (total) fitText(total, QStringLiteral("9,999,999.99"));
    chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen"), this);
    chkSenior->setObjectName(QStringLiteral("chkSenior"));
    fraSC = new QFrame(this);
    fraSC->setObjectName(QStringLiteral("fraSC"));
    txtSCID = new QLineEdit(fraSC);
    txtSCID->setObjectName(QStringLiteral("txtSCID"));
    txtBookletNumber = new QLineEdit(fraSC);
    txtBookletNumber->setObjectName(QStringLiteral("txtBookletNumber"));
    cmdUpdateSC = new QPushButton(QStringLiteral("Update "), fraSC);
    cmdUpdateSC->setObjectName(QStringLiteral("cmdUpdateSC"));
    auto* sc = new QHBoxLayout(fraSC);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(new QLabel(QStringLiteral("S.C. ID#:"), fraSC));
    sc->addWidget(txtSCID);
    sc->addWidget(new QLabel(QStringLiteral("Booklet #:"), fraSC));
    sc->addWidget(txtBookletNumber);
    fitText(txtSCID, QStringLiteral("0000-0000-0000-0000"));
    fitText(txtBookletNumber, QStringLiteral("0000000000"));
    sc->addWidget(cmdUpdateSC);
    fraSC->hide();
    cdmPrintPosted = new QPushButton(QStringLiteral("&Print List"), this);
    cdmPrintPosted->setObjectName(QStringLiteral("cdmPrintPosted"));
    cdmPrintPosted->setToolTip(QStringLiteral("Print Posted Drugs"));
    cmdPrint = new QPushButton(QStringLiteral("&Reprint"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(outPatient ? QStringLiteral("Print Posted Medicines")
                                    : QStringLiteral("Print Charge Slip/Credit Memo"));
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
    // Push buttons in a QDialog are auto-default, so Enter in a text box would also click one of
    // them. Enter in txtFind already searches through returnPressed, and without this the search
    // could run twice.
    for (QPushButton* b : {cmdFind, cmdUpdateSC, cdmPrintPosted, cmdPrint, cmdClose}) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraPatInfo);
    layout->addWidget(fraList, 1);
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
    layout->addLayout(totals);
    resize(727, outPatient ? 428 : 447);

    connect(txtFind, &QLineEdit::textChanged, this, [this] {
        reportAndEnd(location(QStringLiteral("txtFind_Change")), [this](ErrorScope& s) {
            s.line(100);
            // A successful search disables the button; changing the text, by typing or by code,
            // makes it available again.
            if (!cmdFind->isEnabled()) cmdFind->setEnabled(true);
        });
    });
    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is kept for typing in the middle of a
        // name. setText emits textChanged but not textEdited, so this handler does not call
        // itself.
        const int cursor = txtFind->cursorPosition();
        txtFind->setText(text.toUpper());
        txtFind->setCursorPosition(cursor);
    });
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
    connect(flexMSHList, &QTableWidget::currentCellChanged, this, [this](int, int, int prevRow, int prevCol) {
        reportAndEnd(location(QStringLiteral("flexMSHList_EnterCell")), [&](ErrorScope& s) {
            s.line(100);
            // Qt gives -1 for the previous cell when there was none. Its rows leave out the
            // heading, so Qt row 0 is grid row 1, hence prevRow + 1; the columns agree.
            if (prevRow >= 0 && prevCol >= 0) {
                flexMSHList->setCellBackColor(prevRow + 1, prevCol, palette().color(QPalette::Window));
            }
            ColorGrid(*flexMSHList, true);
        });
    });
}

QLabel* PostedListWindow::amountLabel(bool alignRight) {
    return valueLabel(QString(), this, 0, alignRight ? Qt::AlignRight : Qt::Alignment());
}

// Wide enough for a typical value before any patient is loaded.
void PostedListWindow::fitText(QWidget* box, const QString& sample) {
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 16);
}

// Gives the place named in error reports, built from the window's objectName, which therefore has
// to be set before the first handler runs.
QString PostedListWindow::location(const QString& procedure) const {
    return QStringLiteral("prjTablora.") + objectName() + u'.' + procedure;
}

QString PostedListWindow::patientName() const { return lblPatInfo.at(1)->text().trimmed(); }

void PostedListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again after being hidden, but the patient
    // is loaded on the first one only. The flag is set before Form_Load, so a show event arriving
    // during the load cannot start a second one.
    if (m_loaded) return;
    m_loaded = true;
    reportAndEnd(location(QStringLiteral("Form_Load")), [this](ErrorScope& s) {
        s.line(100);
        Form_Load();
    });
}

// Prepares the empty list and, when the opener passed an id, searches for it at once through the
// same path as the Find button. The search box is locked while that id is looked up, and stays
// locked if it is found.
void PostedListWindow::Form_Load() {
    ClearGridList();
    const QString caption = QStringLiteral("&Senior Citizen (") + QString::number(gSeniorDiscountPercent) +
                            QStringLiteral(" %)");
    // With a discount of 20 percent the caption reads "Senior Citizen (20 %)". The out-patient
    // window shows it at once, the in-patient window only when opened with an id.
    if (m_outPatient) chkSenior->setText(caption);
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
}

void PostedListWindow::keyPressEvent(QKeyEvent* event) {
    // Handled before QDialog sees the key, so that Escape goes through close() like the Exit
    // button instead of the dialog's own reject.
    if (event->key() == Qt::Key_Escape) {
        reportAndEnd(location(QStringLiteral("Form_KeyDown")), [this](ErrorScope& s) {
            s.line(100);
            close();
        });
        return;
    }
    QDialog::keyPressEvent(event);
}

// The filter sits on two objects because focus events reach the grid itself while mouse moves
// reach its viewport. Nothing is swallowed: each event still goes on to QDialog's filter.
bool PostedListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flexMSHList && event->type() == QEvent::FocusIn) {
        reportAndEnd(location(QStringLiteral("flexMSHList_GotFocus")), [this](ErrorScope& s) {
            s.line(100);
            ColorGrid(*flexMSHList, true);
        });
    } else if (!m_outPatient && watched == flexMSHList->viewport() && event->type() == QEvent::MouseMove) {
        // rowAt counts from 0 without the heading and gives -1 where there is no row. Adding 1
        // turns the first data row into grid row 1 and "no row" into 0, which the test below
        // leaves out.
        const int row = flexMSHList->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()) + 1;
        if (row >= 1 && row < flexMSHList->Rows()) flexMSHList->setToolTip(flexMSHList->TextMatrix(row, 13));
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the grid back to its headings and one blank line. The two windows have different columns,
// 13 for out-patients and 14 for in-patients, and each width list must have as many entries as its
// grid has columns.
void PostedListWindow::ClearGridList() {
    ErrorScope scope(location(QStringLiteral("ClearGridList")));
    try {
        scope.line(100);
        flexMSHList->Clear();
        // 10515 / 11 is 955.9, rounded to 956. The widths below build on it: the in-patient date
        // column gets 956 + 200 = 1156 and the drug name 3 * 956 + 900 = 3768.
        const int u = static_cast<int>(std::nearbyint(10515.0 / 11.0));
        if (m_outPatient) {
            flexMSHList->setFormatString(QStringLiteral(
                "<Trans. Date |<Ref. # |<Encoder |<Drug Name |<Drug Code |<Transaction |<Quantity |>Amount"));
            flexMSHList->setCols(13);
        } else {
            flexMSHList->setFormatString(QStringLiteral(
                "<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder"));
            flexMSHList->setCols(14);
        }
        // The heading and one blank line. The blank line has to exist, because cmdFind_Click
        // selects row 1 even when nothing was posted.
        flexMSHList->setRows(2);
        // The last two columns get width 0: they carry values for the code, such as the in-patient
        // tooltip text in column 13, rather than for the reader.
        const QVector<int> in{u + 200, u + 100, 3 * u - 100, 3 * u + 900, u, u + 100, u, u, u, 3 * u - 100, 3 * u - 100, u, 0, 0};
        const QVector<int> out{u, u + 100, 3 * u - 100, 3 * u - 100, u, u + 100, u, u, 3 * u - 100, 3 * u - 100, u, 0, 0};
        const QVector<int>& widths = m_outPatient ? out : in;
        for (int c = 0; c < widths.size(); ++c) flexMSHList->setColWidth(c, widths[c]);
    } catch (...) {
        scope.raise();
    }
}

void PostedListWindow::ClearAll() {
    ErrorScope scope(location(QStringLiteral("ClearAll")));
    try {
        scope.line(100);
        txtFind->clear();
        for (QLabel* l : lblPatInfo) l->clear();
        ClearGridList();
    } catch (...) {
        scope.raise();
    }
}

// Fills the total labels from m_lines, so m_lines must be loaded first. In a search SCDiscounter
// runs afterwards and replaces the figure in lblTotal, while the posted, returned and adjusted
// figures stay as set here.
void PostedListWindow::ComputeTotals() {
    ErrorScope scope(location(QStringLiteral("ComputeTotals")));
    try {
        scope.line(100);
        const PostedTotals t = SumPostedRows(m_lines, m_outPatient);
        lblTotalPosted->setText(formatPostedAmount(t.posted));
        lblTotalReturn->setText(formatPostedAmount(t.returned));
        if (lblAdjusted) lblAdjusted->setText(formatPostedAmount(t.adjusted));
        lblTotal->setText(formatPostedAmount(t.total()));
    } catch (...) {
        scope.raise();
    }
}

// Recomputes the lines with or without the discount, then copies their amounts to the grid. It is
// called with false as well, so that unticking the box brings the undiscounted amounts and total
// back.
void PostedListWindow::SCDiscounter(bool apply) {
    ErrorScope scope(location(QStringLiteral("SCDiscounter")));
    try {
        scope.line(100);
        const SeniorTotals t = ApplySeniorDiscount(m_lines, apply, gSeniorDiscountPercent);
        flexMSHList->setRedraw(false);
        // Both limits matter: with no lines the grid still has its blank row 1, which must not be
        // matched to an entry of m_lines.
        for (int r = 1; r <= m_lines.size() && r < flexMSHList->Rows(); ++r)
            flexMSHList->setTextMatrix(r, kAmountColumn, formatPostedAmount(m_lines[r - 1].amount));
        flexMSHList->setRedraw(true);
        lblDiscount->setText(formatPostedAmount(t.discount));
        lblTotal->setText(formatPostedAmount(t.total));
    } catch (...) {
        scope.raise();
    }
}

// Loads a patient and rebuilds the whole window. When loadPatient fails, nothing after it runs, so
// the list stays as it was and the Find button stays enabled.
void PostedListWindow::cmdFind_Click() {
    reportAndEnd(location(QStringLiteral("cmdFind_Click")), [this](ErrorScope& s) {
        s.line(100);
        if (!loadPatient()) return;
        s.line(102);
        cmdFind->setEnabled(false);
        flexMSHList->setRedraw(false);
        fillList();
        s.line(104);
        // A missing row counts as not marked, so the list is then shown without the discount.
        const std::optional<bool> mark = ReadSeniorMark(m_outPatient, m_patientId);
        const bool flag = mark.value_or(false);
        {
            // The stored mark is shown, not stored again; the list is discounted below.
            m_loadingSenior = true;
            chkSenior->setChecked(flag);
            m_loadingSenior = false;
        }
        // Has to follow fillList, which loads the lines it works on and whose ComputeTotals would
        // otherwise overwrite the discounted total.
        SCDiscounter(flag);
        senior(flag);
        s.line(106);
        if (flag) {
            const std::optional<SeniorCard> card = ReadSeniorCard(m_hospNum);
            txtSCID->setText(card ? card->id : QString());
            txtBookletNumber->setText(card ? card->booklet : QString());
        }
        s.line(108);
        flexMSHList->setRedraw(true);
        flexMSHList->setRow(1);
        flexMSHList->setCol(0);
        // The focus moves to the list only after a search made by the user, not when the window
        // was opened for a given id.
        if (openingId().isEmpty()) flexMSHList->setFocus();
        ColorGrid(*flexMSHList, true);
    });
}

// Loads the lines and the grid from the same recordset, keeping their order equal so that line r -
// 1 stays on row r. The headings of a filled list are the field names of the result, not those set
// by ClearGridList.
void PostedListWindow::fillList() {
    Recordset list = gDrug->Drug.ListPostedDrugs(m_patientId, 2);
    m_lines = PostedLines(list);
    if (list.isEmpty()) {
        ClearGridList();
    } else {
        flexMSHList->Clear();
        flexMSHList->setCols(list.fieldCount());
        // One row more than the records for the headings: 3 postings need 4 rows, with the data in
        // rows 1 to 3.
        flexMSHList->setRows(list.RecordCount() + 1);
        for (int c = 0; c < list.fieldCount(); ++c) flexMSHList->setTextMatrix(0, c, list.fieldNames().at(c));
        int r = 1;
        // MoveFirst makes the copy independent of where PostedLines left the recordset.
        for (list.MoveFirst(); !list.eof(); list.MoveNext(), ++r)
            for (int c = 0; c < list.fieldCount(); ++c) flexMSHList->setTextMatrix(r, c, list.value(c).toString());
    }
    // A patient without postings shows zero totals, not the previous patient's.
    ComputeTotals();
}

void PostedListWindow::senior(bool checked) { fraSC->setVisible(checked); }

void PostedListWindow::chkSenior_Click(bool checked) {
    // setChecked in cmdFind_Click emits toggled before it returns; the flag stops that signal
    // here.
    if (m_loadingSenior) return;
    reportAndEnd(location(QStringLiteral("chkSenior_Click")), [&](ErrorScope& s) {
        s.line(100);
        SCDiscounter(checked);
        s.line(102);
        // Without a loaded patient the tick only changes the display, as there is no row to store
        // it in.
        if (!m_patientId.isEmpty()) StoreSeniorMark(m_outPatient, m_patientId, checked);
        s.line(104);
        senior(checked);
    });
}

void PostedListWindow::cmdUpdateSC_Click() {
    reportAndEnd(location(QStringLiteral("cmdUpdateSC_Click")), [this](ErrorScope& s) {
        s.line(100);
        if (!m_hospNum.isEmpty()) StoreSeniorCard(m_hospNum, txtSCID->text(), txtBookletNumber->text());
        s.line(102);
        Prompt::message(QStringLiteral("SC Updated. Click ok to continue."), QStringLiteral("Tablora"));
    });
}

// Hands the shown totals to the report view. They are read back from the labels, so the printed
// discount is the one on screen at that moment, including a tick changed since the search.
void PostedListWindow::cdmPrintPosted_Click() {
    reportAndEnd(location(QStringLiteral("cdmPrintPosted_Click")), [this](ErrorScope& s) {
        s.line(100);
        // The view is one shared instance that keeps its fields between uses, so these values have
        // to be set before exec opens it.
        frmView& view = frmView::instance();
        view.TotalPosted = readPostedAmount(lblTotalPosted->text());
        view.TotalReturned = readPostedAmount(lblTotalReturn->text());
        view.TotalDiscount = readPostedAmount(lblDiscount->text());
        if (lblAdjusted) view.TotalAdjusted = readPostedAmount(lblAdjusted->text());
        s.line(102);
        view.WhatReport = m_outPatient ? 10 : 9;
        view.AdmNum = m_patientId;
        s.line(104);
        Prompt::exec(&view);
        s.line(106);
        afterPrintList();
    });
}

// Reprints the slip of the selected row. The kind of the row picks the slip: a charge slip for an
// issue, a credit memo for a return or an adjustment, told apart by 1 and 2.
void PostedListWindow::cmdPrint_Click() {
    reportAndEnd(location(QStringLiteral("cmdPrint_Click")), [this](ErrorScope& s) {
        s.line(100);
        // Kept disabled until the end, so a second click while a message or input box is open
        // cannot start another reprint.
        cmdPrint->setEnabled(false);
        s.line(102);
        // remarks() gives a reference, so the text entered here is stored and the next reprint
        // does not ask again. A blank answer repeats the question.
        if (gClientCode == QLatin1String("LOBIX"))
            while (remarks().trimmed().isEmpty()) remarks() = Prompt::input(QStringLiteral("Enter Remarks: "), QStringLiteral("Remarks"));
        s.line(104);
        const int row = flexMSHList->Row();
        const QString kind = flexMSHList->TextMatrix(row, kKindCol).trimmed();
        ReprintRequest rq;
        rq.outPatient = m_outPatient;
        rq.patientId = m_patientId;
        rq.reference = flexMSHList->TextMatrix(row, kRefCol).trimmed();
        rq.postedDate = flexMSHList->TextMatrix(row, kDateCol);
        // Room prefix and station exist for in-patients only; for out-patients column 11 and label
        // 3 hold other values, so both fields are sent empty.
        rq.roomPrefix = m_outPatient ? QString() : flexMSHList->TextMatrix(row, kRoomPrefixCol);
        rq.headerStation = m_outPatient ? QString() : lblPatInfo.at(3)->text();
        rq.doctor = lblPatInfo.at(2)->text();
        rq.age = lblPatInfo.at(m_outPatient ? 3 : 5)->text();
        rq.sex = lblPatInfo.at(m_outPatient ? 4 : 6)->text();
        rq.remarks = remarks();
        s.line(106);
        ReprintOutcome outcome;
        // The kinds are compared in this exact spelling, after trimming. A blank line or another
        // kind calls no reprint and leaves the outcome at its defaults.
        if (!m_patientId.isEmpty()) {
            if (kind == QLatin1String("Issued")) outcome = ReprintChargeSlip(rq);
            else if (kind == QLatin1String("Returned")) outcome = ReprintCreditMemo(rq, 1);
            else if (kind == QLatin1String("Adjusted")) outcome = ReprintCreditMemo(rq, 2);
        }
        s.line(108);
        if (!outcome.unknownItems.isEmpty())
            Prompt::message(QStringLiteral("These items are no longer in the item master and were printed by their "
                                           "item code: ") + outcome.unknownItems.join(QStringLiteral(", ")),
                            QStringLiteral("Tablora"), Prompt::Icon::Information);
        s.line(110);
        // The follow-up step depends on a slip having been printed, not merely on the button
        // having been pressed.
        if (outcome.printed) afterReprint();
        cmdPrint->setEnabled(true);
    });
}

}  // namespace tablora
