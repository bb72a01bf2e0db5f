/*
 * Tests the routines that fill and empty the print buffers of charge slips, previews, credit memos
 * and cash sales, together with the column look-up. Most tests write through the application's
 * functions and read the tables back with plain SQL, which shows what was converted, cut or left
 * alone. ProcedureOverride swaps a registered procedure for the length of one test, either to
 * capture the bound values or to force a failure. The last test sets a failing clear inside a unit
 * of work against the same failure outside one.
 */
#include "app/PrintBuffers.h"
#include "app/mdlMain.h"
#include "database/ProcedureRegistry.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// Owner 1001, patient 2026000101 and slip 00001001 are the values by which ClearChargePrint finds
// these rows. Tests change only the fields they are about; the rest keep the defaults of
// ChargeLine.
ChargeLine sampleLine() {
    ChargeLine l;
    l.owner = "1001";
    l.refNum = "00001001";
    l.description = "PARACETAMOL 500MG TAB";
    l.quantity = "10";
    l.amount = 22.8;
    l.idNum = "2026000101";
    l.itemId = "100001";
    l.unitPrice = 2.28;
    l.discountType = "SC";
    return l;
}

// Replaces a procedure's declaration for one test.
struct ProcedureOverride {
    // The old definition is copied before the constructor body replaces it. The name must already
    // be registered, since the result of find is dereferenced at once.
    explicit ProcedureOverride(ProcedureDef def) : saved(*ProcedureRegistry::instance().find(def.name)) {
        ProcedureRegistry::instance().add(std::move(def));
    }
    // Puts the old definition back even when a failed check leaves the test early; otherwise later
    // tests in this process would run with the replacement.
    ~ProcedureOverride() { ProcedureRegistry::instance().add(saved); }
    ProcedureDef saved;
};

}  // namespace

