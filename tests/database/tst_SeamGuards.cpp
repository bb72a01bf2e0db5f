#include "app/Messages.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/TestRegistry.h"

#include <QDialog>
#include <QTest>
#include <functional>

using namespace tablora;

namespace {
const QString kWhere = QStringLiteral("prjTablora.frmTest.cmdSave_Click");

using Show = std::function<void()>;
using Write = std::function<void(test::Fixture&)>;
using Work = std::function<void(Database&)>;

const QString kRead = QStringLiteral(
    "SELECT ISNULL(OnHand, 0) FROM tbInvent WHERE ItemID = CAST(? AS VARCHAR(255)) AND LocationID = '20'");
}  // namespace

// The three guards every test runs under: nothing is shown while a unit of
// work holds its locks, nothing is written outside one, and what a unit of
// work reads and then writes it holds first. Each offence here is
// made inside GuardsHeard, which records it instead of failing the test.
class SeamGuards : public QObject {
    Q_OBJECT
private slots:
    void somethingShownInsideAUnitOfWorkIsHeardWithWhere_data() {
        QTest::addColumn<Show>("show");
        QTest::addColumn<QString>("what");
        QTest::newRow("message") << Show([] { Prompt::message("Saved.", "Tablora"); }) << "message \"Saved.\"";
        QTest::newRow("question") << Show([] {
            Prompt::message("Save Entries?", "Tablora", Prompt::Icon::Question, Prompt::Buttons::YesNo);
        }) << "message \"Save Entries?\"";
        QTest::newRow("input") << Show([] { Prompt::input("Enter Remarks: ", "Remarks"); })
                               << "input \"Enter Remarks: \"";
        QTest::newRow("window") << Show([] {
            QDialog approval;
            approval.setObjectName("frmDeletePassword");
            Prompt::exec(&approval);
        }) << "dialog \"frmDeletePassword\"";
    }
    void somethingShownInsideAUnitOfWorkIsHeardWithWhere() {
        QFETCH(Show, show);
        QFETCH(QString, what);
        test::Fixture f;
        test::GuardsHeard heard;
        {
            ErrorScope scope(kWhere);
            scope.line(104);
            UnitOfWork work(f.db());
            show();
        }
        QCOMPARE(heard.prompts(), QStringList{what + " in " + kWhere + " at line 104"});
        QVERIFY(Prompt::shown().first().insideWork);
        show();
        QCOMPARE(heard.prompts().size(), 1);
        QVERIFY(!Prompt::shown().last().insideWork);
        QCOMPARE(heard.writes(), QStringList());
    }

    void aWriteOutsideAUnitOfWorkIsHeardWithWhere_data() {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("what");
        QTest::newRow("insert") << Write([](test::Fixture& f) {
            f.db().execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES (?, '20', 1)", {"I9"});
        }) << "INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES (?, '20', 1)";
        QTest::newRow("update after blanks, lower case")
            << Write([](test::Fixture& f) { f.db().execute("\n  update tbInvent SET OnHand = 2"); })
            << "update tbInvent SET OnHand = 2";
        QTest::newRow("delete") << Write([](test::Fixture& f) { f.db().execute("DELETE FROM tbInvent"); })
                                << "DELETE FROM tbInvent";
        QTest::newRow("a procedure that writes")
            << Write([](test::Fixture&) { SaveUserLog("Login User : DELA CRUZ, JUAN"); })
            << "sp_Inv_SaveUserLog: INSERT INTO";
    }
    void aWriteOutsideAUnitOfWorkIsHeardWithWhere() {
        QFETCH(Write, write);
        QFETCH(QString, what);
        test::Fixture f;
        test::GuardsHeard heard;
        {
            ErrorScope scope(kWhere);
            scope.line(102);
            write(f);
        }
        QCOMPARE(heard.writes().size(), 1);
        QVERIFY2(heard.writes().first().startsWith(what), qPrintable(heard.writes().first()));
        QVERIFY2(heard.writes().first().endsWith(" in " + kWhere + " at line 102"), qPrintable(heard.writes().first()));
        {
            // The same write inside a unit of work is not heard; it is rolled back.
            f.exec("DELETE FROM tbInvent");
            UnitOfWork work(f.db());
            write(f);
        }
        QCOMPARE(heard.writes().size(), 1);
        QCOMPARE(heard.prompts(), QStringList());
    }

