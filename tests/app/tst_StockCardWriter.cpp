#include "app/BalanceRepair.h"
#include "app/BillingDiscount.h"
#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "suite/DrugService.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <optional>

using namespace tablora;

namespace {

const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 0));

void stockItem(test::Fixture& f, const QString& item, double onHand) {
    f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES (?, '20', ?)", {item, onHand});
}

StockCardLine issue(const QString& item, double quantity, const QString& ref = "00001001") {
    StockCardLine l;
    l.summaryCode = "PH";
    l.revenueId = "PH";
    l.hospNum = "000458";
    l.idNum = "2026000101";
    l.itemId = item;
    l.transDate = "12/12/2026 09:30:00";
    l.refNum = ref;
    l.quantity = quantity;
    l.amount = quantity * 2.28;
    l.userId = "1001";
    l.locationId = "20";
    return l;
}

struct ProcedureOverride {
    explicit ProcedureOverride(ProcedureDef def) : saved(*ProcedureRegistry::instance().find(def.name)) {
        ProcedureRegistry::instance().add(std::move(def));
    }
    ~ProcedureOverride() { ProcedureRegistry::instance().add(saved); }
    ProcedureDef saved;
};

}  // namespace

class StockCardWriter : public QObject {
    Q_OBJECT
private slots:
    void issuesAndReturnsKeepBalanceAndOnHand() {
        test::Fixture f;
        stockItem(f, "100001", 100);
        Drug_AddStockCard(issue("100001", 5));
        StockCardLine back = issue("100001", 2);
        back.summaryCode = "PC";
        back.revenueId = "PC";
        back.creditMemoNum = "CM0000001";
        Drug_AddStockCard(back);
        Recordset rs = f.db().open(
            "SELECT SummaryCode, Balance, TransDate, SequenceNumber FROM tbInvStockCard "
            "ORDER BY StockCardID");
        QCOMPARE(rs.value("Balance").toDouble(), 95.0);
        QCOMPARE(rs.text("TransDate"), QString("2026-12-12 09:30:00"));
        const int firstSequence = rs.value("SequenceNumber").toInt();
        rs.MoveNext();
        QCOMPARE(rs.value("Balance").toDouble(), 97.0);
        QVERIFY(rs.value("SequenceNumber").toInt() > firstSequence);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001'").toDouble(), 97.0);
    }

    void anItemWithoutAStockRecordMovesItsNewestBalance() {
        test::Fixture f;
        f.exec(
            "INSERT INTO tbInvStockCard (ItemID, LocationID, TransDate, Balance, SequenceNumber) VALUES "
            "('100009', '20', '2026-12-11 08:00:00', 10, 1), ('100009', '20', '2026-12-10 08:00:00', 40, 2)");
        Drug_AddStockCard(issue("100009", 3));
        QCOMPARE(f.scalar("SELECT Balance FROM tbInvStockCard WHERE RefNum = '00001001'").toDouble(), 7.0);
        QCOMPARE(f.count("tbInvent"), 0);
    }

    void aRefusedLineLeavesTheOnHand() {
        test::Fixture f;
        stockItem(f, "100001", 100);
        f.exec("CREATE TRIGGER refuseLines BEFORE INSERT ON tbInvStockCard BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(AppError, Drug_AddStockCard(issue("100001", 5)));
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001'").toDouble(), 100.0);
    }

    void transDatesAreStoredInOneForm_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the windows' form") << "12/12/2026 09:30:00"
                                           << "2026-12-12 09:30:00";
        QTest::newRow("the stored form") << "2026-12-12 09:30:00"
                                         << "2026-12-12 09:30:00";
        QTest::newRow("twelve-hour clock") << "12/12/2026 9:30:00 PM"
                                           << "2026-12-12 21:30:00";
        QTest::newRow("no such day, kept") << "02/30/2026 09:30:00"
                                           << "02/30/2026 09:30:00";
    }
    void transDatesAreStoredInOneForm() {
        QFETCH(QString, given);
        test::Fixture f;
        StockCardLine l = issue("100001", 1);
        l.transDate = given;
        Drug_AddStockCard(l);
        QTEST(f.scalar("SELECT TransDate FROM tbInvStockCard").toString(), "stored");
    }