class PrintBuffers : public QObject {
    Q_OBJECT
private slots:
    // The quantity arrives as text and is stored as a number: a thousands comma is dropped, so
    // "1,250" gives 1250, while letters and an empty text give zero.
    void appendChargeCutsAndConvertsValues_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("bound");
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("thousands") << "1,250" << 1250.0;
    }
    void appendChargeCutsAndConvertsValues() {
        QFETCH(QString, quantity);
        QFETCH(double, bound);
        test::Fixture f;
        ChargeLine l = sampleLine();
        l.quantity = quantity;
        // The three texts are longer than what is kept: 250 characters are cut to 200, 120 to 100
        // and 30 to 20. The append has to shorten them without failing.
        l.description = QString(250, 'D');
        l.nurse = QString(120, 'N');
        l.scNumber = QString(30, '9');
        l.vatExempt = true;
        l.discountType = "10";
        AppendCharge(l);
        Recordset rs = f.db().open("SELECT * FROM tbPharmaChargePrint");
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.value("Quantity").toDouble(), bound);
        QCOMPARE(rs.text("Description"), QString(200, 'D'));
        QCOMPARE(rs.text("Nurse"), QString(100, 'N'));
        QCOMPARE(rs.text("SCNumber"), QString(20, '9'));
        QCOMPARE(rs.text("DiscountType"), QString("10"));
        QCOMPARE(rs.value("IsVATExempt").toInt(), 1);
        // Neither this amount nor the MDRP mark was set on the line, so both have to arrive as
        // zero.
        QCOMPARE(rs.value("NetAmount").toDouble(), 0.0);
        QCOMPARE(rs.value("isMDRP").toInt(), 0);
    }

    void discountTypeIsANumberWhenTheProcedureSaysSo_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("bound");
        QTest::newRow("number") << "10" << 10.0;
        QTest::newRow("code") << "SC" << 0.0;
    }
    void discountTypeIsANumberWhenTheProcedureSaysSo() {
        QFETCH(QString, type);
        QFETCH(double, bound);
        test::Fixture f;
        // Declared before the override because the replacement procedure keeps a reference to it.
        QVariant seen;
        // The replacement declares the discount type as a Double, so AppendCharge has to convert
        // it: "10" becomes 10 and the code "SC" becomes 0. It writes no row, so the test looks at
        // the captured argument instead of the table.
        ProcedureOverride numeric({"Pharma_AppendCharge",
                                   {{"@strRefNum", ParamType::Text, 30}, {"@DiscountType", ParamType::Double, 0}},
                                   [&](Database&, const ProcArgs& a) {
                                       // Arguments are looked up without the @ that the
                                       // declaration carries.
                                       seen = a.value("DiscountType");
                                       return Recordset();
                                   }});
        ChargeLine l = sampleLine();
        l.discountType = type;
        AppendCharge(l);
        QCOMPARE(seen.toDouble(), bound);
    }

    // Each mark is set alone, then all together, then none, which shows that they are written
    // independently of one another.
    void followUpMarksOnlyTheOwnersRowsOfTheItem_data() {
        QTest::addColumn<int>("mdrp");
        QTest::addColumn<QString>("scPwd");
        QTest::addColumn<QString>("s2");
        QTest::newRow("mdrp") << 1 << ""
                              << "";
        QTest::newRow("sc id") << 0 << "SC-0042"
                               << "";
        QTest::newRow("s2 id") << 0 << ""
                               << "S2-77";
        QTest::newRow("all") << 1 << "SC-0042"
                             << "S2-77";
        QTest::newRow("none") << 0 << ""
                              << "";
    }
    void followUpMarksOnlyTheOwnersRowsOfTheItem() {
        QFETCH(int, mdrp);
        QFETCH(QString, scPwd);
        QFETCH(QString, s2);
        test::Fixture f;
        // The other owner's row has the same slip, patient and item and is written first, so a
        // follow-up update that did not filter by owner would mark it as well.
        ChargeLine other = sampleLine();
        other.owner = "WS-OTHER";
        AppendCharge(other);
        ChargeLine l = sampleLine();
        l.mdrp = qint16(mdrp);
        l.scPwdId = scPwd;
        l.s2Id = s2;
        AppendCharge(l);
        Recordset mine = f.db().open("SELECT isMDRP, SCPWDID, S2ID FROM tbPharmaChargePrint WHERE UserID = '1001'");
        QCOMPARE(mine.value("isMDRP").toInt(), mdrp);
        QCOMPARE(mine.text("SCPWDID"), scPwd);
        QCOMPARE(mine.text("S2ID"), s2);
        Recordset theirs = f.db().open(
            "SELECT isMDRP, SCPWDID, S2ID FROM tbPharmaChargePrint WHERE UserID = 'WS-OTHER'");
        QCOMPARE(theirs.value("isMDRP").toInt(), 0);
        QVERIFY(theirs.text("SCPWDID").isEmpty());
        QVERIFY(theirs.text("S2ID").isEmpty());
    }

    void clearChargePrintEmptiesOnlyItsBuffer_data() {
        QTest::addColumn<bool>("dump");
        QTest::newRow("print") << false;
        QTest::newRow("preview") << true;
    }
    void clearChargePrintEmptiesOnlyItsBuffer() {
        QFETCH(bool, dump);
        test::Fixture f;
        ChargeLine l = sampleLine();
        // The apostrophe would end the text early if the id were pasted into a statement, so the
        // clear must pass it as a value.
        l.idNum = "O'BRIEN";
        AppendCharge(l);
        AppendChargeDump(l);
        ChargeLine other = sampleLine();
        // This row has the same owner but another slip and patient, and must survive in both
        // tables.
        other.refNum = "00001002";
        AppendCharge(other);
        AppendChargeDump(other);
        ClearChargePrint("1001", "O'BRIEN", "00001001", dump);
        // Each table starts with two rows. With dump set, the preview table drops to one and the
        // print table keeps two; without it, the other way round.
        QCOMPARE(f.count("tbPharmaChargePrint"), dump ? 2 : 1);
        QCOMPARE(f.count("tbPharmaChargePrint_Dump"), dump ? 1 : 2);
        // Outside a unit of work a failing clear does not throw but requests the program's end, so
        // the flag has to be checked as well.
        QVERIFY(!programEndRequested());
    }

    void appendChargeDumpWritesThirteenValues() {
        test::Fixture f;
        ChargeLine l = sampleLine();
        l.quantity = "2.5";
        l.discountType = "20";
        // The preview buffer cuts descriptions at 200 characters, the same length as the charge
        // buffer.
        l.description = QString(250, 'x');
        AppendChargeDump(l);
        Recordset rs = f.db().open("SELECT * FROM tbPharmaChargePrint_Dump");
        QCOMPARE(rs.value("Quantity").toDouble(), 2.5);
        QCOMPARE(rs.value("DiscountType").toDouble(), 20.0);
        QCOMPARE(rs.text("Description").size(), 200);
        QCOMPARE(rs.text("Idnum"), QString("2026000101"));
    }

    void creditMemoBufferCutsToDeclaredSizes() {
        test::Fixture f;
        // The credit memo buffer keeps only 90 characters of a description. The quantities 3 and 9
        // differ, so mixing up the two arguments would show in QtyIssued.
        AppendCM("WS-TEST", "CM0000001", QString(250, 'A'), 3, 16.38, "00001000", 9, "2026000101");
        AppendCM("WS-TEST", "CM0000002", "OTHER", 1, 1, "00001000", 1, "2026000101");
        Recordset rs = f.db().open("SELECT * FROM tbPharmaCMPrint WHERE RefNum = 'CM0000001'");
        QCOMPARE(rs.text("Description"), QString(90, 'A'));
        QCOMPARE(rs.value("QtyIssued").toInt(), 9);
        QCOMPARE(rs.value("Amount").toDouble(), 16.38);
        // The second memo has the same workstation and patient, so the erase has to go by the memo
        // number too, leaving one row.
        EraseCMPrint("WS-TEST", "2026000101", "CM0000001");
        QCOMPARE(f.count("tbPharmaCMPrint"), 1);
    }

    void deleteCashPrintEmptiesTheWorkstationsRows() {
        test::Fixture f;
        f.exec(
            "INSERT INTO tbPharmaCashPrint (UserID, ItemID) VALUES ('WS-TEST', 'a'), ('WS-TEST', 'b'), ('WS-2', 'c')");
        // The rows are chosen by workstation alone: both items of WS-TEST go and the row of WS-2
        // stays.
        DeleteCashPrint("WS-TEST");
        QCOMPARE(f.count("tbPharmaCashPrint"), 1);
    }

    void columnExistsAnswersFromTheSchema_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("exists");
        QTest::newRow("present") << "tbPharmaChargePrint"
                                 << "SCPWDID" << true;
        // Names match whatever their case, so tbinvstockcard finds tbInvStockCard.
        QTest::newRow("other case") << "tbinvstockcard"
                                    << "refnum" << true;
        QTest::newRow("no column") << "tbInvMaster"
                                   << "NoSuchColumn" << false;
        QTest::newRow("no table") << "tbNoSuchTable"
                                  << "ItemID" << false;
        // The whole text has to be treated as a table name. Pasted into the statement, its added
        // condition would always be true and the answer could turn into true.
        QTest::newRow("quote") << "tbInvMaster' OR '1'='1"
                               << "ItemID" << false;
    }
    void columnExistsAnswersFromTheSchema() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, exists);
        test::Fixture f;
        QCOMPARE(ColumnExists(table, column), exists);
        // An unknown table or column is an ordinary false and must not be handled as an error that
        // ends the program.
        QVERIFY(!programEndRequested());
    }

    // Inside a posting the failure is the posting's: it passes on, and the posting is undone.
    void aFailingClearUndoesThePostingItIsPartOf() {
        test::Fixture f;
        // The replacement deletes from a table that does not exist, so each clear fails for as
        // long as this object lives, including the call after the try block.
        ProcedureOverride broken({"Pharma_EraseCharge",
                                  {{"@a", ParamType::Text, 0}, {"@b", ParamType::Text, 0}, {"@c", ParamType::Text, 0}},
                                  [](Database& db, const ProcArgs&) {
                                      db.execute("DELETE FROM tbNoSuchBuffer");
                                      return Recordset();
                                  }});
        try {
            UnitOfWork work(f.db());
            // Written before the failing clear so that there is a row to undo.
            AppendCharge(sampleLine());
            ClearChargePrint("1001", "2026000101", "00001001");
            work.commit();
            QFAIL("the posting went on past the failed clear");
        } catch (const AppError& e) {
            // The error must say where it passed through, with the routine and its line, as well
            // as reach the caller.
            QVERIFY(e.description().contains("in prjTablora.mdlMain.ClearChargePrint at line 102"));
        }
        // Within the unit of work the clear throws, so it must not request the program's end too.
        QVERIFY(!programEndRequested());
        // The exception left the block before commit(), so the charge row appended there is gone
        // again.
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
        // On its own, the clear keeps its convention: the box, then the end.
        ClearChargePrint("1001", "2026000101", "00001001");
        QVERIFY(programEndRequested());
        QCOMPARE(Prompt::shown().first().title, QString("Application Error"));
        QVERIFY(Prompt::shown().first().text.contains("in prjTablora.mdlMain.ClearChargePrint at line 102"));
    }
};

TABLORA_TEST(PrintBuffers)
#include "tst_PrintBuffers.moc"
