/*
 * Runs cash sales of transcription notes against a fixture database and checks the slips, stock
 * lines, counters and receipts they leave behind. A test usually builds lines with line(), wraps
 * them in a model with sale(), gives the counter its row with setNumbers() and passes the model to
 * PostCashSale, which returns the slip numbers used. Those slips then go to PrintCashReceipt,
 * whose report is caught by a print sink instead of a printer. The remaining tests cover the steps
 * around a sale: loading a note, giving its lines real items, deciding whether it can be saved,
 * and formatting slip numbers and change. The print sink and globals such as gHostID are shared
 * state, so the order in which they are set matters.
 */
#include "CashFixture.h"
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "cash/sales/CashSaleDiscounts.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/CashSaleNumbers.h"
#include "cash/sales/TranscriptionSale.h"
#include "database/Database.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "shared/clsDrugInfo.h"
#include "support/LockOrder.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// A quantity or amount of 0 leaves that field unset rather than storing zero, which is how the
// tests build a line with no quantity. The code doubles as the description and, prefixed with RQ-,
// as the request number.
EntryLine line(const QString& code, double quantity, double amount, const QString& classification) {
    EntryLine l;
    l.itemCode = code;
    l.description = code;
    if (quantity) l.issued = quantity;
    if (amount) l.amount = Currency::fromDouble(amount);
    l.classification = classification;
    l.remarks = QStringLiteral("AFTER MEALS");
    l.requestNumber = QStringLiteral("RQ-") + code;
    return l;
}

// The lines as the sale window holds them.
std::unique_ptr<EntryLines> sale(const QVector<EntryLine>& lines) {
    auto model = std::make_unique<EntryLines>(cashSaleColumns(11400));
    model->setLines(lines);
    return model;
}

// Inserts a counter row rather than updating one, so a test calls it once, before its first sale.
// A test that skips it runs with no counter at all.
void setNumbers(test::Fixture& f, int cash, int drug, int nonDrug) {
    f.exec(QStringLiteral(
               "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate, ReportStatus) "
               "VALUES (%1, %2, %3, '2026-12-12 00:00:00', 'O')")
               .arg(cash)
               .arg(drug)
               .arg(nonDrug));
}

// Counts stock lines by slip and group number together; the sequence is PH or SC followed by the
// group's own number. It needs the slip in both RefNum and IdNum, so it would not find lines of a
// customer named CASH, whose IdNum is CASH instead.
int linesUnder(test::Fixture& f, const QString& slip, const QString& sequence) {
    return f.count("tbInvStockCard", "RefNum = ? AND IdNum = ? AND Sequence = ? AND HospNum = 'CASH'",
                   {slip, slip, sequence});
}

}  // namespace

// Lets a vector of lines be the type of a test data column, as incompleteLines_data needs. The
// macro has to stand outside the namespace above.
Q_DECLARE_METATYPE(QVector<EntryLine>)

