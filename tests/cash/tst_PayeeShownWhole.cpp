/*
 * Checks that a long payee name appears uncut in four cash windows, none of them larger than 1366
 * by 800. A data row picks the window; open() prepares the database through the fixture, brings
 * the window to the point where it shows the name, and hands back the window with the widget
 * holding it. The test then compares that widget's text with the name and asks whether any of it
 * is cut short.
 */
#include "cash/CashFixture.h"
#include "cash/creditadvice/frmReturnCash.h"
#include "cash/replacement/frmCashReplace.h"
#include "saves/SavingWindows.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

using namespace tablora;

namespace {
const QString kPayee = QStringLiteral("DELA CRUZ-VILLANUEVA, MARIA CONCEPCION S.");

enum class Window { Assessment, NoteSale, Replacement, CreditAdvice };

// A window showing the payee, and the field it shows the payee in.
struct Shown {
    std::shared_ptr<QWidget> window;
    // Points at a widget inside window, so it is usable only while window is held.
    const QWidget* payee = nullptr;
};

void paidReceipt(test::CashFixture& f) {
    f.exec(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, Name, ItemID, RevenueID, Quantity, Amount, UnitPrice, "
        "ORNumber) VALUES ('PH000001', ?, '100001', 'PH', 5, 25, 5, 'OR-88')",
        {kPayee});
}

// The window shown with the receipt's number typed into its box and entered.
void lookUp(QWidget& w, QLineEdit* box) {
    test::showAndWait(w);
    box->setText(QStringLiteral("OR-88"));
    QTest::keyClick(box, Qt::Key_Return);
}

Shown open(Window window, test::CashFixture& f) {
    switch (window) {
    case Window::Assessment: {
        auto w = test::openCashEntry(f, false);
        w->txtPatName->setText(kPayee);
        return {w, w->txtPatName};
    }
    case Window::NoteSale: {
        auto w = test::openNoteSale(f, {QStringLiteral("100001")}, 2);
        // The label is expected to read last name, comma, first name, so these two columns
        // together give kPayee. Form_Load follows the update so that the form reads the changed
        // name.
        f.exec(
            "UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA CRUZ-VILLANUEVA', FirstName = 'MARIA CONCEPCION S.' "
            "WHERE HospNum = 'H1'");
        w->Form_Load();
        return {w, w->lblPatName};
    }
    case Window::Replacement: {
        paidReceipt(f);
        auto w = std::make_shared<frmCashReplace>();
        w->Form_Load();
        lookUp(*w, w->txtORNumber);
        return {w, w->txtPatName};
    }
    case Window::CreditAdvice: {
        paidReceipt(f);
        auto w = std::make_shared<frmReturnCash>();
        lookUp(*w, w->txtORNumber);
        return {w, w->lblPayee};
    }
    }
    // Reached only by a value outside the four cases; the null payee then stops the test at its
    // first QVERIFY, before window is dereferenced.
    return {};
}
}  // namespace

// addColumn and QFETCH need Window as a metatype. The macro specialises a Qt template, so it
// stands outside the unnamed namespace and ahead of its use.
Q_DECLARE_METATYPE(Window)

class PayeeShownWhole : public QObject {
    Q_OBJECT
private slots:
    // At the counter's screen size every window shows a long payee whole.
    void aLongPayeeShowsWhole_data() {
        QTest::addColumn<Window>("window");
        QTest::newRow("assessment") << Window::Assessment;
        QTest::newRow("note sale") << Window::NoteSale;
        QTest::newRow("replacement") << Window::Replacement;
        QTest::newRow("credit advice") << Window::CreditAdvice;
    }

    void aLongPayeeShowsWhole() {
        QFETCH(Window, window);
        test::CashFixture f;
        const Shown shown = open(window, f);
        QVERIFY(shown.payee);
        QVERIFY2(shown.window->width() <= 1366 && shown.window->height() <= 800, "larger than the counter's screen");
        const QString text = qobject_cast<const QLabel*>(shown.payee)
                                 ? qobject_cast<const QLabel*>(shown.payee)->text()
                                 : qobject_cast<const QLineEdit*>(shown.payee)->text();
        QCOMPARE(text.trimmed(), kPayee);
        // The text can match while the widget is too narrow to draw it, so the comparison above is
        // not enough alone.
        QCOMPARE(test::cutShort(*shown.payee), QString());
    }
};

TABLORA_TEST(PayeeShownWhole)
#include "tst_PayeeShownWhole.moc"
