/*
 * Exercises surcharge slips from the computed amount to the revoked row, through the entry window,
 * the list window and the functions beneath them. Saving takes the number from a one-row counter
 * in the billing database, writes the assessment and moves the counter on; the list then reads the
 * same table as unpaid, paid or revoked surcharges. Tests set the counter first, so the "SU"
 * numbers are known in advance. Printed slips are caught by a print sink, and answers to questions
 * are queued on Prompt before the click that asks them.
 */
#include "CashFixture.h"
#include "cash/surcharge/Surcharge.h"
#include "cash/surcharge/frmSurcharge.h"
#include "cash/surcharge/frmSurchargeList.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/UserFolders.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "shared/frmChargeslip.h"
#include "support/Guards.h"
#include "support/PrintServer.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

namespace {
// The windows shown modally so far.
QStringList dialogs() {
    // For a window shown modally the Prompt log holds its class name as text, such as
    // frmChargeslip.
    QStringList names;
    for (const Prompt::Shown& s : Prompt::shown())
        if (s.kind == QLatin1String("dialog")) names << s.text;
    return names;
}

// Deletes before inserting, so the table holds a single row with this value. A null QVariant
// stores NULL.
void counter(test::Fixture& f, const QVariant& value) {
    f.exec("DELETE FROM BILLING..tbAssessmentNum");
    f.exec("INSERT INTO BILLING..tbAssessmentNum (assessmentnum) VALUES (?)", {value});
}
}  // namespace