// A transcription note sold for cash: its groups, cash slip numbers and refusals.
class TranscriptionSale : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }
    // Runs after each test, even a failed one. The sinks capture local variables by reference, so
    // one left in place would write to variables that no longer exist.
    void cleanup() { setPrintSink({}); }

    void drugsThenOthersEachUnderTheirOwnFreeNumbers() {
        test::CashFixture f;
        setNumbers(f, 5, 3, 9);
        f.exec("INSERT INTO tbPharmaCashStockCard (CISlip, ItemID) VALUES ('PH00000005', '100001')");
        QVector<EntryLine> lines;
        // Seven drug lines, one more than a slip holds, so the group has to spill onto a second
        // slip.
        for (int i = 0; i < 7; ++i) lines << line(i % 2 ? "100001" : "100003", 1, 6, "A");
        // Class D and a blank class both belong to the other group, so these two lines share a
        // slip.
        lines << line("100002", 2, 24, "D") << line("100004", 1, 15, "");
        // The doctor's trailing space is deliberate: the checks below tell the trimmed name from
        // the untrimmed one by it.
        CashSaleHeader h{"DELA CRUZ, JUAN", "DR. SANTOS ", "", 2, QDate(2026, 12, 11)};

        const QStringList slips = PostCashSale(h, *sale(lines));

        // The used number is skipped; six lines fill a slip; the others get a fresh one.
        QCOMPARE(slips, (QStringList{"PH00000006", "PH00000007", "PH00000008"}));
        QCOMPARE(linesUnder(f, "PH00000006", "PH3"), 6);
        QCOMPARE(linesUnder(f, "PH00000007", "PH3"), 1);
        QCOMPARE(linesUnder(f, "PH00000008", "SC9"), 2);
        // The line without a classification is still posted, with its own request number, on the
        // slip of the other group.
        QCOMPARE(
            f.count("tbInvStockCard", "RefNum = 'PH00000008' AND ItemID = '100004' AND RequestNumber = 'RQ-100004'"),
            1);
        // Drug lines name the doctor trimmed, the others as shown.
        QCOMPARE(f.count("tbInvStockCard", "CashDoctor = 'DR. SANTOS' AND Sequence = 'PH3'"), 7);
        QCOMPARE(f.count("tbInvStockCard", "CashDoctor = 'DR. SANTOS ' AND Sequence = 'SC9'"), 2);
        // Nine lines sold plus the row inserted beforehand for PH00000005 make ten. That row has
        // no report date, so the next count is nine.
        QCOMPARE(f.count("tbPharmaCashStockCard", "CISlip LIKE 'PH0000000_'"), 10);
        QCOMPARE(f.count("tbPharmaCashStockCard", "ReportDate = '2026-12-11'"), 9);
        // The counter stands after the last slip used.
        QCOMPARE(f.scalar("SELECT CashNumber FROM tbPharmaCashNumber").toInt(), 9);
        // The drug number moves from 3 to 4, a single step, although the drugs filled two slips:
        // both carry PH3.
        QCOMPARE(f.scalar("SELECT DrugNumber FROM tbPharmaCashNumber").toInt(), 4);

        // One receipt lists every line under its slip number.
        QString receipt;
        // Counts how often the sink is called, to show that three slips make one report and not
        // three.
        int copies = 0;
        setPrintSink([&](Report& r) {
            receipt = r.document().text();
            ++copies;
        });
        PrintCashReceipt(slips, QString());
        QCOMPARE(copies, 1);
        QVERIFY2(receipt.contains("PH00000008") && receipt.contains("PH00000006"), qPrintable(receipt));
        // The print rows are still there after printing, one for each of the nine lines, kept
        // under the workstation's name.
        QCOMPARE(f.count("tbPharmaCashPrint", "UserID = 'WS-TEST'"), 9);

        // The next sale never takes a slip number already posted.
        const QStringList next = PostCashSale(h, *sale({line("100001", 1, 6, "B")}));
        QCOMPARE(next, QStringList{"PH00000009"});
    }

    // The sale takes its slips' numbers before it marks the note's rows sold, as every save takes its
    // number before the earlier document's rows.
    void theNumbersAreTakenBeforeTheNoteIsMarkedSold() {
        test::CashFixture f;
        setNumbers(f, 1, 1, 1);
        f.exec(
            "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity) "
            "VALUES ('RQ1', 'P1', '101', 'PH', '100001', 1)");
        EntryLine sold = line("100001", 1, 6, "A");
        // Ties the line to the note row just inserted; this is the row the sale marks as sold.
        sold.sourceRow = f.scalar("SELECT MAX(TranscriptionID) FROM STATION..tbNurseTranscription").toLongLong();
        QStringList taken;
        // The call hands back a watcher, which is reinstated below once the sale is done. This one
        // writes to a local list, so it must not stay in place after the test. Each report
        // replaces the list, so it holds the tables of the latest one.
        const auto kept = Database::watchLockOrder([&](const QStringList& tables, const QString&) { taken = tables; });
        const QStringList slips = PostCashSale({"LIM, ANA", "", "", 1, {}}, *sale({sold}));
        Database::watchLockOrder(kept);
        QCOMPARE(slips, QStringList{"PH00000001"});
        const qsizetype number = taken.indexOf("inventory.tbpharmacashnumber");
        // Also fails if the note's table was never touched: its index would then be -1, and no
        // number that is at least 0 is below that.
        QVERIFY2(number >= 0 && number < taken.indexOf("station.tbnursetranscription"), qPrintable(taken.join(", ")));
        QCOMPARE(test::writtenOrderFaults(taken, "note sale"), QStringList());
    }

    // A workstation whose name is longer than the receipt buffer's procedure keeps (10 characters)
    // empties its own lines before a sale, and none of another workstation of the same prefix: its
    // receipt lists its last sale alone.
    void aLongWorkstationNamesReceiptListsItsLastSale() {
        test::CashFixture f;
        setNumbers(f, 1, 1, 1);
        const CashSaleHeader h{"DELA CRUZ, JUAN", "DR. SANTOS", "", 2, QDate(2026, 12, 11)};
        QStringList slips;
        // The two names share their first ten characters, CASH-COUNT, so cutting them short would
        // make them one owner. The third sale comes from the first workstation again and has to
        // clear that workstation's earlier line only.
        for (const char* host : {"CASH-COUNTER-1", "CASH-COUNTER-2", "CASH-COUNTER-1"}) {
            gHostID = QString::fromLatin1(host);
            slips << PostCashSale(h, *sale({line("100001", 1, 6, "A")}));
        }
        QCOMPARE(slips.size(), 3);
        QString receipt;
        setPrintSink([&](Report& r) { receipt = r.document().text(); });
        // gHostID still holds CASH-COUNTER-1 from the last round, so the receipt is printed for
        // that workstation. A leftover line of its first sale, or a line of the other workstation,
        // would show up as an extra slip number.
        PrintCashReceipt({slips.last()}, QString());
        QVERIFY2(receipt.contains(slips.at(2)) && !receipt.contains(slips.at(0)) && !receipt.contains(slips.at(1)),
                 qPrintable(receipt));
        // The other workstation's line outlived the third sale. The rows are stored under the
        // shortened owner, so the count has to ask for that and not for the full name.
        QCOMPARE(f.count("tbPharmaCashPrint", "UserID = ?", {shortBufferOwner("CASH-COUNTER-2")}), 1);
    }

    // The receipt says whose it is and when, and its net stands clear of the pharmacist's position.
    void theReceiptNamesTheHospitalAndTheDay() {
        test::CashFixture f;
        setNumbers(f, 1, 1, 1);
        gUserPosition = "PHARMACIST";
        PostCashSale({"LIM, ANA", "", "", 1, {}}, *sale({line("100001", 2, 12, "A")}));
        ReportDocument receipt;
        // Copies the document out of the report, so that it can be examined after printing has
        // returned.
        setPrintSink([&](Report& r) { receipt = r.document(); });
        PrintCashReceipt({"PH00000001"}, "Discount Type A (5%)");
        setPrintSink({});
        QVERIFY(!receipt.pages.isEmpty());
        const QString text = receipt.text();
        QVERIFY2(text.contains("ST. JUDE HOSPITAL") && text.contains("Date: 12/12/2026"), qPrintable(text));
        QVERIFY2(text.contains("Discount Type A (5%)"), qPrintable(text));
        // Gives the top edge of the first item on page one that contains the text, or -1 if there
        // is none.
        const auto lineOf = [&receipt](const QString& part) {
            for (const PageItem& item : receipt.pages.first().items)
                if (item.text.contains(part)) return item.rect().top();
            return -1.0;
        };
        // Both texts must be found before their positions are compared: if just one were missing,
        // its -1 would differ from the other's position and the next check would pass wrongly. The
        // net is the line's amount of 12 as it stands: the amount covers both units, and the
        // discount text does not lower it.
        QVERIFY2(lineOf("Net: 12.00") >= 0 && lineOf("PHARMACIST") >= 0, qPrintable(text));
        QVERIFY(lineOf("Net: 12.00") != lineOf("PHARMACIST"));
    }

    // The drug line takes PH00000001. The next number, 2, is already in the cash stock card, so
    // the other group moves on to PH00000003.
    void theOtherGroupsFirstNumberIsCheckedToo() {
        test::CashFixture f;
        setNumbers(f, 1, 1, 1);
        f.exec("INSERT INTO tbPharmaCashStockCard (CISlip, ItemID) VALUES ('PH00000002', '100001')");
        const QStringList slips = PostCashSale({"LIM, ANA", "", "", 1, {}},
                                               *sale({line("100001", 1, 6, "C"), line("100002", 1, 12, "N")}));
        QCOMPARE(slips, (QStringList{"PH00000001", "PH00000003"}));
        QCOMPARE(f.count("tbInvStockCard", "RefNum = 'PH00000003' AND ItemID = '100002'"), 1);
        // Skipping a used slip number moves the cash number alone: the non-drug group keeps its number.
        QCOMPARE(linesUnder(f, "PH00000003", "SC1"), 1);
        QCOMPARE(f.scalar("SELECT NonDrugNumber FROM tbPharmaCashNumber").toInt(), 1);
    }

    // A missing counter is answered with a prompt and an empty slip list, not an exception, and
    // the sale does not create a counter row itself.
    void withoutACashCounterNothingIsSold() {
        test::CashFixture f;
        const auto lines = sale({line("100001", 1, 6, "A")});
        QCOMPARE(PostCashSale({"LIM, ANA", "", "", 1, {}}, *lines), QStringList());
        QCOMPARE(
            Prompt::shownTexts(),
            QStringList{"No cash slip counter is set up. Nothing was saved; please ask the system administrator to "
                        "add one."});
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaCashStockCard"), 0);
        QCOMPARE(f.count("tbPharmaCashNumber"), 0);
    }

    void aCashCustomerIsPostedAsCash() {
        test::CashFixture f;
        setNumbers(f, 1, 1, 1);
        PostCashSale({"CASH", "", "", 1, {}}, *sale({line("100001", 1, 6, "A"), line("100002", 1, 12, "X")}));
        // For a customer named CASH, IdNum holds that name, where other sales hold the slip number
        // there.
        QCOMPARE(f.count("tbInvStockCard", "IdNum = 'CASH' AND CashName = 'CASH'"), 2);
    }

    void aFailingLinePostsNothing() {
        test::CashFixture f;
        setNumbers(f, 1, 1, 1);
        const int before = f.count("tbInvStockCard");
        // The first line is sound and the second has a quantity too large to post, so the checks
        // show that work done before the failure is undone as well.
        const auto lines = sale({line("100001", 1, 6, "A"), line("100002", 1e15, 6, "A")});
        QVERIFY_THROWS_EXCEPTION(std::exception, PostCashSale({"LIM, ANA", "", "", 1, {}}, *lines));
        QCOMPARE(f.count("tbInvStockCard"), before);
        QCOMPARE(f.count("tbPharmaCashStockCard"), 0);
        // The counter is back at 1 too, so a failed sale uses up no slip number.
        QCOMPARE(f.scalar("SELECT CashNumber FROM tbPharmaCashNumber").toInt(), 1);
    }

    void theNoteLoadsItsOpenItemsAndOrders() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO tbForGeneric (GenericID, GenericName) VALUES ('G01', 'PARACETAMOL'), ('G02', 'AMOXICILLIN')");
        // Only R1 and R2 should load: R3 has a record status already, and R4 belongs to room 302.
        f.exec(
            "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity, "
            "DosageID, Remarks, RecordStatus) VALUES "
            "('R1', 'P9', '301', 'PH', 'G01', 10, 'TID', 'AFTER MEALS', NULL), "
            "('R2', 'P9', '301', 'PH', 'G02', 21, 'BID', NULL, NULL), "
            "('R3', 'P9', '301', 'PH', 'G02', 5, 'OD', '', 'P'), "
            "('R4', 'P9', '302', 'PH', 'G01', 5, 'OD', '', NULL)");
        f.exec("INSERT INTO tbInvPrescriptionOrders (IdNum, Orders) VALUES ('P9', 'FOLLOW UP IN 2 WEEKS')");

        const QVector<EntryLine> lines = ListTranscription("P9", "301");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].itemCode, QString("G01"));
        QCOMPARE(lines[0].description, QString("PARACETAMOL"));
        QCOMPARE(lines[0].issuedQuantity(), 10.0);
        QCOMPARE(lines[0].dosage, QString("TID"));
        QCOMPARE(lines[0].remarks, QString("AFTER MEALS"));
        QCOMPARE(lines[1].requestNumber, QString("R2"));
        // A remark stored as NULL arrives as empty text.
        QCOMPARE(lines[1].remarks, QString());
        QVERIFY(lines[0].generic && lines[1].generic);
        // Lines loaded from a note still name generics, so the sale cannot be saved until each has
        // been given a real item, as takeItem does. The row numbers reported count from 1.
        QVERIFY(!canSaveSale(*sale(lines)));
        QCOMPARE(unsaveableSaleRows(*sale(lines)), QString("1, 2"));
        QCOMPARE(TranscriptionOrders("P9"), QString("FOLLOW UP IN 2 WEEKS"));
        QCOMPARE(TranscriptionOrders("P1"), QString());
    }

    void aNoteLineTakesTheFoundItemAtItsOutPatientPrice() {
        test::CashFixture f;
        EntryLine l = line("G01", 2.5, 0, "");
        // Starts as a loaded note line does: generic, with no amount and no class. takeItem has to
        // fill these in and clear the mark, or the line could not be saved.
        l.generic = true;
        clsDrugInfo drug;
        QVERIFY(drug.Search("100002", "20"));
        takeItem(l, "100002", drug, std::nullopt);
        QVERIFY(!l.generic);
        QCOMPARE(l.description, QString("AMOXICILLIN 500 MG CAPSULE"));
        QCOMPARE(l.unitPrice.value_or(0), drug.SellingPriceOut);
        // The amount is worked out from the quantity already on the line, 2.5, times the
        // out-patient price.
        QCOMPARE(l.amountValue().toDouble(), 2.5 * drug.SellingPriceOut);
        QCOMPARE(l.classification, drug.Classification);
        QVERIFY(canSaveSaleLine(l));
    }

    void aNoteOfMoreThanThirtyLinesIsPostedWhole() {
        test::CashFixture f;
        setNumbers(f, 1, 1, 1);
        const auto lines = sale(QVector<EntryLine>(31, line("100001", 1, 6, "A")));
        QVERIFY(canSaveSale(*lines));
        // Six lines to a slip: 31 lines fill five slips, and the last line takes a sixth.
        QCOMPARE(PostCashSale({"LIM, ANA", "", "", 1, {}}, *lines).size(), 6);
        QCOMPARE(f.count("tbInvStockCard", "CashName = 'LIM, ANA'"), 31);
    }

    void slipNumbersAndChange() {
        QCOMPARE(cashSlipNumber(123), QString("PH00000123"));
        // The number is padded to eight digits but never cut, so a ninth digit makes the slip
        // number longer.
        QCOMPARE(cashSlipNumber(123456789), QString("PH123456789"));
        // The first text is the money given, the second the sum due, and either may have thousands
        // separators: 1,000.00 less 875.50 is 124.50. Exact payment gives 0.00, while too little
        // gives empty text rather than a negative sum.
        QCOMPARE(changeText("1,000.00", "875.50"), QString("124.50"));
        QCOMPARE(changeText("1500", "1,234.50"), QString("265.50"));
        QCOMPARE(changeText("875.50", "875.50"), QString("0.00"));
        QCOMPARE(changeText("500", "875.50"), QString());
    }

    void theNumberGroupIsRegisteredOnce() {
        test::CashFixture f;
        setNumbers(f, 123, 45, 7);
        const CashNumbers n = GetCashNumbers();
        // Stays open to the end of the test, so the counts below read the rows before any commit.
        UnitOfWork registering(f.db());
        // Registers the same numbers twice; the second call must not add another row.
        for (int i = 0; i < 2; ++i)
            UpdateNumberGroup(cashSlipNumber(n.cash), QStringLiteral("PH%1").arg(n.drug),
                              QStringLiteral("SC%1").arg(n.nonDrug), QDate(2026, 12, 12));
        QCOMPARE(f.count("tbPharmaCashNumberGroup"), 1);
        QCOMPARE(f.count("tbPharmaCashNumberGroup",
                         "CashSlip = 'PH00000123' AND DrugNumber = 'PH45' AND "
                         "NonDrugNumber = 'SC7' AND ReportDate = '2026-12-12'"),
                 1);
        // A new slip number makes a new row even though the non-drug number is the same, and an
        // invalid date is stored as NULL.
        UpdateNumberGroup(QStringLiteral("PH00000124"), QStringLiteral("PH46"), QStringLiteral("SC7"), QDate());
        QCOMPARE(f.count("tbPharmaCashNumberGroup", "CashSlip = 'PH00000124' AND ReportDate IS NULL"), 1);
    }

    // A sale is dated by the hospital's clock, whatever the workstation's says,
    // and its report day is stored as a date; none is stored as null.
    void aSaleIsDatedByTheServersClock_data() {
        QTest::addColumn<QDate>("reportDate");
        QTest::addColumn<QString>("stored");
        QTest::newRow("report day") << QDate(2026, 12, 11) << "2026-12-11";
        // The empty text stands for a NULL report date.
        QTest::newRow("no report day") << QDate() << "";
    }
    void aSaleIsDatedByTheServersClock() {
        QFETCH(QDate, reportDate);
        QFETCH(QString, stored);
        test::CashFixture f;
        setNumbers(f, 5, 3, 9);
        // Sets the clock on the database connection, two seconds before midnight. The three tables
        // must carry exactly this time, which shows that the sale takes it from there.
        f.db().setClock([] { return QDateTime(QDate(2027, 1, 2), QTime(23, 59, 58)); });
        QCOMPARE(PostCashSale({"LIM, ANA", "", "", 1, reportDate}, *sale({line("100001", 1, 6, "A")})).size(), 1);
        for (const char* table : {"tbPharmaCashStockCard", "tbPharmaCashPrint", "tbInvStockCard"})
            QCOMPARE(f.count(table, "TransDate = '2027-01-02 23:59:58'"), 1);
        const QVariant day = f.scalar("SELECT ReportDate FROM tbPharmaCashStockCard");
        // Null is checked separately because a NULL and an empty text both turn into an empty
        // string in the next comparison. That comparison also shows the day is stored without a
        // time of day.
        QCOMPARE(day.isNull(), stored.isEmpty());
        QCOMPARE(day.toString(), stored);
    }

    void incompleteLines_data() {
        QTest::addColumn<QVector<EntryLine>>("lines");
        QTest::addColumn<QString>("noSave");
        QTest::addColumn<bool>("saveable");
        // Has an item code and a quantity, but the generic mark alone must keep it from being
        // saved.
        EntryLine marked = line("G001", 1, 0, "");
        marked.generic = true;
        QTest::newRow("complete") << QVector<EntryLine>{line("100001", 1, 6, "A")} << QString() << true;
        QTest::newRow("still generic") << QVector<EntryLine>{line("100001", 1, 6, "A"), marked} << "2" << false;
        // Row 1 has no quantity and row 3 no item code; row 2 is complete and so is not listed.
        QTest::newRow("no quantity") << QVector<EntryLine>{line("100001", 0, 0, "A"), line("100002", 1, 6, "A"),
                                                           line("", 2, 6, "A")}
                                     << "1, 3" << false;
        // A wholly blank line is not reported as a faulty row, yet the sale cannot be saved with
        // it. An empty list of faulty rows therefore does not mean that the sale is saveable, as
        // the row with no lines shows too.
        QTest::newRow("blank among filled")
            << QVector<EntryLine>{line("100001", 1, 6, "A"), EntryLine{}} << QString() << false;
        QTest::newRow("nothing") << QVector<EntryLine>{} << QString() << false;
    }
    // The two functions are checked separately because their answers can differ; each gets a fresh
    // model of the same lines.
    void incompleteLines() {
        QFETCH(QVector<EntryLine>, lines);
        QFETCH(QString, noSave);
        QFETCH(bool, saveable);
        QCOMPARE(unsaveableSaleRows(*sale(lines)), noSave);
        QCOMPARE(canSaveSale(*sale(lines)), saveable);
    }
};

TABLORA_TEST(TranscriptionSale)
#include "tst_TranscriptionSale.moc"