    // Reads, a temporary table's rows and a test's own rows are not writes of the files.
    void readsTemporaryRowsAndSetUpAreNotHeard() {
        test::Fixture f;
        test::GuardsHeard heard;
        f.db().open("SELECT count(*) FROM tbInvent");
        {
            Database::EmbeddedOnly sqlite(f.db());
            f.db().execute("CREATE TEMP TABLE picked (ItemID TEXT)");
            f.db().execute("INSERT INTO temp.picked (ItemID) VALUES ('I1')");
        }
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('I1', '20', 5)");
        QCOMPARE(heard.writes(), QStringList());
    }

    // The deliberate offender: the on-hand read plainly, then the stock card's writer lowers it.
    void aReadTheUnitOfWorkThenWritesUnheldIsHeard_data() {
        QTest::addColumn<Work>("work");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("written");
        QTest::newRow("written by the statement") << Work([](Database& d) {
            d.scalar(kRead, {"I1"});
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        }) << kRead << "UPDATE tbInvent SET OnHand = OnHand - 1";
        QTest::newRow("named another way, written in a procedure's body") << Work([](Database& d) {
            d.open("SELECT i.OnHand FROM INVENTORY.dbo.tbInvent i WHERE i.ItemID = CAST(? AS VARCHAR(255))", {"I1"});
            d.callNamed("Drug_AddStockCard", {{"@strSummaryCode", "PH"},
                                              {"@strItemID", "I1"},
                                              {"@strLocationID", "20"},
                                              {"@fltQuantity", 1},
                                              {"@intPostOrReturn", 1}});
        }) << "SELECT i.OnHand FROM INVENTORY.dbo.tbInvent i"
                                                                          << "Drug_AddStockCard: ";
    }
    void aReadTheUnitOfWorkThenWritesUnheldIsHeard() {
        QFETCH(Work, work);
        QFETCH(QString, read);
        QFETCH(QString, written);
        test::Fixture f;
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('I1', '20', 5)");
        test::GuardsHeard heard;
        {
            ErrorScope scope(kWhere);
            scope.line(106);
            UnitOfWork unit(f.db());
            work(f.db());
        }
        QCOMPARE(heard.holds().size(), 1);
        const QString& what = heard.holds().first();
        QVERIFY2(what.startsWith("read without holding its rows: " + read), qPrintable(what));
        QVERIFY2(what.contains(" | then written: " + written), qPrintable(what));
        QVERIFY2(what.endsWith(" in " + kWhere + " at line 106"), qPrintable(what));
    }

