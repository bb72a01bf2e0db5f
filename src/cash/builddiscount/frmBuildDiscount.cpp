/*
 * Edits the four percentages (cash, employee, senior citizen and VAT) in a small dialog and stores
 * them together. Opening it loads the first row of the discount table into the boxes, with zeros
 * standing in for a missing row or a null rate. Saving checks every box first, then writes the
 * four rates in one procedure call, and after a successful write reloads the program's own
 * discount types. The window closes only after that success, so a refused or failed save leaves
 * the typed rates in place.
 */
#include "cash/builddiscount/frmBuildDiscount.h"
#include "app/HospitalSettings.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tablora {

namespace {
// Builds one line of the form: caption in column 0, box in column 1, percent sign in column 2. The
// widgets belong to the parent, which deletes them, so the returned pointer is only for access.
QLineEdit* rateRow(QGridLayout* grid, int row, const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignRight);
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), parent), row, 2);
    return box;
}

// A stored rate as the box shows it; a rate never set shows 0.
QString rateText(const Recordset& rs, const QString& column) {
    // The null test comes before the conversion, so a rate that was never set is told apart from a
    // stored number.
    const QVariant v = rs.value(column);
    return v.isNull() ? QStringLiteral("0") : plainNumber(v.toDouble());
}
}  // namespace

frmBuildDiscount::frmBuildDiscount(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBuildDiscount"));
    setWindowTitle(QStringLiteral("BUILD FILE"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* discount = new QGroupBox(QStringLiteral("Discount"), this);
    auto* grid = new QGridLayout(discount);
    txtCash = rateRow(grid, 0, QStringLiteral("Cash"), "txtCash", discount);
    txtEmployee = rateRow(grid, 1, QStringLiteral("Employee"), "txtEmployee", discount);
    txtSC = rateRow(grid, 2, QStringLiteral("Senior Citizen"), "txtSC", discount);
    layout->addWidget(discount);
    auto* vat = new QGroupBox(QStringLiteral("VAT"), this);
    auto* vatGrid = new QGridLayout(vat);
    txtVAT = rateRow(vatGrid, 0, QStringLiteral("VAT"), "txtVAT", vat);
    layout->addWidget(vat);
    cmdSave = new QPushButton(QStringLiteral("SAVE"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Push buttons in a dialog are auto-default otherwise, and Enter in a rate box would then
    // press SAVE.
    cmdSave->setAutoDefault(false);
    layout->addWidget(cmdSave);
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmBuildDiscount.cmdSave_Click"), [this](ErrorScope& s) {
            s.line(100);
            cmdSave_Click();
        });
    });
}

bool frmBuildDiscount::open(const QMap<QString, QString>&) {
    // The window lives on the stack for one opening, so each opening reads the rates afresh. The
    // result is false whether or not the rates were saved.
    frmBuildDiscount window(gMainForm);
    window.Form_Load();
    Prompt::exec(&window);
    return false;
}

void frmBuildDiscount::Form_Load() {
    reportAndEnd(QStringLiteral("prjTablora.frmBuildDiscount.Form_Load"), [this](ErrorScope& s) {
        s.line(100);
        // Only the first row is read, so the ordering decides which one: the row with the lowest
        // DiscountTypeID.
        Recordset rs = db().open(
            QStringLiteral("SELECT Cash AS CASH, Employee, SeniorCitizen, VAT FROM tbPharmaDiscountType "
                           "ORDER BY DiscountTypeID"));
        if (rs.eof()) {
            for (QLineEdit* box : {txtCash, txtEmployee, txtSC, txtVAT}) box->setText(QStringLiteral("0"));
            return;
        }
        txtCash->setText(rateText(rs, QStringLiteral("CASH")));
        txtEmployee->setText(rateText(rs, QStringLiteral("Employee")));
        txtSC->setText(rateText(rs, QStringLiteral("SeniorCitizen")));
        txtVAT->setText(rateText(rs, QStringLiteral("VAT")));
    });
}

bool frmBuildDiscount::SaveDiscount() {
    // A rate is a share of a price: outside 0 to 100 it would charge more than the price, or pay the buyer back.
    for (const auto& [box, name] :
         {std::pair{txtCash, "Cash"}, {txtEmployee, "Employee"}, {txtSC, "Senior Citizen"}, {txtVAT, "VAT"}}) {
        // Both ends are allowed: 0 and 100 pass, while -1 and 100.5 are refused. The test names
        // the accepted range, so a value that compares false with everything, such as NaN, is
        // refused too.
        const double rate = leadingNumber(box->text());
        if (rate >= 0 && rate <= 100) continue;
        Prompt::message(QStringLiteral("The %1 rate \"%2\" is not between 0 and 100.")
                            .arg(QLatin1String(name), box->text().trimmed()),
                        QStringLiteral("Message"), Prompt::Icon::Information);
        // The first bad box stops the save before anything is written, and its text is selected so
        // that typing replaces it.
        box->setFocus();
        box->selectAll();
        return false;
    }
    const bool saved = runWrite(QStringLiteral("prjTablora.frmBuildDiscount.cmdSave_Click"), [this] {
        QVariantList rates;
        // The procedure takes the rates by position: cash, employee, senior citizen, VAT. Each
        // text goes through leadingNumber just as in the check above, so the number stored is the
        // number that was checked.
        for (QLineEdit* box : {txtCash, txtEmployee, txtSC, txtVAT}) rates << plainNumber(leadingNumber(box->text()));
        db().call(QStringLiteral("Pharma_InsertDiscountType"), rates);
    });
    // Reloaded only after a successful write, so the running program does not move to rates that
    // were not stored.
    if (saved) LoadDiscountTypes();
    return saved;
}

// A failed save keeps the window and its rates for Save again.
void frmBuildDiscount::cmdSave_Click() {
    if (!SaveDiscount()) return;
    Prompt::message(QStringLiteral("Data successfully saved."), QStringLiteral("Message"), Prompt::Icon::Information);
    close();
}

}  // namespace tablora
