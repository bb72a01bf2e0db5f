/*
 * Lets the user pick an employee from a searched grid and registers a visit for that employee.
 * registerVisit runs the one kept window modally: Form_Load resets what the last run left, edits
 * to the search box refill the grid through LoadEmployee, and cmdRegister_Click validates the
 * account, saves and closes. The result travels in m_registered, which is set only after a
 * successful save, so closing by another route gives the caller an empty string. The event filter
 * carries the keyboard between search box and grid.
 */
#include "posting/employee/frmEmployeeList.h"
#include "app/GridUtils.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "shared/clsEmployeeReg.h"
#include "suite/SuitePickList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// The column order is relied on elsewhere: LoadEmployee copies result fields by position, and
// cmdRegister_Click reads the hospital number from column 0 and the account from column 4. Moving
// a column means changing these too.
const QString kFormat = QStringLiteral(
    "<HospNum    |<LastName                |<FirstName                 |MiddleName|<Account # ");

QString listWhere(const char* procedure) {
    return QStringLiteral("prjTablora.frmEmployeeList.") + QLatin1String(procedure);
}
}  // namespace

frmEmployeeList::frmEmployeeList(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEmployeeList"));
    setWindowTitle(QStringLiteral("Employee List"));
    auto* layout = new QVBoxLayout(this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    flexMSHList = new FlexGrid(this);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setFiguresShownWhole();
    lblCut = new QLabel(pickListCutText(), this);
    lblCut->setObjectName(QStringLiteral("lblCut"));
    lblCut->hide();
    layout->addWidget(txtSearch);
    layout->addWidget(lblCut);
    layout->addWidget(flexMSHList);
    auto* buttons = new QHBoxLayout;
    cmdRegister = new QPushButton(QStringLiteral("&Register"), this);
    cmdRegister->setObjectName(QStringLiteral("cmdRegister"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    for (QPushButton* b : {cmdRegister, cmdOK, cmdCancel}) {
        // Without this, QDialog would let Enter in the search box press one of these buttons,
        // closing the list or registering a visit in mid-search.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    resize(700, 420);
    typeCapitals(txtSearch);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmEmployeeList::LoadEmployee);
    connect(flexMSHList, &FlexGrid::DblClick, this, &frmEmployeeList::cmdRegister_Click);
    // Leaving the first row forgets a counted Up press, so the two presses that lead back to the
    // search box must both fall on row 1 during one stay there.
    connect(flexMSHList, &FlexGrid::EnterCell, this, [this] {
        if (flexMSHList->Row() != 1) m_upPresses = 0;
    });
    connect(cmdRegister, &QPushButton::clicked, this, &frmEmployeeList::cmdRegister_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmEmployeeList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtSearch->installEventFilter(this);
    flexMSHList->installEventFilter(this);
}

frmEmployeeList& frmEmployeeList::instance() {
    static RunInstance<frmEmployeeList> window([] { return new frmEmployeeList(gMainForm); });
    return window.get();
}

// The dialog's result code is not consulted. m_registered alone tells whether a visit was opened,
// which is why Form_Load has to clear it before the window is shown.
QString frmEmployeeList::registerVisit(const QString& search) {
    frmEmployeeList& list = instance();
    list.Form_Load(search);
    Prompt::exec(&list);
    return list.m_registered;
}

void frmEmployeeList::Form_Load(const QString& search) {
    m_registered.clear();
    m_upPresses = 0;
    if (search.isEmpty()) {
        // Clearing a box that is already empty emits no textChanged, while clearing a filled one
        // does. Blocking the signal and calling LoadEmployee directly gives exactly one load in
        // both cases.
        txtSearch->blockSignals(true);
        txtSearch->clear();
        txtSearch->blockSignals(false);
        LoadEmployee(QString());
    } else {
        txtSearch->setText(search);
    }
}

void frmEmployeeList::LoadEmployee(const QString& search) {
    reportAndEnd(listWhere("LoadEmployee"), [&](ErrorScope& s) {
        s.line(100);
        flexMSHList->Clear();
        // One heading row and one blank row. A search that finds nothing stops with the grid in
        // this state, and the blank row then makes cmdRegister_Click do nothing.
        flexMSHList->setRows(2);
        flexMSHList->setFormatString(kFormat);
        s.line(102);
        Recordset rs = db().call(QStringLiteral("Pharma_CompanySearchEmp"), {search});
        // The grid takes at most kPickListRows records, and lblCut appears only when the search
        // found more than that.
        const int shown = qMin(rs.RecordCount(), kPickListRows);
        lblCut->setVisible(rs.RecordCount() > shown);
        if (shown == 0) return;
        flexMSHList->setRows(shown + 1);
        rs.MoveFirst();
        // Row 0 holds the headings, so two records need three grid rows and fill rows 1 and 2. The
        // column bound keeps a result with fewer than five fields from being read past its end.
        for (int r = 1; r <= shown; ++r, rs.MoveNext())
            for (int c = 0; c < qMin(5, rs.fieldCount()); ++c) flexMSHList->setTextMatrix(r, c, rs.value(c).toString());
        flexMSHList->setRow(1);
    });
}

// Gives empty text when the current row is the heading or lies outside the grid, so callers need
// to test only for empty.
QString frmEmployeeList::cell(int column) const {
    const int row = flexMSHList->Row();
    return row >= 1 && row < flexMSHList->Rows() ? flexMSHList->TextMatrix(row, column).trimmed() : QString();
}

// Reached from the button, a double click and Enter in the grid. A row without a hospital number
// is ignored and the list stays open. An account that fails the check closes the list with nothing
// registered, whereas a save that returns false leaves it open for another try.
void frmEmployeeList::cmdRegister_Click() {
    runSave(listWhere("cmdRegister_Click"), [this](ErrorScope& s) {
        s.line(100);
        const QString hospitalNumber = cell(0);
        const QString account = cell(4);
        if (hospitalNumber.isEmpty()) return;
        clsEmployeeReg registration;
        s.line(102);
        if (!registration.isValidAccount(account, QStringLiteral("S"))) {
            Prompt::message(QStringLiteral("Account Not Valid, Employee doesnt have Advances Account"),
                            QStringLiteral("MESSAGE"), Prompt::Icon::Information);
            reject();
            return;
        }
        s.line(104);
        if (!registration.SaveData(hospitalNumber, account, QStringLiteral("C"))) return;
        // OPD_ID is read only once SaveData has succeeded, and before accept() ends the modal loop
        // in registerVisit.
        m_registered = registration.OPD_ID;
        accept();
    });
}

void frmEmployeeList::cmdOK_Click() { accept(); }

// Returning true swallows the key, so the grid or search box does not act on it as well. Other
// keys go on to QDialog.
bool frmEmployeeList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == txtSearch && key == Qt::Key_Down && flexMSHList->isEnabled()) {
        flexMSHList->setFocus();
        return true;
    }
    if (watched == flexMSHList) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdRegister_Click();
            return true;
        }
        // On row 1 the first Up raises m_upPresses from 0 to 1 and the second moves focus to the
        // search box and resets it to 0. An Up pressed on row 2 goes to the grid and is not
        // counted.
        if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && flexMSHList->Row() == 1) {
            if (m_upPresses >= 1) {
                txtSearch->setFocus();
                m_upPresses = 0;
            } else {
                ++m_upPresses;
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