    // Held first, or checked by the write's own count, or read outside the unit of work: nothing is heard.
    void heldGuardedOrEarlierReadsAreNotHeard_data() {
        QTest::addColumn<Work>("work");
        QTest::newRow("held") << Work([](Database& d) {
            UnitOfWork work(d);
            d.holdRows({"OnHand", "tbInvent", {"ItemID", "LocationID"}, {{"I1", "20"}}, {}});
            d.scalar(kRead, {"I1"});
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        });
        QTest::newRow("guarded write") << Work([](Database& d) {
            UnitOfWork work(d);
            d.scalar(kRead, {"I1"});
            d.executeGuarded(
                "UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100)) AND OnHand >= 1",
                {"I1"});
        });
        QTest::newRow("written first") << Work([](Database& d) {
            UnitOfWork work(d);
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
            d.scalar(kRead, {"I1"});
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        });
        QTest::newRow("read at the load") << Work([](Database& d) {
            d.scalar(kRead, {"I1"});
            UnitOfWork work(d);
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        });
        QTest::newRow("another table") << Work([](Database& d) {
            UnitOfWork work(d);
            d.scalar("SELECT ItemName FROM tbInvMaster WHERE ItemID = CAST(? AS VARCHAR(255))", {"I1"});
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        });
        QTest::newRow("an earlier unit of work's read") << Work([](Database& d) {
            {
                UnitOfWork work(d);
                d.scalar(kRead, {"I1"});
            }
            UnitOfWork work(d);
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        });
    }
    void heldGuardedOrEarlierReadsAreNotHeard() {
        QFETCH(Work, work);
        test::Fixture f;
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('I1', '20', 5)");
        test::GuardsHeard heard;
        work(f.db());
        QCOMPARE(heard.holds(), QStringList());
    }

    // The deliberate offender: one save holds the stock and then changes the item's master row, another
    // changes the master row and then holds the stock; on the server each can wait for the other.
    void twoUnitsOfWorkTakingTwoTablesInOppositeOrdersAreHeard_data() {
        QTest::addColumn<Work>("second");
        QTest::addColumn<QStringList>("heardOrders");
        const QString fault = QStringLiteral(
            "tables taken in opposite orders: inventory.tbinvmaster then inventory.tbinvent in "
            "prjTablora.frmB.cmdSave_Click at line 102; inventory.tbinvent then inventory.tbinvmaster in "
            "prjTablora.frmA.cmdSave_Click at line 101");
        QTest::newRow("the master row changed, then the stock held") << Work([](Database& d) {
            d.execute("UPDATE tbInvMaster SET ItemName = 'B' WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
            d.holdRows({"OnHand", "tbInvent", {"ItemID", "LocationID"}, {{"I1", "20"}}, {}});
        }) << QStringList{fault};
        QTest::newRow("the master row changed, then the stock changed") << Work([](Database& d) {
            d.execute("UPDATE tbInvMaster SET ItemName = 'B' WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        }) << QStringList{fault};
        QTest::newRow("in the same order") << Work([](Database& d) {
            d.execute("UPDATE tbInvent SET OnHand = OnHand - 1 WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
            d.execute("UPDATE tbInvMaster SET ItemName = 'B' WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
        }) << QStringList();
        // A new row is no other save's to wait for.
        QTest::newRow("a master row inserted, then the stock held") << Work([](Database& d) {
            d.execute("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES ('I2', 'C')");
            d.holdRows({"OnHand", "tbInvent", {"ItemID", "LocationID"}, {{"I1", "20"}}, {}});
        }) << QStringList();
    }
    void twoUnitsOfWorkTakingTwoTablesInOppositeOrdersAreHeard() {
        QFETCH(Work, second);
        QFETCH(QStringList, heardOrders);
        test::Fixture f;
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('I1', '20', 5)");
        f.exec("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES ('I1', 'A')");
        test::GuardsHeard heard;
        {
            ErrorScope scope(QStringLiteral("prjTablora.frmA.cmdSave_Click"));
            scope.line(101);
            UnitOfWork work(f.db());
            f.db().holdRows({"OnHand", "tbInvent", {"ItemID", "LocationID"}, {{"I1", "20"}}, {}});
            f.db().execute("UPDATE tbInvMaster SET ItemName = 'A' WHERE ItemID = CAST(? AS VARCHAR(100))", {"I1"});
            work.commit();
        }
        {
            ErrorScope scope(QStringLiteral("prjTablora.frmB.cmdSave_Click"));
            scope.line(102);
            UnitOfWork work(f.db());
            second(f.db());
            work.commit();
        }
        QCOMPARE(heard.lockOrders(), heardOrders);
    }
};

TABLORA_TEST(SeamGuards)
#include "tst_SeamGuards.moc"
