/*
 * Lets the user search a list by typed text and take one row from it. On showing, Form_Load resets
 * the controls to suit ListOption and starts the first search; typing, Enter, the button and the
 * radio buttons lead to the same search(), which fills the grid from one of two queries. OK copies
 * the current row into m_picked, and cancelling clears it. m_loaded is false while the controls
 * are being reset and after closing, which keeps half-set controls from searching and makes the
 * next showing load afresh.
 */
#include "shared/frmPatientList.h"
#include "app/GridUtils.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "platform/WindowFont.h"
#include "shared/PagedList.h"
#include "shared/clsAssessInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace tablora {

frmPatientList::frmPatientList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPatientList"));
    setFont(windowFont());
    fraSearch0 = new QGroupBox(QStringLiteral("&1. Type first few letters of first name."), this);
    txtSearch = new QLineEdit(fraSearch0);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(20);
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch0);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setToolTip(QStringLiteral("Find Name"));
    auto* top = new QHBoxLayout(fraSearch0);
    top->addWidget(txtSearch);
    top->addWidget(cmdSearch);

    fraSearch1 = new QGroupBox(QStringLiteral("&2. Select patient then click OK button."), this);
    flexMSHList = new FlexGrid(fraSearch1);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setFiguresShownWhole();
    flexMSHList->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(fraSearch1))->addWidget(flexMSHList);
    m_list = new PagedList(flexMSHList);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optCurrent = new QRadioButton(QStringLiteral("Current Confinements"), Frame1);
    optCurrent->setObjectName(QStringLiteral("optCurrent"));
    optPrevious = new QRadioButton(QStringLiteral("Previous Confinements"), Frame1);
    optPrevious->setObjectName(QStringLiteral("optPrevious"));
    optCurrent->setChecked(true);
    auto* options = new QHBoxLayout(Frame1);
    options->addWidget(optCurrent);
    options->addWidget(optPrevious);
    chkAuto = new QCheckBox(QStringLiteral("&Auto search"), this);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Ok"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Close Window"));
    // QDialog makes its push buttons auto-default, so Enter could press one of them. Here Enter is
    // left to eventFilter, which searches from the text box and takes the row from the grid.
    for (QPushButton* b : {cmdSearch, cmdOK, cmdCancel}) b->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame1);
    bottom->addWidget(chkAuto);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraSearch0);
    layout->addWidget(fraSearch1, 1);
    layout->addLayout(bottom);
    resize(720, 420);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(chkAuto, &QCheckBox::clicked, this, [this] { cmdSearch->setEnabled(!chkAuto->isChecked()); });
    typeCapitals(txtSearch);
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        if (m_loaded && chkAuto->isChecked()) search();
    });
    // setChecked does not emit clicked, so Form_Load can reset the options without starting a
    // search.
    for (QRadioButton* option : {optCurrent, optPrevious})
        connect(option, &QRadioButton::clicked, this, [this, option] {
            if (chkAuto->isChecked() && option->isChecked()) search();
        });
    connect(flexMSHList, &FlexGrid::DblClick, this, [this] { cmdOK_Click(); });
    connect(flexMSHList, &FlexGrid::EnterCell, this, [this] {
        ColorGrid(*flexMSHList, true);
        if (flexMSHList->Row() != 1) m_upCount = 0;
    });
    connect(flexMSHList, &FlexGrid::LeaveCell, this, [this] { ColorGrid(*flexMSHList, false); });
    connect(flexMSHList, &QTableWidget::cellClicked, this, [this] {
        if (flexMSHList->Row() == 1) m_upCount = 1;
    });
    txtSearch->installEventFilter(this);
    flexMSHList->installEventFilter(this);
}

void frmPatientList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the window again while it is loaded, such as after being minimised, keeps the text
    // and the list.
    if (!m_loaded) runUnhandled([this] { Form_Load(); });
}

std::optional<frmPatientList::Picked> frmPatientList::ask(QWidget* parent, qint16 listOption, const QString& search) {
    frmPatientList list(parent);
    list.ListOption = listOption;
    list.SearchString = search;
    Prompt::exec(&list);
    return list.picked();
}

void frmPatientList::Form_Load() {
    m_loaded = false;
    m_picked.reset();
    txtSearch->clear();
    optCurrent->setChecked(true);
    chkAuto->setChecked(true);
    // setChecked above emits no clicked signal, so the button has to be disabled by hand to match
    // the ticked box.
    cmdSearch->setEnabled(false);
    Frame1->hide();
    if (ListOption == 3) {
        setWindowTitle(QStringLiteral("PatientList (Registered IN-PATIENT)"));
        Frame1->show();
    } else if (ListOption == 5) {
        setWindowTitle(QStringLiteral("PatientList (Cash Transaction)"));
    } else {
        setWindowTitle(QStringLiteral("PatientList (Registered OUT-PATIENT)"));
    }
    m_loaded = true;
    // m_loaded has to be true by now, since a non-empty text searches through textChanged. An
    // empty one would not change the cleared box and so sends no signal; it needs the direct call.
    if (SearchString.isEmpty())
        search();
    else
        txtSearch->setText(SearchString);
}

void frmPatientList::search() {
    // Every way to search (Enter, the button, typing, an option) traps nothing: a failed list ends the program.
    runUnhandled([this] {
        if (ListOption == 5)
            PatientListCashReturn(txtSearch->text());
        else
            PatientList(txtSearch->text(), ListOption);
    });
}