    void textsAreCutToTheDeclaredSize() {
        test::Fixture f;
        StockCardLine l = issue("100001", 1);
        l.remark = QString(300, 'R');
        {
            // Too long on purpose: no save sends it (the suite's check of what was sent would fail it).
            Database::EmbeddedOnly beyondItsWidth(f.db());
            Drug_AddStockCard(l);
        }
        QCOMPARE(f.scalar("SELECT Remark FROM tbInvStockCard").toString(), QString(100, 'R'));
    }

    void walkInPatientsGetOneNewIdPerDocument() {
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        StockCardLine a = issue("100001", 1, "00002001");
        a.idNum = "NEWOPD";
        Drug_AddStockCard(a);
        a.itemId = "100002";
        Drug_AddStockCard(a);
        StockCardLine b = issue("100001", 1, "00002002");
        b.idNum = "NEW";
        Drug_AddStockCard(b);
        const QString first = GetStockCardIdNum("00002001");
        QCOMPARE(first, QString("2026000001W"));
        QCOMPARE(f.count("tbInvStockCard", "IdNum = ?", {first}), 2);
        QCOMPARE(GetStockCardIdNum("00002002"), QString("2026000002W"));
        QCOMPARE(GetStockCardIdNumOn(f.db(), "00002002").toString(), QString("2026000002W"));
        // Each new id is a visit the posting registered, found like any other.
        QCOMPARE(f.count("PATIENT_DATA..tbOutPatient"), 2);
        QCOMPARE(f.count("PATIENT_DATA..tbOutPatient", "IDNum = ? AND HospNum = '000458' AND OPDType = 'C'", {first}),
                 1);
    }

    void aMissingLineGivesEmptyResults() {
        test::Fixture f;
        QCOMPARE(GetStockCardIdNum("NONE"), QString());
        QVERIFY(GetStockCardIdNumOn(f.db(), "NONE").isNull());
        QVERIFY(!isSaveInStockcard("OR'1", "A1"));
        f.exec("INSERT INTO BILLING..tbCashCreditAdvise (ORNumber, AdviseNo, Amount) VALUES ('OR''1', 'A1', 5)");
        QVERIFY(isSaveInStockcard("OR'1", "A1"));
    }

    // The run's writer and the component's write one line the same way: a missing report date
    // as the zero date, the senior flag as it is.
    void bothEntriesWriteTheLineAlike_data() {
        QTest::addColumn<QDateTime>("reportDate");
        QTest::addColumn<bool>("senior");
        QTest::addColumn<QString>("storedDate");
        QTest::newRow("date, senior") << QDateTime(QDate(2024, 12, 31), QTime(0, 0)) << true << "2024-12-31 00:00:00";
        QTest::newRow("no date") << QDateTime() << false << "1899-12-30 00:00:00";
    }
    void bothEntriesWriteTheLineAlike() {
        QFETCH(QDateTime, reportDate);
        QFETCH(bool, senior);
        QFETCH(QString, storedDate);
        test::Fixture f;
        DrugService drug;
        QVERIFY(drug.InitConnection(f.db().connectionString()));
        StockCardLine l = issue("100001", 4);
        l.roomId = "OP";
        l.shift = 2;
        l.clinicId = "OPD";
        l.sequence = "WS-TEST";
        l.reportDate = reportDate;
        l.senior = senior;
        l.dispenserCode = 1002;
        l.acctNum = "000458";
        Drug_AddStockCard(l);
        l.refNum = "00001002";
        QVERIFY(drug.Drug.AppendStockCard(l));
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard ORDER BY StockCardID");
        QCOMPARE(rs.RecordCount(), 2);
        for (const QString ref : {"00001001", "00001002"}) {
            QCOMPARE(rs.text("RefNum"), ref);
            QCOMPARE(rs.text("RoomID"), QString("OP"));
            QCOMPARE(rs.value("Shift").toInt(), 2);
            QCOMPARE(rs.text("RevenueID"), QString("PH"));
            QCOMPARE(rs.text("SummaryCode"), QString("PH"));
            QCOMPARE(rs.text("ClinicID"), QString("OPD"));
            QCOMPARE(rs.text("Sequence"), QString("WS-TEST"));
            QCOMPARE(rs.text("ReportDate"), storedDate);
            QCOMPARE(rs.value("Senior").toBool(), senior);
            QCOMPARE(rs.value("DispenserCode").toInt(), 1002);
            QCOMPARE(rs.text("AcctNum"), QString("000458"));
            QCOMPARE(rs.value("Quantity").toDouble(), 4.0);
            rs.MoveNext();
        }
    }