// Surcharge slips: the amount, the save under its "SU" number, the list, reprint and revoke.
class SurchargeWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }

    // The raw products are 33.33 x 0.15 = 4.9995 and 123.45 x 0.15 = 18.5175, which round to 5.00
    // and 18.52.
    void amountIsRoundedToCents_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("amount");
        QTest::newRow("80 at 25") << 80.0 << 25.0 << 20.0;
        QTest::newRow("33.33 at 15") << 33.33 << 15.0 << 5.0;
        QTest::newRow("123.45 at 15") << 123.45 << 15.0 << 18.52;
    }
    void amountIsRoundedToCents() {
        QFETCH(double, price);
        QFETCH(double, percent);
        QFETCH(double, amount);
        QCOMPARE(surchargeAmount(price, percent), amount);
    }

    // The counter holds the number to give out next: 57 gives SU57 and leaves 58. NULL and zero
    // both start at 1.
    void numbering_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("next");
        QTest::newRow("null") << QVariant() << "SU1" << 2;
        QTest::newRow("zero") << QVariant(0) << "SU1" << 2;
        QTest::newRow("57") << QVariant(57) << "SU57" << 58;
    }
    void numbering() {
        QFETCH(QVariant, stored);
        QFETCH(QString, number);
        QFETCH(int, next);
        test::CashFixture f;
        counter(f, stored);
        QCOMPARE(SaveSurcharge(100, 10), number);
        QCOMPARE(f.scalar("SELECT assessmentnum FROM BILLING..tbAssessmentNum").toInt(), next);
    }

    void assessAndPrintSavesShowsTheNumberAndPrints() {
        test::CashFixture f;
        counter(f, 57);
        // The assessment is dated by the server's clock, as the lines saved with it.
        f.db().setClock([] { return QDateTime(QDate(2027, 1, 2), QTime(23, 59, 58)); });
        frmSurcharge w;
        // Entry stays locked until New is clicked, and it is locked again after a successful save.
        QVERIFY(!w.frameSurcharge->isEnabled());
        w.cmdNew->click();
        QCOMPARE(w.txtChargeSlip->text(), QString("NEW"));
        // The letter and the second decimal point are dropped as they are typed, which leaves
        // 80.55.
        QTest::keyClicks(w.txtAmount, "8a0.5.5");
        QCOMPARE(w.txtAmount->text(), QString("80.55"));
        w.cbPercent->setCurrentText("25");
        // 25 percent of 80.55 is 20.1375, shown and saved as 20.14.
        QCOMPARE(w.txtTotalAmount->text(), QString("20.14"));
        QString shownNumber;
        QStringList slips;
        // The number is read while the slip window is open, because the dialog is not available
        // once the click returns.
        Prompt::queueDialog([&](QDialog* d) { shownNumber = static_cast<frmChargeslip*>(d)->Chargeslip; });
        setPrintSink([&](Report& r) { slips << r.document().text(); });
        w.cmdSave->click();
        // Taken off straight after the save, since the sink refers to the local slips and must not
        // outlive it.
        setPrintSink({});
        QCOMPARE(f.count("BILLING..tbCashAssessment",
                         "RefNum = 'SU57' AND Amount = 20.14 AND UnitPrice = 80.55 "
                         "AND IFNULL(RecordStatus, '') = '' AND TransDate = '2027-01-02 23:59:58'"),
                 1);
        QCOMPARE(shownNumber, QString("SU57"));
        // Printed once, with no preview.
        QCOMPARE(slips.size(), 1);
        QVERIFY2(slips.first().contains("SU57"), qPrintable(slips.first()));
        // The window with the number is the only one shown, so no preview came up.
        QCOMPARE(dialogs(), QStringList{"frmChargeslip"});
        QVERIFY(!w.frameSurcharge->isEnabled());
        QVERIFY(w.txtAmount->text().isEmpty());
        QVERIFY(!Prompt::shownTexts().contains("Quantity must be greater than zero."));
    }

    // Without a printer the slip is kept as a PDF in the printouts folder.
    void aSlipWithoutAPrinterIsAPdf() {
        const test::PrintServer noPrinter;
        test::CashFixture f;
        counter(f, 8);
        QTemporaryDir documents;
        // Points the printouts at a temporary folder for this one slip. The setting is global, so
        // it is put back right after printing.
        setDocumentsFolder(documents.path());
        PrintSurChargeslip(SaveSurcharge(100, 10), QString());
        setDocumentsFolder(QString());
        const QDir printouts(documents.filePath("Tablora printouts"));
        QCOMPARE(printouts.entryList({"Surcharge*.pdf"}, QDir::Files).size(), 1);
        QCOMPARE(dialogs(), QStringList());
    }

    // A save without a price uses up no number: the counter stays at 5, and the entry stays open
    // for the cashier to go on.
    void noPriceNoSave() {
        test::CashFixture f;
        counter(f, 5);
        frmSurcharge w;
        w.cmdNew->click();
        w.cmdSave->click();
        QCOMPARE(Prompt::shownTexts().last(), QString("Quantity must be greater than zero."));
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
        QCOMPARE(f.scalar("SELECT assessmentnum FROM BILLING..tbAssessmentNum").toInt(), 5);
        QVERIFY(w.frameSurcharge->isEnabled());
    }

    void listReprintsAndRevokesOnlyUnpaidSelectedRows() {
        test::CashFixture f;
        counter(f, 10);
        SaveSurcharge(100, 10);  // SU10
        SaveSurcharge(50, 20);   // SU11
        // An O.R. number is what makes SU11 count as paid.
        f.exec("UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR-5' WHERE RefNum = 'SU11'");
        frmSurchargeList list;
        list.optSurcharge[0]->click();
        // One heading row and SU10; the paid SU11 is left out of the first choice.
        QCOMPARE(list.fgSurchargeList->Rows(), 2);
        QCOMPARE(list.fgSurchargeList->TextMatrix(1, 1), QString("SU10"));
        QStringList slips;
        setPrintSink([&](Report& r) { slips << r.document().text(); });
        // Ok confirms the question that the reprint asks.
        Prompt::queueAnswer(Prompt::Answer::Ok);
        list.cmdReprint->click();
        setPrintSink({});
        QCOMPARE(slips.size(), 1);
        QVERIFY2(slips.first().contains("Reprint") && slips.first().contains("SU10"), qPrintable(slips.first()));
        // Cancelling the question has to leave the table as it was.
        Prompt::queueAnswer(Prompt::Answer::Cancel);
        list.cmdRevoke->click();
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RecordStatus = 'R'"), 0);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        list.cmdRevoke->click();
        QCOMPARE(Prompt::shownTexts().last(), QString("Surcharge revoked."));
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RecordStatus = 'R' AND RefNum = 'SU10'"), 1);
        // The list has been read again and holds the heading alone, so there is nothing left to
        // reprint or revoke.
        QCOMPARE(list.fgSurchargeList->Rows(), 1);
        QVERIFY(!list.cmdRevoke->isEnabled() && !list.cmdReprint->isEnabled());
        {
            // The revoke runs inside a unit of work. The braces end it before the list is read
            // again below.
            UnitOfWork revoke(f.db());
            // A paid surcharge is refused by the function itself, not just kept out of the list.
            QVERIFY(!RevokeSurcharge("SU11"));
        }
        list.optSurcharge[1]->click();
        QCOMPARE(list.fgSurchargeList->TextMatrix(1, 1), QString("SU11"));
        // Asks isHidden because the list was not opened on screen, where isVisible would be false
        // for its buttons in any case.
        QVERIFY(list.cmdRevoke->isHidden());
        list.optSurcharge[2]->click();
        QCOMPARE(list.fgSurchargeList->TextMatrix(1, 1), QString("SU10"));
    }

    // Two windows save a surcharge each, under numbers of their own; two lists revoke one surcharge once.
    void twoWindowsSaveAndRevokeEachSurchargeOnce() {
        test::CashFixture f;
        counter(f, 57);
        const auto fill = [](frmSurcharge& w, const char* price) {
            w.cmdNew->click();
            QTest::keyClicks(w.txtAmount, price);
            w.cbPercent->setCurrentText("10");
        };
        // Both windows are filled before either one saves. They still get different numbers,
        // because the number is taken at the save.
        frmSurcharge first, second;
        fill(first, "100");
        fill(second, "50");
        setPrintSink([](Report&) {});
        first.cmdSave->click();
        second.cmdSave->click();
        setPrintSink({});
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 2);
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'SU57' AND UnitPrice = 100 AND Amount = 10"), 1);
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RefNum = 'SU58' AND UnitPrice = 50 AND Amount = 5"), 1);
        // Two saves move the counter from 57 to 59.
        QCOMPARE(f.scalar("SELECT assessmentnum FROM BILLING..tbAssessmentNum").toInt(), 59);

        // Both lists are read while SU57 is still unpaid, so the second one shows a row that has
        // gone out of date when it revokes.
        frmSurchargeList here, there;
        here.optSurcharge[0]->click();
        there.optSurcharge[0]->click();
        QCOMPARE(here.fgSurchargeList->TextMatrix(1, 1), QString("SU57"));
        QCOMPARE(there.fgSurchargeList->TextMatrix(1, 1), QString("SU57"));
        Prompt::queueAnswer(Prompt::Answer::Ok);
        there.cmdRevoke->click();
        QCOMPARE(Prompt::shownTexts().last(), QString("Surcharge revoked."));
        Prompt::queueAnswer(Prompt::Answer::Ok);
        here.cmdRevoke->click();
        QCOMPARE(test::shownTexts().last(),
                 QString("Surcharge SU57 was not revoked: it was revoked at another workstation."));
        // This count covers the whole table and the next one names SU57; together they show that
        // SU58 was not touched.
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RecordStatus = 'R'"), 1);
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RecordStatus = 'R' AND RefNum = 'SU57'"), 1);
    }

    // The statements have no WHERE clause, as SU10 is the one surcharge in the table.
    void aRevokeThatRevokesNothingSaysWhy_data() {
        QTest::addColumn<QString>("there");
        QTest::addColumn<QString>("message");
        QTest::newRow("revoked there") << "UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R'"
                                       << "Surcharge SU10 was not revoked: it was revoked at another workstation.";
        QTest::newRow("paid meanwhile") << "UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR-7'"
                                        << "Surcharge SU10 was not revoked: it was paid meanwhile (O.R. # OR-7).";
    }
    void aRevokeThatRevokesNothingSaysWhy() {
        QFETCH(QString, there);
        QFETCH(QString, message);
        test::CashFixture f;
        counter(f, 10);
        SaveSurcharge(100, 10);
        frmSurchargeList here;
        here.optSurcharge[0]->click();
        QCOMPARE(here.fgSurchargeList->TextMatrix(1, 1), QString("SU10"));
        // Runs after the list was read, so the window still offers SU10 as unpaid.
        f.exec(there);
        Prompt::queueAnswer(Prompt::Answer::Ok);
        here.cmdRevoke->click();
        QCOMPARE(Prompt::shownTexts().last(), message);
        QVERIFY(!Prompt::shownTexts().contains("Surcharge revoked."));
        // For the paid row this proves that the refused revoke left the record's status alone.
        QCOMPARE(f.count("BILLING..tbCashAssessment", "RecordStatus = 'R' AND ORNumber = 'OR-7'"), 0);
        // A refused revoke also reads the list again: the outdated row is gone and the heading
        // remains.
        QCOMPARE(here.fgSurchargeList->Rows(), 1);
    }
};

// The class is defined in this .cpp file with Q_OBJECT, so its moc file follows.
TABLORA_TEST(SurchargeWindows)
#include "tst_SurchargeWindows.moc"
