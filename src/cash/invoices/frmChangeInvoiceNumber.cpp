/*
 * Asks for a new cash slip number and stores it in the counter that assessments take their numbers
 * from. Enter and OK both go through txtCashNumber_Validate, which rewrites the text in standard
 * form and refuses a number in use. cmdOK_Click then changes the counter and checks once more
 * within one unit of work. m_number keeps the number the dialog was given until that work has been
 * committed, and only then does the dialog accept.
 */
#include "cash/invoices/frmChangeInvoiceNumber.h"
#include "app/NumberSeries.h"
#include "app/SaveFailure.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "cash/assessment/AssessmentSave.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablora {

namespace {
// The number a text names once "PH" is taken out; false when it names none.
bool numberOf(const QString& text, qint64* number) {
    // "PH" is taken out wherever it stands, in capitals only: PH000123 gives 123. "PH" alone
    // leaves an empty text, which fails to convert, and a negative number is refused as well.
    QString t = text.trimmed();
    t.remove(QStringLiteral("PH"));
    bool ok = false;
    *number = t.toLongLong(&ok);
    return ok && *number >= 0;
}

// The check the box makes as it is left, made again as the number is stored.
Refusal slipNumberUsed(const QString& number) {
    // An empty Refusal means the number is free, and tests as false in the callers' if.
    if (!frmChangeInvoiceNumber::CheckSlipExists(number)) return {};
    return Refusal(QStringLiteral("Cash slip number already exists! Please check your series number."),
                   QStringLiteral("Message"));
}
}  // namespace

frmChangeInvoiceNumber::frmChangeInvoiceNumber(const QString& current, QWidget* parent)
    : QDialog(parent), m_number(current) {
    setObjectName(QStringLiteral("frmChangeInvoiceNumber"));
    setWindowTitle(QStringLiteral("Change Slip Number"));
    // CustomizeWindowHint with only the title hint leaves out the close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* inner = new QVBoxLayout(frame);
    auto* caption = new QLabel(QStringLiteral("Cash Slip Number:"), frame);
    caption->setStyleSheet(QStringLiteral("color: red;"));
    txtCashNumber = new QLineEdit(frame);
    txtCashNumber->setObjectName(QStringLiteral("txtCashNumber"));
    txtCashNumber->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setPointSize(18);
    txtCashNumber->setFont(big);
    inner->addWidget(caption);
    inner->addWidget(txtCashNumber);
    layout->addWidget(frame);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    layout->addWidget(cmdOK);
    txtCashNumber->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmChangeInvoiceNumber::cmdOK_Click);
}

QString frmChangeInvoiceNumber::ask(QWidget* parent, const QString& current) {
    frmChangeInvoiceNumber dialog(current, parent);
    Prompt::exec(&dialog);
    return dialog.number();
}

// Refilled whenever the window is shown, with the text selected so that typing replaces it.
void frmChangeInvoiceNumber::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtCashNumber->setText(m_number.trimmed());
    txtCashNumber->selectAll();
    txtCashNumber->setFocus();
}

bool frmChangeInvoiceNumber::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCashNumber && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The check reads the assessments: a failure ends the program after its message.
            runUnhandled([this] {
                if (txtCashNumber_Validate()) cmdOK->setFocus();
            });
            return true;
        }
        const QString text = key->text();
        // A lower-case letter is put in as a capital and the key swallowed; numberOf would not
        // recognise "ph".
        if (!text.isEmpty() && text.at(0).isLower()) {
            txtCashNumber->insert(typedUpper(text));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The tablora:: prefix is needed: without it the name would find this member and call itself
// without end.
bool frmChangeInvoiceNumber::CheckSlipExists(const QString& number) { return tablora::CheckSlipExists(number); }

// Throws when the counter isn't changed, which keeps cmdOK_Click from reaching its commit.
void frmChangeInvoiceNumber::UpdateRefNum(const QString& number) {
    if (!setCounter(assessmentCounter(QStringLiteral("PreNumberAssessment")), number.toLongLong()))
        throw Refusal(QStringLiteral("The series number could not be stored. Nothing was changed."),
                      QStringLiteral("Message"));
}

bool frmChangeInvoiceNumber::txtCashNumber_Validate() {
    qint64 number = 0;
    const bool numeric = numberOf(txtCashNumber->text(), &number);
    // Rewritten before the check for use, so that CheckSlipExists is asked about the standard form
    // and cmdOK_Click reads that same text.
    if (numeric) txtCashNumber->setText(preNumberText(number));
    txtCashNumber->selectAll();
    if (!numeric) {
        Prompt::message(QStringLiteral("Cash slip number is not valid. Pls Check!"), QStringLiteral("Tablora"),
                        Prompt::Icon::Information);
        txtCashNumber->setFocus();
        return false;
    }
    if (const Refusal used = slipNumberUsed(txtCashNumber->text())) {
        used.tell();
        txtCashNumber->setFocus();
        return false;
    }
    return true;
}

void frmChangeInvoiceNumber::cmdOK_Click() {
    bool stored = false;
    QString typed;
    // The box's check is the save's first read: another workstation's lock there is told as such.
    runSave(
        QStringLiteral("prjTablora.frmChangeInvoiceNumber.cmdOK_Click"),
        [&](ErrorScope&) {
            if (!txtCashNumber_Validate()) return;
            typed = txtCashNumber->text().trimmed();
            qint64 number = 0;
            numberOf(typed, &number);
            // The counter's row, changed first, keeps the assessments from taking a number until this ends;
            // one saved since the box was left refuses the change.
            UnitOfWork work(db());
            // The counter gets at most the last eight digits: 123 stays 123, while 123456789 would
            // give 23456789.
            UpdateRefNum(QString::number(number).right(8));
            // Thrown before commit, so the counter change made just above isn't committed.
            if (const Refusal used = slipNumberUsed(typed)) throw used;
            work.commit();
            stored = true;
        },
        [this] { txtCashNumber->setFocus(); });
    // stored stays false after a refusal or a failure, so the window remains open for another try.
    if (!stored) return;
    m_number = typed;
    accept();
}

}  // namespace tablora
