/*
 * Finds employees, shows the chosen one's rights as check boxes and saves the changes. A click on
 * a list row leads through LoadUserRights, which fills the boxes and keeps both the employee code
 * and the rights as read. Saving passes those kept rights along with the ones now shown, so that a
 * change made elsewhere in between can be refused. A new search replaces only the list: the boxes,
 * and what Save writes to, stay with the employee last loaded.
 */
#include "app/frmUserSetting.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
QCheckBox* box(QWidget* parent, const QString& name, const QString& caption) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

// The text itself has 25 characters, so 62 spaces are added after "Name" to reach 87. It is used
// at construction and again when a search finds nobody.
QString headerFormat() { return (QStringLiteral("<# |<Employee Code |<Name")).leftJustified(87, u' '); }
}  // namespace

frmUserSetting::frmUserSetting(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUserSetting"));
    setWindowTitle(QStringLiteral("User Setting"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    resize(twips(9030), twips(7365));

    auto* listFrame = new QGroupBox(QStringLiteral("Employee List"), this);
    txtSearch = new QLineEdit(listFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    grdList = new FlexGrid(listFrame);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setCols(3);
    grdList->setFormatString(headerFormat());
    grdList->setColWidth(0, 300);
    grdList->setColWidth(1, 1500);
    grdList->setColWidth(2, 3600);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* whitePanel = new QWidget(listFrame);
    whitePanel->setStyleSheet(QStringLiteral("background:white;"));
    auto* listLayout = new QGridLayout(listFrame);
    listLayout->addWidget(txtSearch, 0, 0, 1, 2);
    listLayout->addWidget(grdList, 1, 0);
    listLayout->addWidget(whitePanel, 1, 1);
    listLayout->setColumnStretch(0, 3);
    listLayout->setColumnStretch(1, 1);

    auto* rightsFrame = new QGroupBox(QStringLiteral("Employee Rights"), this);
    chkManualPosting = box(rightsFrame, QStringLiteral("chkManualPosting"), QStringLiteral("Manual Posting"));
    chkProcessRequest = box(rightsFrame, QStringLiteral("chkProcessRequest"), QStringLiteral("Process Request"));
    chkUnitDose = box(rightsFrame, QStringLiteral("chkUnitDose"), QStringLiteral("Unit Dose (Automatic Dispensing)"));
    chkReturned = box(rightsFrame, QStringLiteral("chkReturned"), QStringLiteral("Post Return"));
    chkCorrection = box(rightsFrame, QStringLiteral("chkCorrection"), QStringLiteral("Post Correction"));
    chkViewPostedMeds = box(rightsFrame, QStringLiteral("chkViewPostedMeds"), QStringLiteral("Can View Posted Meds"));
    chkDrugInquiry = box(rightsFrame, QStringLiteral("chkDrugInquiry"), QStringLiteral("Drug Inquiry"));
    chkVerification = box(rightsFrame, QStringLiteral("chkVerification"), QStringLiteral("Verification"));
    chkViewReport = box(rightsFrame, QStringLiteral("chkViewReport"), QStringLiteral("View Report"));
    chkIncomeReport = box(rightsFrame, QStringLiteral("chkIncomeReport"), QStringLiteral("View Income Report"));
    chkCanViewCorrected = box(rightsFrame, QStringLiteral("chkCanViewCorrected"),
                              QStringLiteral("View List of Corrected Report"));
    chkCanViewCorrected->hide();
    chkSelectAll = box(rightsFrame, QStringLiteral("chkSelectAll"), QStringLiteral("Select All"));
    chkSelectAll->setStyleSheet(QStringLiteral("color:red;"));
    auto* rightsLayout = new QGridLayout(rightsFrame);
    const QList<QList<QCheckBox*>> columns{
        {chkManualPosting, chkProcessRequest, chkUnitDose},
        {chkReturned, chkCorrection, chkViewPostedMeds, chkDrugInquiry, chkVerification},
        {chkViewReport, chkIncomeReport, chkCanViewCorrected}};
    // Each inner list is one grid column and the position in it is the row: chkCorrection, second
    // in the second list, lands in row 1, column 1.
    for (int c = 0; c < columns.size(); ++c)
        for (int r = 0; r < columns[c].size(); ++r) rightsLayout->addWidget(columns[c][r], r, c);
    // The longest column holds five boxes in rows 0 to 4, so row 5 is the first one free below all
    // of them.
    rightsLayout->addWidget(chkSelectAll, 5, 2, Qt::AlignRight);

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the search field
    // would then press one of them, possibly Save.
    for (QPushButton* b : {cmdSave, cmdClose}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listFrame, 1);
    layout->addWidget(rightsFrame);
    layout->addLayout(buttons);

    connect(txtSearch, &QLineEdit::textChanged, this,
            [this] { runUnhandled([this] { LoadEmployee(txtSearch->text().trimmed()); }); });
    txtSearch->installEventFilter(this);
    // cellClicked reports mouse clicks only, so moving through the rows with the keyboard does not
    // load rights.
    connect(grdList, &QTableWidget::cellClicked, this, &frmUserSetting::grdList_Click);
    // Connected to clicked, which setChecked does not emit, so only the user's own click spreads
    // the state to the other boxes.
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmUserSetting::chkSelectAll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmUserSetting::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    // Load.
    runUnhandled([this] {
        // An empty search text fills the list as the window opens.
        LoadEmployee(QString());
        chkIncomeReport->setVisible(gClientCode == QLatin1String("TEZOL"));
        chkCanViewCorrected->setVisible(gClientCode == QLatin1String("GUFA"));
    });
}

// Position i here is read and written as rights[i] by LoadUserRights and shownRights. Changing the
// order in this list alone would show and save one right under another's box. The two boxes whose
// visibility depends on the client code are handled apart.
std::array<QCheckBox*, 9> frmUserSetting::rightBoxes() const {
    return {chkManualPosting,  chkProcessRequest, chkUnitDose,     chkReturned,  chkCorrection,
            chkViewPostedMeds, chkDrugInquiry,    chkVerification, chkViewReport};
}

void frmUserSetting::LoadEmployee(const QString& search) {
    Recordset rs = db().call(QStringLiteral("Pharma_SearchEmployee"), {search});
    if (rs.eof()) {
        grdList->Clear();
        grdList->setFormatString(headerFormat());
        return;
    }
    // One row more than the records, as row 0 holds the headings: three employees give four rows,
    // filled from 1 to 3. Rows left from a longer result are dropped by the same call.
    grdList->setRows(rs.RecordCount() + 1);
    for (int i = 1; !rs.eof(); ++i, rs.MoveNext()) {
        grdList->setTextMatrix(i, 0, QString());
        grdList->setTextMatrix(i, 1, rs.text(QStringLiteral("Employee Code")));
        grdList->setTextMatrix(i, 2, rs.text(QStringLiteral("Name")));
    }
}

// The rights are read before anything is changed, so a failing read leaves the boxes, m_loaded and
// m_shownEmployee together on the previous employee.
void frmUserSetting::LoadUserRights(const QString& employeeId) {
    const UserRights rights = ReadUserRights(employeeId);
    // Kept as the baseline that SaveUserRights hands over for comparison; it must hold what was
    // read, not what the user ticks later.
    m_loaded = rights;
    const auto boxes = rightBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(rights.rights[i]);
    if (gClientCode == QLatin1String("TEZOL")) chkIncomeReport->setChecked(rights.incomeReport);
    if (gClientCode == QLatin1String("GUFA")) chkCanViewCorrected->setChecked(rights.correctedReports);
    m_shownEmployee = employeeId;
}

// Starts from the loaded rights so that members without a box here, such as stored, keep their
// loaded value.
UserRights frmUserSetting::shownRights() const {
    UserRights rights = m_loaded;
    const auto boxes = rightBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) rights.rights[i] = boxes[i]->isChecked();
    rights.incomeReport = chkIncomeReport->isChecked();
    rights.correctedReports = chkCanViewCorrected->isChecked();
    return rights;
}

// The outcome travels in the saved flag because a return inside the lambda leaves only the lambda.
// A refusal or an exception leaves it false, and the success message is then not shown.
void frmUserSetting::SaveUserRights() {
    if (m_shownEmployee.isEmpty()) return;
    const UserRights wanted = shownRights();
    bool saved = false;
    try {
        keepWorkOnFailure([&] {
            // Refused, the rights are shown as stored before the refusal is told.
            if (const Refusal changed = tablora::SaveUserRights(m_shownEmployee, m_loaded, wanted)) {
                // Reloading also renews m_loaded, so a second Save is compared with the rights as
                // they are now instead of being refused again for the same change.
                LoadUserRights(m_shownEmployee);
                changed.tell();
                return;
            }
            // What was just saved becomes the new baseline. Without this, the next Save for the
            // same employee would be compared with outdated rights.
            m_loaded = wanted;
            m_loaded.stored = true;
            saved = true;
        });
    } catch (...) {
        // The description is taken from the exception being handled, so this call has to stay
        // inside the catch block.
        Prompt::message(describeCurrentException(), QStringLiteral("Warning!"), Prompt::Icon::Critical);
    }
    if (saved) Prompt::message(QStringLiteral("Data successfully saved!"), QStringLiteral("MESSAGE"));
}

void frmUserSetting::grdList_Click() {
    // Column 1 holds the employee code that LoadEmployee put there, and this is the key for
    // reading the rights.
    runUnhandled([this] { LoadUserRights(grdList->TextMatrix(grdList->Row(), 1).trimmed()); });
}

// Clearing the box also clears the nine rights, whatever was ticked one by one before. Nothing is
// stored until Save.
void frmUserSetting::chkSelectAll_Click() {
    const bool on = chkSelectAll->isChecked();
    for (QCheckBox* b : rightBoxes()) b->setChecked(on);
    chkCanViewCorrected->setChecked(on);
}

void frmUserSetting::cmdSave_Click() { SaveUserRights(); }

// Keys without text, such as the arrows or Shift, start no search. With "ab" in the field, typing
// "c" searches for "ab" here, and then for "abc" through textChanged once the field has taken the
// key.
bool frmUserSetting::eventFilter(QObject* watched, QEvent* event) {
    // The search runs with the text as it was before the key takes effect.
    if (watched == txtSearch && event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty())
        runUnhandled([this] { LoadEmployee(txtSearch->text().trimmed()); });
    // The event is passed on rather than swallowed; otherwise the typed character might never
    // reach the field.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