    // The writer binds the procedure's values in their declared order: each field lands in its own column.
    void everyFieldReachesItsColumn() {
        test::Fixture f;
        StockCardLine l = issue("100001", 3);
        l.summaryCode = "ph ";
        l.quantityRec = 1.5;
        l.dosageId = "D1";
        l.clinicId = "C1";
        l.itemType = "T";
        l.requestById = "R1";
        l.targetLocationId = "21";
        l.roomId = "RM1";
        l.remark = "remark";
        l.requestNumber = "RQ1";
        l.inOut = "I";
        l.communication = 1;
        l.postOrReturn = 2;
        l.creditMemoNum = "CM1";
        l.dispenserCode = 3;
        l.cashName = "CASH NAME";
        l.sequence = "SEQ";
        l.reportDate = QDateTime(QDate(2026, 12, 11), QTime(8, 0));
        l.shift = 4;
        l.senior = true;
        l.acctNum = "AC1";
        l.cashAddress = "ADDRESS";
        l.cashDoctor = "DOCTOR";
        l.disCompute = true;
        l.packageId = "PK1";
        l.discountRevenueId = "DR";
        l.discount = 0.25;
        l.vatAmount = 0.5;
        l.netAmount = 6.09;
        Drug_AddStockCard(l);
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard");
        const QList<std::pair<const char*, QVariant>> columns{{"SummaryCode", "PH"},
                                                              {"HospNum", "000458"},
                                                              {"IdNum", "2026000101"},
                                                              {"ItemID", "100001"},
                                                              {"TransDate", "2026-12-12 09:30:00"},
                                                              {"RevenueID", "PH"},
                                                              {"RefNum", "00001001"},
                                                              {"Quantity", 3.0},
                                                              {"QuantityRec", 1.5},
                                                              {"Amount", 3 * 2.28},
                                                              {"UserID", "1001"},
                                                              {"DosageID", "D1"},
                                                              {"ClinicID", "C1"},
                                                              {"ItemType", "T"},
                                                              {"RequestByID", "R1"},
                                                              {"LocationID", "20"},
                                                              {"TargetLocationID", "21"},
                                                              {"RoomID", "RM1"},
                                                              {"Remark", "remark"},
                                                              {"RequestNumber", "RQ1"},
                                                              {"InOut", "I"},
                                                              {"Communication", 1},
                                                              {"PostOrReturn", 2},
                                                              {"CreditMemoNum", "CM1"},
                                                              {"DispenserCode", 3},
                                                              {"CashName", "CASH NAME"},
                                                              {"Sequence", "SEQ"},
                                                              {"ReportDate", "2026-12-11 08:00:00"},
                                                              {"Shift", 4},
                                                              {"Senior", 1},
                                                              {"AcctNum", "AC1"},
                                                              {"CashAddress", "ADDRESS"},
                                                              {"CashDoctor", "DOCTOR"},
                                                              {"DisCompute", 1},
                                                              {"PackageID", "PK1"},
                                                              {"DiscountRevenueID", "DR"},
                                                              {"Discount", 0.25},
                                                              {"VATAmount", 0.5},
                                                              {"NetAmount", 6.09},
                                                              {"Balance", -3.0}};
        for (const auto& [column, expected] : columns)
            QVERIFY2(rs.value(column).toString() == expected.toString(), column);
    }

    void aProcedureWithFewerParametersIsCalledWithoutThem() {
        test::Fixture f;
        std::optional<ProcArgs> seen;
        ProcedureOverride lean(
            {"Drug_AddStockCard",
             {{"@strItemID", ParamType::Text, 15}, {"@strRemark", ParamType::Text, 5}, {"@Extra", ParamType::Text, 5}},
             [&](Database&, const ProcArgs& a) {
                 seen = a;
                 return Recordset();
             }});
        StockCardLine l = issue("100001", 1);
        l.remark = "a long remark";
        Drug_AddStockCard(l);
        QVERIFY(seen);
        QCOMPARE(seen->text("strItemID"), QString("100001"));
        QCOMPARE(seen->text("strRemark"), QString("a lon"));
        QVERIFY(!seen->has("PackageID"));
        QVERIFY(!seen->has("Extra"));
    }

