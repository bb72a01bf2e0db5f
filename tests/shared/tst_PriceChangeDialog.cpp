#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "shared/frmPriceInOut.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tablora;

namespace {

void setLine(frmPriceInOut& dlg, double reference, double quantity, double current, double amount) {
    dlg.ItemDesc = "AMOXICILLIN 500MG CAP";
    dlg.ItemPrice = reference;
    dlg.ItemQuantity = quantity;
    dlg.NewItemPrice = current;
    dlg.TotalAmount = amount;
}

void typePrice(frmPriceInOut* w, const QString& text) {
    w->txtNewPrice->selectAll();
    QTest::keyClick(w->txtNewPrice, Qt::Key_Backspace);
    QTest::keyClicks(w->txtNewPrice, text);
}

void clickProceed(frmPriceInOut* w) {
    QTest::mouseClick(w->imgProceed->isLit() ? w->imgProceed->lit : w->imgProceed->plain, Qt::LeftButton);
}

}  // namespace

class PriceChangeDialog : public QObject {
    Q_OBJECT
private slots:
    void showsTheLineAndTakesANewPriceWithEnter() {
        test::Fixture f;
        frmPriceInOut dlg;
        setLine(dlg, 5, 3, 5, 15);
        QStringList seen;
        QString amountAfterEnter;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmPriceInOut*>(d);
            seen << w->lblCaption->text() << w->lblDesc->text() << w->lblOldPrice->text() << w->lblQuantity->text()
                 << w->txtNewPrice->text() << w->txtTotalAmount->text() << w->txtNewPrice->selectedText();
            typePrice(w, "12.5");
            QTest::keyClick(w->txtNewPrice, Qt::Key_Return);
            amountAfterEnter = w->txtTotalAmount->text();
            QTest::keyClick(w->txtTotalAmount, Qt::Key_Return);
        });
        QCOMPARE(Prompt::exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(seen, QStringList({"Change In-Patient Price", "AMOXICILLIN 500MG CAP", "05.00", "3", "5.00", "15.00",
                                    "5.00"}));
        QCOMPARE(amountAfterEnter, QString("37.50"));
        QCOMPARE(dlg.given()->unitPrice, 12.5);
        QCOMPARE(dlg.given()->amount, 37.5);
        QCOMPARE(dlg.NewItemPrice, 5.0);
        QCOMPARE(dlg.ItemQuantity, 3.0);
        QCOMPARE(dlg.ItemDesc, QString("AMOXICILLIN 500MG CAP"));
        QVERIFY(Prompt::shown().size() == 1);  // the window only; no message
    }

    void aQuantityAbove32767IsPriced() {
        test::Fixture f;
        frmPriceInOut dlg;
        setLine(dlg, 2, 40000, 2, 80000);
        QString shownQuantity;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmPriceInOut*>(d);
            shownQuantity = w->lblQuantity->text();
            typePrice(w, "2.5");
            QTest::keyClick(w->txtNewPrice, Qt::Key_Return);
            QTest::keyClick(w->txtTotalAmount, Qt::Key_Return);
        });
        QCOMPARE(Prompt::exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(shownQuantity, QString("40000"));
        QCOMPARE(dlg.given()->amount, 100000.0);
        QVERIFY(!programEndRequested());
    }

    void acceptingTheCurrentPriceReturnsIt() {
        test::Fixture f;
        frmPriceInOut dlg;
        setLine(dlg, 0.25, 3, 0.1, 0.3);
        Prompt::queueDialog([](QDialog* d) { clickProceed(static_cast<frmPriceInOut*>(d)); });
        QCOMPARE(Prompt::exec(&dlg), int(QDialog::Accepted));
        QCOMPARE(dlg.given()->unitPrice, 0.1);
        // The amount is the total as the box shows it: 0.3, not 0.30000000000000004.
        QVERIFY(dlg.given()->amount == 0.3);
    }

    void refusesWhatIsNotAPriceInRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("zero, enter") << "0"
                                     << "enter";
        QTest::newRow("negative, enter") << "-2"
                                         << "enter";
        QTest::newRow("letters, enter") << "abc"
                                        << "enter";
        QTest::newRow("empty, enter") << ""
                                      << "enter";
        QTest::newRow("zero, proceed") << "0"
                                       << "proceed";
        QTest::newRow("letters, proceed") << "abc"
                                          << "proceed";
        QTest::newRow("letters, tab away") << "abc"
                                           << "tab";
        QTest::newRow("exponent, enter") << "1e308"
                                         << "enter";
        QTest::newRow("exponent, proceed") << "1e12"
                                           << "proceed";
        QTest::newRow("thousands separator, proceed") << "1,250.00"
                                                      << "proceed";
        QTest::newRow("three decimals, proceed") << "2.125"
                                                 << "proceed";
        QTest::newRow("amount beyond the range, proceed") << "400000000000"
                                                          << "proceed";
    }
    void refusesWhatIsNotAPriceInRange() {
        QFETCH(QString, typed);
        QFETCH(QString, leaveBy);
        test::Fixture f;
        frmPriceInOut dlg;
        setLine(dlg, 5, 3, 5, 15);
        QString boxAfter;
        bool stillOpen = false, focusBack = false;
        Prompt::queueDialog([&](QDialog* d) {
            auto* w = static_cast<frmPriceInOut*>(d);
            w->activateWindow();
            w->txtNewPrice->setFocus();
            typePrice(w, typed);
            if (leaveBy == "enter") QTest::keyClick(w->txtNewPrice, Qt::Key_Return);
            if (leaveBy == "proceed") clickProceed(w);
            if (leaveBy == "tab") w->txtTotalAmount->setFocus(Qt::TabFocusReason);
            boxAfter = w->txtNewPrice->text();
            stillOpen = w->isVisible();
            focusBack = w->focusWidget() == w->txtNewPrice;
        });
        Prompt::exec(&dlg);
        QCOMPARE(Prompt::shown().size(), 2);
        const Prompt::Shown& box = Prompt::shown().last();
        QCOMPARE(box.text, QString("Please enter valid amount."));
        QCOMPARE(box.title, QString("Message"));
        QCOMPARE(int(box.icon), int(Prompt::Icon::Information));
        QCOMPARE(boxAfter, QString("05.00"));
        QVERIFY(stillOpen);
        QVERIFY(focusBack);
        QVERIFY(!dlg.given());
    }

    void escapeAndTheCloseBoxDoNotLeave() {
        test::Fixture f;
        frmPriceInOut dlg;
        setLine(dlg, 5, 2, 6, 12);
        Prompt::queueDialog([](QDialog* d) {
            auto* w = static_cast<frmPriceInOut*>(d);
            QTest::keyClick(w, Qt::Key_Escape);
            QTest::keyClick(w, Qt::Key_Return);
            w->close();
            QVERIFY(w->isVisible());
            typePrice(w, "7");
            clickProceed(w);
            QVERIFY(!w->isVisible());
        });
        Prompt::exec(&dlg);
        QCOMPARE(dlg.given()->unitPrice, 7.0);
        QCOMPARE(dlg.given()->amount, 14.0);
        QCOMPARE(Prompt::shown().size(), 1);
    }
};

TABLORA_TEST(PriceChangeDialog)
#include "tst_PriceChangeDialog.moc"