void frmPatientList::PatientList(const QString& text, qint16 listOption) {
    // The flag is "2" only if Previous Confinements is chosen while the frame shows, which
    // Form_Load arranges for option 3 alone; otherwise it is "1".
    const QString flag = optPrevious->isChecked() && Frame1->isVisible() ? QStringLiteral("2") : QStringLiteral("1");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    flexMSHList->setRedraw(false);
    // The destructor runs on a normal return and while an exception unwinds, so the grid does not
    // stay frozen nor the wait cursor set. Override cursors stack, and each one set needs its own
    // restore.
    struct Restore {
        FlexGrid* grid;
        ~Restore() {
            grid->setRedraw(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{flexMSHList};
    m_list->load(
        [text, listOption, flag](int maxRows, const QVariantList& after) {
            return clsAssessInfo::shared().PatientList(listOption, 1, text, flag, maxRows, after);
        },
        {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("IDNum")});
    flexMSHList->setFormatString(QStringLiteral("<Admission No. |<Hospital No. |<Last Name|<First Name |<Middle Name"));
    // The base is a sixth of the grid: at a width of 600, 600 * 15 / 6 gives 1500, and the columns
    // get 1500, 1500, 1600, 1600, 1600, 1500 and 2500. The Cols() test below ends the loop early
    // when the grid has fewer than seven columns.
    const int w = int(std::lround(flexMSHList->width() * 15 / 6.0));
    const int widths[] = {w, w, w + 100, w + 100, w + 100, w, w + 1000};
    for (int c = 0; c < 7 && c < flexMSHList->Cols(); ++c) flexMSHList->setColWidth(c, widths[c]);
    // Row 0 holds the headings, so more than one row means something was found. The first match is
    // made current, and OK or Enter can take it at once.
    if (flexMSHList->Rows() > 1) {
        flexMSHList->setRow(1);
        ColorGrid(*flexMSHList, true);
    }
}

void frmPatientList::PatientListCashReturn(const QString& text) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This query takes the text only, so the row limit and the values to continue after are
    // ignored. A missing recordset becomes an empty one.
    m_list->load([text](int, const QVariantList&) {
        std::optional<Recordset> rs = clsAssessInfo::shared().PatientListCashReturn(text);
        return rs ? *rs : Recordset();
    });
    QApplication::restoreOverrideCursor();
    flexMSHList->setFormatString(
        QStringLiteral("<OR #. |<Patient Name |<ItemId |Description  |Trans Date    |TransType"));
    const int w = int(std::lround(flexMSHList->width() * 15 / 7.0));
    const int widths[] = {w, w + 500, w + 100, w + 500, w + 400, w + 200};
    for (int c = 0; c < 6 && c < flexMSHList->Cols(); ++c) flexMSHList->setColWidth(c, widths[c]);
}

void frmPatientList::cmdOK_Click() {
    // GetServerDate may fail: the handler traps nothing.
    runUnhandled([this] {
        Picked picked;
        const int row = flexMSHList->Row();
        // Gives empty text for the heading row, for no row and for a column the list lacks. OK
        // therefore still succeeds with nothing to take: the pick then has an empty hospNumber, or
        // for option 5 the server date and no receipt number.
        const auto cell = [this, row](int col) {
            return row >= 1 && row < flexMSHList->Rows() && col < flexMSHList->Cols()
                       ? flexMSHList->TextMatrix(row, col)
                       : QString();
        };
        if (ListOption == 5) {
            if (cell(0).isEmpty()) {
                picked.transDate = GetServerDate();
            } else {
                // The time of day is dropped: a null QTime with a valid date gives midnight, so
                // 14:30 becomes 00:00 of that day.
                picked.transDate = QDateTime(toDateTime(cell(4)).date(), QTime());
                picked.orNumber = cell(0);
                picked.patientsName = cell(1);
            }
        } else {
            picked.hospNumber = cell(0);
        }
        // Stored only after the steps that may fail. accept() does not pass through reject(),
        // which would clear the pick.
        m_picked = picked;
        m_loaded = false;
        accept();
    });
}

void frmPatientList::cmdCancel_Click() { reject(); }

// Exit, Escape and the title-bar close all leave the pick cancelled.
void frmPatientList::reject() {
    m_picked.reset();
    m_loaded = false;
    QDialog::reject();
}

bool frmPatientList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == txtSearch) {
        txtSearch->selectAll();
    } else if (event->type() == QEvent::FocusIn && watched == flexMSHList) {
        ColorGrid(*flexMSHList, true);
        if (flexMSHList->Row() == 1) m_upCount = 1;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtSearch && enter) {
            search();
            return true;
        }
        if (watched == txtSearch && key == Qt::Key_Down && flexMSHList->isEnabled()) {
            flexMSHList->setFocus();
            return true;
        }
        if (watched == flexMSHList && enter) {
            cmdOK_Click();
            return true;
        }
        if (watched == flexMSHList && (key == Qt::Key_Up || key == Qt::Key_PageUp) && flexMSHList->Row() == 1) {
            gridKey(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// On the first row the filter swallows Up and PageUp and counts them here. Coming up from row 2
// the count is 0, so the first press makes it 1 and the second goes to the text box. A click on
// that row, or focus entering the grid there, has already set it to 1, so one press is enough.
void frmPatientList::gridKey(int) {
    if (m_upCount == 1) {
        m_upCount = 0;
        txtSearch->setFocus();
    } else {
        ++m_upCount;
    }
}

}  // namespace tablora