    void aLineBeyondTheColumnsRangeIsRefusedAndNothingWritten_data() {
        QTest::addColumn<bool>("throughSuite");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        for (bool suite : {false, true}) {
            const char* writer = suite ? "suite component, " : "writer, ";
            QTest::addRow("%squantity 1e300", writer) << suite << 1e300 << 10.0;
            QTest::addRow("%squantity 2^31", writer) << suite << 2147483648.0 << 10.0;
            QTest::addRow("%squantity -1e300", writer) << suite << -1e300 << 10.0;
            QTest::addRow("%samount 1e15", writer) << suite << 1.0 << 1e15;
        }
    }
    void aLineBeyondTheColumnsRangeIsRefusedAndNothingWritten() {
        QFETCH(bool, throughSuite);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        test::Fixture f;
        stockItem(f, "100001", 100);
        DrugService drug;
        QVERIFY(drug.InitConnection(f.db().connectionString()));
        try {
            StockCardLine l = issue("100001", quantity);
            l.amount = amount;
            if (throughSuite)
                drug.Drug.AppendStockCard(l);
            else
                Drug_AddStockCard(l);
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains("is out of range."), qPrintable(e.description()));
        }
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001'").toDouble(), 100.0);
    }

    void theLargestQuantityAndAmountArePostedExactly() {
        test::Fixture f;
        stockItem(f, "100001", kMaxQuantity);
        StockCardLine l = issue("100001", kMaxQuantity);
        l.amount = kMaxAmount;
        Drug_AddStockCard(l);
        QCOMPARE(f.scalar("SELECT Quantity FROM tbInvStockCard").toDouble(), kMaxQuantity);
        QCOMPARE(f.scalar("SELECT Amount FROM tbInvStockCard").toDouble(), kMaxAmount);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent").toDouble(), 0.0);
    }

    void errorsAreWrappedWithTheWritersName() {
        test::Fixture f;
        f.exec("DROP TABLE tbInvStockCard");
        try {
            Drug_AddStockCard(issue("100001", 4));
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY(e.description().contains("in prjTablora.mdlMain.Drug_AddStockCard at line 0"));
        }
    }

    // The on-hand, kept with every line under the writer's lock, is what a line's balance is checked against;
    // an older line's balance may be stale and is never taken over it.
    void balanceRepair_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("own");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("expected");
        QTest::newRow("PH right") << "PH" << 5.0 << 100.0 << 95.0 << 95.0 << 95.0;
        QTest::newRow("PH wrong") << "PH" << 5.0 << 100.0 << 90.0 << 95.0 << 95.0;
        QTest::newRow("PC wrong") << "PC" << 3.0 << 10.0 << 10.0 << 13.0 << 13.0;
        QTest::newRow("other code") << "AJ" << 3.0 << 10.0 << 50.0 << 47.0 << 50.0;
        QTest::newRow("PH right, beyond a small integer")
            << "PH" << 40000.0 << 100000.0 << 60000.0 << 60000.0 << 60000.0;
        QTest::newRow("PH right, a fraction") << "PH" << 2.5 << 10.0 << 7.5 << 7.5 << 7.5;
        QTest::newRow("PH right, decimals") << "PH" << 0.1 << 10.3 << 10.2 << 10.2 << 10.2;
        QTest::newRow("PH right after a stale older line") << "PH" << 14.0 << 0.0 << 886.0 << 886.0 << 886.0;
        QTest::newRow("PC right after a stale older line") << "PC" << 2.0 << 0.0 << 52.0 << 52.0 << 52.0;
    }
    void balanceRepair() {
        QFETCH(QString, code);
        QFETCH(double, quantity);
        QFETCH(double, previous);
        QFETCH(double, own);
        QFETCH(double, onHand);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        stockItem(f, "100001", onHand);
        const QString insert =
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, LocationID, TransDate, "
            "RefNum, Quantity, Balance, SequenceNumber) VALUES (?, 'H1', 'P1', '100001', '20', ?, ?, ?, ?, ?)";
        // Same moment: the sequence decides which line is older.
        f.exec(insert, {"PH", "2026-12-12 09:00:00", "OLD", 1, previous, 1});
        f.exec(insert, {code, "2026-12-12 09:00:00", "NEWREF", quantity, own, 2});
        RepairStockCardBalances({{"100001", "20", "NEWREF"}}, "H1", "P1");
        QTEST(f.scalar("SELECT Balance FROM tbInvStockCard WHERE RefNum = 'NEWREF'").toDouble(), "expected");
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = '100001'").toDouble(), onHand);
    }

    void balanceRepairLeavesALineWithoutOlderNeighbour() {
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        stockItem(f, "100001", 95);
        const QString insert =
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, LocationID, TransDate, "
            "RefNum, Quantity, Balance, SequenceNumber) VALUES ('PH', 'H1', 'P1', '100001', '20', ?, ?, 5, ?, ?)";
        f.exec(insert, {"2026-10-01 09:00:00", "ANCIENT", 40, 1});
        f.exec(insert, {"2026-12-12 09:00:00", "ONLY", 95, 2});
        RepairStockCardBalances({{"100001", "20", "ONLY"}}, "H1", "P1");
        QCOMPARE(f.scalar("SELECT Balance FROM tbInvStockCard WHERE RefNum = 'ONLY'").toDouble(), 95.0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent").toDouble(), 95.0);
        RepairStockCardBalances({{"100001", "20", "MISSING"}}, "H1", "P1");
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent").toDouble(), 95.0);
    }

    void balanceRepairLeavesOnHandToTheNewestLine() {
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        stockItem(f, "100001", 80);
        const QString insert =
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, LocationID, TransDate, "
            "RefNum, Quantity, Balance, SequenceNumber) VALUES ('PH', 'H1', 'P1', '100001', '20', ?, ?, ?, ?, ?)";
        f.exec(insert, {"2026-12-12 08:00:00", "A", 0, 100, 1});
        f.exec(insert, {"2026-12-12 08:30:00", "B", 5, 90, 2});
        f.exec(insert, {"2026-12-12 09:00:00", "C", 15, 80, 3});
        RepairStockCardBalances({{"100001", "20", "B"}}, "H1", "P1");
        QCOMPARE(f.scalar("SELECT Balance FROM tbInvStockCard WHERE RefNum = 'B'").toDouble(), 95.0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent").toDouble(), 80.0);
    }

    // The repair holds the items' recent lines in key order, whatever order the posting gives them in,
    // so two repairs of the same items never wait on each other in a ring.
    void balanceRepairHoldsTheItemsInKeyOrder() {
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        stockItem(f, "100001", 10);
        stockItem(f, "100002", 10);
        test::SentToServer sent;
        RepairStockCardBalances({{"100002", "20", "B"}, {"100001", "20", "A"}}, "H1", "P1");
        QVariantList held;
        for (const ServerStatement& s : sent.statements())
            if (s.sql.contains(QLatin1String("tbinvstockcard WITH (UPDLOCK"))) held = s.values;
        QCOMPARE(held, (QVariantList{"100001", "20", "100002", "20"}));
    }

    void discountGoesToTheBillWithThePosting_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("type");
        QTest::newRow("admission") << "2026000101"
                                   << "I";
        QTest::newRow("visit") << "2026000045B"
                               << "O";
        QTest::newRow("empty") << ""
                               << "O";
    }
    void discountGoesToTheBillWithThePosting() {
        QFETCH(QString, idNum);
        QFETCH(QString, type);
        test::Fixture f;
        {
            UnitOfWork work(f.db());
            Drug_AddStockCard(issue("100001", 1));
            {
                // Too long on purpose: no save sends it (the suite's check of what was sent would fail it).
                Database::EmbeddedOnly beyondItsWidth(f.db());
                PostDiscountToBilling(idNum, "H-0000458-TOO-LONG", "00001001", "DE", 12.5, "1001", "OPD");
            }
            work.commit();
        }
        Recordset rs = f.db().open("SELECT * FROM BILLING..tbBillCharges");
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.text("PatientType"), type);
        QCOMPARE(rs.text("HospNum"), QString("H-0000458-"));
        QCOMPARE(rs.value("Amount").toDouble(), 12.5);
        QCOMPARE(rs.value("Quantity").toInt(), 1);
        QCOMPARE(rs.text("DrCr"), QString("C"));
        QCOMPARE(rs.text("RoomID"), QString("OPD"));
        QCOMPARE(rs.text("ItemID"), QString());
        QCOMPARE(f.db().defaultDatabase(), QString("INVENTORY"));
    }

    void aFailedDiscountUndoesTheLines() {
        test::Fixture f;
        stockItem(f, "100001", 100);
        f.exec("DROP TABLE BILLING..tbBillCharges");
        {
            UnitOfWork work(f.db());
            Drug_AddStockCard(issue("100001", 5));
            QVERIFY_THROWS_EXCEPTION(AppError, PostDiscountToBilling("P1", "H1", "00001001", "DE", 1, "1001", "OPD"));
        }
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent").toDouble(), 100.0);
    }
};

TABLORA_TEST(StockCardWriter)
#include "tst_StockCardWriter.moc"
