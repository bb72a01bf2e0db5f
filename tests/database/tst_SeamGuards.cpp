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
}  // namespace

// The two guards every test runs under: nothing is shown while a unit of work
// holds its locks, and nothing is written outside one. Each offence here is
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
};

TABLORA_TEST(SeamGuards)
#include "tst_SeamGuards.moc"
