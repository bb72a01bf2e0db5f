/*
 * Checks how the database layer carries the server's SQL onto the embedded SQLite files: the
 * statement text, the functions, the bound values, the transactions, the lock waits and the
 * opening of a folder. The tests that need rows work on a fixture's database or on a temporary
 * folder, where a second connection or a raw SQLite handle plays the other workstation. Scoped
 * marks such as SettingUp and EmbeddedOnly cover the statements run while they live, so the blocks
 * around them matter. The failure count of UnitOfWork and the statement watcher are shared by all
 * connections, so the count is compared with a value read beforehand and the watcher is taken off
 * at the end of its test.
 */
#include "app/SaveFailure.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/Schema.h"
#include "database/procedures/Procedures.h"
#include "platform/AppError.h"
#include "platform/VbDate.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/RawFile.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <chrono>
#include <functional>
#include <thread>

using namespace tablora;

// Qt Test runs the private slots in turn. A slot whose name ends in _data fills a table, and the
// slot of the same name without the ending runs once for every row of it. No test relies on rows
// that another one wrote.
class DatabaseSeam : public QObject {
    Q_OBJECT
private slots:
    // Pairs of a statement and its exact translation. Nothing here is run, so the comparison is of
    // text alone, and a change of case or spacing in the translation fails a row even if SQLite
    // would accept it.
    void serverStatementsRunOnTheEmbeddedDialect_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("embedded");
        // The server lets the schema between database and table be left out, which leaves two
        // dots. SQLite knows only one prefix, the name of the attached file, so one dot has to go.
        QTest::newRow("two dots") << "select * from PATIENT_DATA..tbPatient"
                                  << "select * from PATIENT_DATA.tbPatient";
        QTest::newRow("dbo") << "select * from Build_file.dbo.tbCoCompany"
                             << "select * from Build_file.tbCoCompany";
        // INVENTORY is the file the embedded connection has as its main database, so its prefix
        // becomes main instead of its own name.
        QTest::newRow("inventory") << "select * from INVENTORY..tbInvent"
                                   << "select * from main.tbInvent";
        // The count moves from the front to the end of the statement. It has to come after ORDER
        // BY, which still decides which row is the one kept.
        QTest::newRow("top") << "SELECT TOP 1 a FROM t ORDER BY a"
                             << "SELECT a FROM t ORDER BY a LIMIT 1";
        QTest::newRow("delete") << "Delete tbPharmaChargePrint Where x = ?"
                                << "Delete FROM tbPharmaChargePrint Where x = ?";
        // The server takes the date part as a bare word. SQLite would read that word as a column
        // name, so it is quoted to reach the function as text.
        QTest::newRow("dateadd") << "select dateadd(day, - 30, getdate())"
                                 << "select dateadd('day', - 30, getdate())";
        QTest::newRow("datediff") << "select DATEDIFF(dd, a, b)"
                                  << "select DATEDIFF('dd', a, b)";
        QTest::newRow("substring") << "select SUBSTRING(a, 2, 3)"
                                   << "select substr(a, 2, 3)";
        // LEFT and RIGHT are also join words in SQLite. They are quoted only where an opening
        // parenthesis follows, with or without a space before it, so the LEFT JOIN in the same
        // statement must come through untouched.
        QTest::newRow("right and left") << "select RIGHT(a, 1), left (b, 2) FROM t LEFT JOIN u ON 1 = 1"
                                        << "select \"RIGHT\"(a, 1), \"left\"(b, 2) FROM t LEFT JOIN u ON 1 = 1";
        // Dates are stored as text in the form 2026-03-07 14:05:09, so the day is simply the first
        // ten characters.
        QTest::newRow("day of a date") << "select CONVERT(VARCHAR(10), s.TransDate, 120)"
                                       << "select substr(s.TransDate, 1, 10)";
        QTest::newRow("iso day") << "select CONVERT(VARCHAR(10), a, 23)"
                                 << "select substr(a, 1, 10)";
        // The time starts at character 12 of the stored text, after ten characters of date and one
        // space, and is eight characters long.
        QTest::newRow("time of day") << "select CONVERT(VARCHAR(8), l.LogDate, 108)"
                                     << "select substr(l.LogDate, 12, 8)";
        // The value converted has commas and parentheses of its own. CONVERT must be split at its
        // own commas only, and the DATEADD inside it must still have its date part quoted.
        QTest::newRow("convert of a call") << "select CONVERT(VARCHAR(10), DATEADD(day, 60, GETDATE()), 120)"
                                           << "select substr(DATEADD('day', 60, GETDATE()), 1, 10)";
        // Style 101 puts the month first, an order the stored text does not have, so it needs
        // strftime where style 120 needs only substr. Having two in one statement shows that the
        // first match stops at its own closing parenthesis.
        QTest::newRow("two converts") << "select CONVERT(VARCHAR(10), a, 101), CONVERT(VARCHAR(10), b, 120)"
                                      << "select strftime('%m/%d/%Y', a), substr(b, 1, 10)";
    }
    void serverStatementsRunOnTheEmbeddedDialect() {
        QFETCH(QString, server);
        QFETCH(QString, embedded);
        QCOMPARE(toSqlite(server), embedded);
    }

    // The server's functions give on the embedded files what they give on the server.
    void serverFunctionsGiveTheServersResults_data() {
        // The expected result is a QVariant, so that a row can ask for NULL and not merely for an
        // empty text.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("concat skips nulls") << "CONCAT('a', NULL, ', ', 'b')" << QVariant("a, b");
        QTest::newRow("concat of numbers") << "CONCAT(1, '-', 2)" << QVariant("1-2");
        // CONCAT takes a NULL as an empty text, so nothing but NULLs gives an empty text and not
        // NULL.
        QTest::newRow("concat of nulls") << "CONCAT(NULL, NULL)" << QVariant("");
        // The literals are broken off before the letter A on purpose: a hex escape takes in as
        // many hex digits as follow it, and A is one, so written in one piece the escape would
        // swallow the letter.
        QTest::newRow("concat of accented names") << QString::fromUtf8(
                                                         "CONCAT('PE\xc3\x91"
                                                         "A', ', ', 'JOS\xc3\x89')")
                                                  << QVariant(QString::fromUtf8("PE\xc3\x91"
                                                                                "A, JOS\xc3\x89"));
        QTest::newRow("substring") << "SUBSTRING('abcdef', 2, 3)" << QVariant("bcd");
        QTest::newRow("right") << "RIGHT('A123', 1)" << QVariant("3");
        // Unlike CONCAT, RIGHT passes a NULL on.
        QTest::newRow("right of null") << "RIGHT(NULL, 1)" << QVariant();
        QTest::newRow("left") << "LEFT('A123', 2)" << QVariant("A1");
        // LEN leaves trailing spaces out of the count: the text has four characters and the result
        // is 2. SQLite's own length() would give 4.
        QTest::newRow("len") << "LEN('ab  ')" << QVariant(2);
        QTest::newRow("trims") << "LTRIM(RTRIM('  x y  '))" << QVariant("x y");
        QTest::newRow("day") << "CONVERT(VARCHAR(10), '2026-03-07 14:05:09', 120)" << QVariant("2026-03-07");
        QTest::newRow("time") << "CONVERT(VARCHAR(8), '2026-03-07 14:05:09', 108)" << QVariant("14:05:09");
        QTest::newRow("us date") << "CONVERT(VARCHAR(10), '2026-03-07 14:05:09', 101)" << QVariant("03/07/2026");
        // Sixty days on from 7 March: 24 days to the end of March, 30 of April and 6 of May.
        QTest::newRow("day of a date moved")
            << "CONVERT(VARCHAR(10), DATEADD(day, 60, '2026-03-07 14:05:09'), 120)" << QVariant("2026-05-06");
        // DATEDIFF counts the midnights passed, not spans of 24 hours. The two times are 5 days
        // and 2 hours apart, yet the result is 6.
        QTest::newRow("days between") << "DATEDIFF(day, '2026-03-01 23:00:00', '2026-03-07 01:00:00')" << QVariant(6);
        QTest::newRow("ends with a digit")
            << "CASE WHEN RIGHT('OPD12', 1) BETWEEN '0' AND '9' THEN 1 ELSE 0 END" << QVariant(1);
        QTest::newRow("ends with a letter")
            << "CASE WHEN RIGHT('OPD12B', 1) BETWEEN '0' AND '9' THEN 1 ELSE 0 END" << QVariant(0);
    }
    void serverFunctionsGiveTheServersResults() {
        QFETCH(QString, expression);
        QFETCH(QVariant, result);
        test::Fixture f;
        // The expression goes through the database as a whole statement, so the translation and
        // the functions behind it are tested together.
        const QVariant value = f.db().scalar(QStringLiteral("SELECT ") + expression);
        // NULL is compared first, because a NULL and an empty text both turn into an empty
        // QString. Comparing the rest as text lets a number match whichever numeric type the
        // driver gives back.
        QCOMPARE(value.isNull(), result.isNull());
        if (!result.isNull()) QCOMPARE(value.toString(), result.toString());
    }

    // GETDATE() reads the set clock, or the machine's local time to the second.
    void getDateGivesTheClockAsStoredText() {
        test::Fixture f;
        f.db().setClock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
        QCOMPARE(f.db().scalar("SELECT GETDATE()").toString(), QString("2026-03-07 14:05:09"));
        // An empty function takes the set clock away again, and GETDATE() goes back to the
        // machine's time.
        f.db().setClock({});
        const QString first = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        const QString now = f.db().scalar("SELECT GETDATE()").toString();
        const QString last = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        // The second may turn between the reads, so the value is held between one taken before and
        // one taken after. Comparing texts is enough, since the format has a fixed width and puts
        // the largest unit first.
        QVERIFY2(first <= now && now <= last, qPrintable(first + " " + now + " " + last));
        // The wait is longer than the one second the text can show. The same statement must then
        // give a later text, which it would not if its first result were kept.
        QThread::msleep(1100);
        QVERIFY(f.db().scalar("SELECT GETDATE()").toString() > now);
    }

    // A date is bound as a value: the embedded files keep it in their stored
    // text, so it compares with GETDATE()'s; a day as its date; none as null.
    void datesAreBoundAsValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("time") << QVariant(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)))
                              << QVariant("2026-03-07 14:05:09");
        QTest::newRow("day") << QVariant(QDate(2026, 3, 7)) << QVariant("2026-03-07");
        // A date and time that was never set must arrive as NULL. Stored as an empty text it would
        // pass the toString() comparison, which is why the test compares isNull() as well.
        QTest::newRow("no time") << QVariant(QDateTime()) << QVariant();
        QTest::newRow("no day") << dateOrNull(QDate()) << QVariant();
    }
    void datesAreBoundAsValues() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        test::Fixture f;
        {
            // Marks the insert as the test's own row, which may be written outside a unit of work.
            // The mark ends with the block, before the value is read back.
            const Database::SettingUp testRows(f.db());
            f.db().execute("INSERT INTO tbPharmaCashNumberGroup (CashSlip, ReportDate) VALUES ('PH1', ?)", {value});
        }
        const QVariant read = f.scalar("SELECT ReportDate FROM tbPharmaCashNumberGroup");
        QCOMPARE(read.isNull(), stored.isNull());
        QCOMPARE(read.toString(), stored.toString());
    }

    // A day the server's DATETIME cannot hold is refused as the program's own error before it is sent, by a
    // statement or a procedure call: never the server's conversion error, never another day.
    void aDayTheServerCannotHoldIsNotSent_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("told");  // empty: sent
        QTest::newRow("the day before the server's first")
            << QVariant(QDate(1752, 12, 31))
            << "The date 12/31/1752 is outside the dates the server keeps (01/01/1753 to 12/31/9999); it was not "
               "sent.";
        // This day is valid on the calendar but still comes before 1753. The row also shows that
        // the check looks at the day within a date and time, not only at plain dates.
        QTest::newRow("a time on the calendar's first day")
            << QVariant(QDateTime(QDate(1752, 9, 14), QTime(8, 0)))
            << "The date 09/14/1752 is outside the dates the server keeps (01/01/1753 to 12/31/9999); it was not "
               "sent.";
        QTest::newRow("beyond the server's last day")
            << QVariant(QDate(10000, 1, 1))
            << "The date 01/01/10000 is outside the dates the server keeps (01/01/1753 to 12/31/9999); it was not "
               "sent.";
        // Both ends of the range belong to it: 01/01/1753 at midnight and 12/31/9999 are sent.
        QTest::newRow("the server's first day") << QVariant(QDateTime(QDate(1753, 1, 1), QTime(0, 0))) << "";
        QTest::newRow("the server's last day") << QVariant(QDate(9999, 12, 31)) << "";
    }
    void aDayTheServerCannotHoldIsNotSent() {
        QFETCH(QVariant, value);
        QFETCH(QString, told);
        test::Fixture f;
        // What the statement was refused with, and how many statements reached the server.
        struct Outcome {
            QString told;
            qsizetype sent = 0;
        };
        // Runs one statement and reports both its refusal and what was sent. The counter is made
        // anew for each run, so the direct statement and the procedure call do not add to each
        // other's figure.
        const auto send = [](const std::function<void()>& statement) {
            const test::SentToServer sent;
            Outcome outcome;
            try {
                statement();
            } catch (const AppError& e) {
                outcome.told = e.description();
            }
            // Read after the catch and while the counter still lives, so that a refused statement
            // is counted the same way as an accepted one.
            outcome.sent = sent.statements().size();
            return outcome;
        };
        const Outcome statement = send([&] { f.db().open("SELECT ? AS Day", {value}); });
        const Outcome call = send([&] { f.db().call("Pharma_CheckVantelRequest", {"PH", value}); });
        for (const Outcome& o : {statement, call}) {
            QCOMPARE(o.told, told);
            // One condition serves both kinds of row: where no message is expected something must
            // have been sent, and where one is expected nothing may have been.
            QCOMPARE(o.sent > 0, told.isEmpty());
        }
    }

    // A database in memory starts with every table of every file and no row of an earlier one: what
    // one writes stays its own, however many were made before it.
    void eachDatabaseInMemoryStartsWithTheTablesAlone() {
        // Lists what each file's sqlite_master holds, with the name of the file in front, so that
        // tables of the same name in two files stay apart. The first of the database names is
        // reached as main, the others under their own name.
        const auto tablesOf = [](Database& db) {
            QStringList tables;
            for (const QString& name : databaseNames()) {
                const QString schema = name == databaseNames().first() ? "main" : name;
                Recordset rs = db.open(QString("SELECT name FROM %1.sqlite_master ORDER BY name").arg(schema));
                for (; !rs.eof(); rs.MoveNext()) tables << name + "." + rs.text("name");
            }
            return tables;
        };
        // Puts one row into an attached file and one into the main file, so that both kinds are
        // checked for rows carried over.
        const auto write = [](Database& db, const QString& hospNum) {
            const Database::SettingUp rows(db);
            db.execute("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES (?, 'CRUZ')", {hospNum});
            db.execute("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES (?, '20', 1)", {hospNum});
        };
        // Gives both counts in one number, tbMaster as the tens and tbInvent as the units: one
        // call of write gives 11 and two give 22. This reads clearly only while tbInvent has fewer
        // than ten rows.
        const auto rows = [](Database& db) {
            return db
                .scalar(
                    "SELECT (SELECT count(*) FROM PATIENT_DATA..tbMaster) * 10 + "
                    "(SELECT count(*) FROM tbInvent)")
                .toInt();
        };
        auto first = Database::openEmbedded({}, false);
        // sqlite_master exists only in SQLite. While this object lives, the statements on its
        // connection are declared as meant for the embedded files alone.
        const Database::EmbeddedOnly firstOnly(*first);
        write(*first, "H1");
        {
            auto second = Database::openEmbedded({}, false);
            const Database::EmbeddedOnly secondOnly(*second);
            // More entries than there are files means that the list really holds tables. Without
            // this check two empty lists would pass as equal on the next line.
            QVERIFY(tablesOf(*first).size() > databaseNames().size());
            QCOMPARE(tablesOf(*second), tablesOf(*first));
            QVERIFY(schemaIsCurrent(*second));
            QCOMPARE(rows(*second), 0);
            write(*second, "H2");
            write(*second, "H3");
            // The second database has taken two more rows in each table by now, and the first must
            // still show only its own.
            QCOMPARE(rows(*first), 11);
            QCOMPARE(rows(*second), 22);
        }
        // Asked again once the second database is closed: its end must not take anything from the
        // first.
        QCOMPARE(rows(*first), 11);
    }

    // The apostrophe in the name would end a text literal if the value were pasted into the
    // statement. Writing it and finding it again shows that it is bound in both directions.
    void schemaCreatesEveryDatabaseAndBindsQuotes() {
        test::Fixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES (?, ?)", {"H1", "O'BRIEN"});
        Recordset rs = f.db().open(
            "SELECT LastName FROM PATIENT_DATA..tbMaster WHERE LastName = CAST(? AS VARCHAR(255))", {"O'BRIEN"});
        QCOMPARE(rs.RecordCount(), 1);
        // The column was selected as LastName and is asked for in small letters: a recordset finds
        // its columns whatever the case.
        QCOMPARE(rs.text("lastname"), QString("O'BRIEN"));
        QCOMPARE(f.scalar("SELECT isnull(NULL, 'x')").toString(), QString("x"));
        QCOMPARE(f.scalar("SELECT Host_ID()").toString(), QString("WS-TEST"));
    }

    // A read keeps one copy of a text repeated down a column, and a NULL apart from an empty text.
    void aReadKeepsEachValueOfAColumnAsStored() {
        test::Fixture f;
        // Repeats stand side by side and apart, and empty texts stand next to NULLs, so a shared
        // copy given to the wrong row would show.
        const QVariantList stored{"", QVariant(), "SMITH", "SMITH", QVariant(), ""};
        // The keys run from H0 to H5, so their text order is the order of the list. With more than
        // ten values H10 would sort before H2 and the rows would no longer line up.
        for (int i = 0; i < stored.size(); ++i)
            f.exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES (?, ?)",
                   {QString("H%1").arg(i), stored[i]});
        const Recordset rs = f.db().open("SELECT LastName FROM PATIENT_DATA..tbMaster ORDER BY HospNum");
        QCOMPARE(rs.RecordCount(), int(stored.size()));
        for (int i = 0; i < stored.size(); ++i) {
            const QVariant read = rs.rows().at(i).at(0);
            QCOMPARE(read.isNull(), stored[i].isNull());
            QCOMPARE(read.toString(), stored[i].toString());
        }
    }

    // The text of the database's own error has to reach the AppError, here shown by the name of
    // the table that does not exist.
    void databaseErrorsCarryTheServerMessage() {
        test::Fixture f;
        try {
            f.db().open("SELECT * FROM tbNoSuchTable");
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY(e.description().contains("tbNoSuchTable"));
        }
    }

    // The same statement text is run throughout, so that a prepared statement kept from an earlier
    // run is taken up again. It must take new values, fail once its table is dropped, and work
    // again when a table of that name is back.
    void aStatementUsedAgainTakesItsNewValuesAndOutlivesItsTable() {
        test::Fixture f;
        const QString insert = "INSERT INTO tbInvUserLog (UserID, LogText) VALUES (?, ?)";
        f.exec(insert, {"a", "first"});
        f.exec(insert, {"b", "second"});
        QCOMPARE(f.scalar("SELECT group_concat(UserID || LogText, ',') FROM tbInvUserLog").toString(),
                 QString("afirst,bsecond"));
        f.exec("DROP TABLE tbInvUserLog");
        QVERIFY_THROWS_EXCEPTION(AppError, f.exec(insert, {"c", "third"}));
        f.exec("CREATE TABLE tbInvUserLog (UserID TEXT, LogText TEXT)");
        f.exec(insert, {"d", "fourth"});
        QCOMPARE(f.scalar("SELECT UserID || LogText FROM tbInvUserLog").toString(), QString("dfourth"));
    }

    // A kept statement takes no value from its last run: one given too few values is refused.
    void aStatementUsedAgainWithTooFewValuesIsRefused() {
        test::Fixture f;
        const QString insert = "INSERT INTO tbInvUserLog (UserID, LogText) VALUES (?, ?)";
        f.exec(insert, {"a", "first"});
        // SQLite keeps the old bindings when a statement is reset. With one value for two places,
        // the row would otherwise be saved as b with the text first left over from the run before.
        QVERIFY_THROWS_EXCEPTION(AppError, f.exec(insert, {"b"}));
        QCOMPARE(f.scalar("SELECT group_concat(UserID || LogText, ',') FROM tbInvUserLog").toString(),
                 QString("afirst"));
    }

    // The inner commit only closes its own level; the outer scope decides. Left without a commit,
    // the outer scope takes row b away together with row a.
    void unitOfWorkRollsBackUnlessCommitted() {
        test::Fixture f;
        {
            UnitOfWork outer(f.db());
            f.exec("INSERT INTO tbInvUserLog (UserID) VALUES ('a')");
            {
                UnitOfWork inner(f.db());
                f.exec("INSERT INTO tbInvUserLog (UserID) VALUES ('b')");
                inner.commit();
            }
        }
        QCOMPARE(f.count("tbInvUserLog"), 0);
        {
            UnitOfWork outer(f.db());
            f.exec("INSERT INTO tbInvUserLog (UserID) VALUES ('a')");
            outer.commit();
        }
        QCOMPARE(f.count("tbInvUserLog"), 1);
    }

    // An inner scope that ends without a commit stands for work that did not complete, so the
    // outer commit must throw instead of saving the part that was done.
    void anInnerScopeLeftUncommittedDoomsTheWhole() {
        test::Fixture f;
        UnitOfWork outer(f.db());
        f.exec("INSERT INTO tbInvUserLog (UserID) VALUES ('a')");
        { UnitOfWork inner(f.db()); }
        QVERIFY_THROWS_EXCEPTION(AppError, outer.commit());
        // The outer scope is still alive here, so it is the refused commit, not the end of the
        // scope, that has rolled the row back.
        QCOMPARE(f.count("tbInvUserLog"), 0);
    }

    // A reader on another workstation holds the files past the wait: COMMIT
    // cannot finish, and the unit of work rolls back behind it.
    void aCommitThatCannotFinishLeavesNoTransactionOpen() {
        const QString folder = test::tempFolder();
        auto db = Database::openEmbedded(folder, false);
        auto reader = Database::openEmbedded(folder, false);
        // The wait is cut to 50 ms, since the lock stays held for as long as this test wants and a
        // full wait would only cost time.
        db->setBusyTimeout(50);
        {
            Database::EmbeddedOnly readLock(*reader);
            reader->execute("BEGIN");
        }
        // A plain BEGIN takes no lock in SQLite. The first read takes the shared one, and the open
        // transaction keeps it, so without this line the commit below would go through.
        reader->scalar("SELECT count(*) FROM tbInvUserLog");
        // The count runs on for the whole process, so the tests look at the difference and not at
        // the value itself.
        const int failed = UnitOfWork::failedCount();
        try {
            UnitOfWork work(*db);
            // The insert itself succeeds beside a reader. Only COMMIT needs the file to itself, so
            // that is where the lock is met.
            db->execute("INSERT INTO tbInvUserLog (UserID) VALUES ('a')");
            work.commit();
            QFAIL("committed past another workstation's read");
        } catch (const AppError&) {
        }
        QCOMPARE(db->transactionDepth(), 0);
        QCOMPARE(UnitOfWork::failedCount(), failed + 1);
        QVERIFY(UnitOfWork::lastFailed().busy);
        // Ends the reader's transaction and lets go of the shared lock, so that the next unit of
        // work can commit.
        reader->execute("COMMIT");
        {
            UnitOfWork work(*db);
            db->execute("INSERT INTO tbInvUserLog (UserID) VALUES ('b')");
            work.commit();
        }
        Database::EmbeddedOnly testSql(*reader);
        // Row b alone is there: the row of the failed commit did not slip in with the later one.
        QCOMPARE(reader->scalar("SELECT group_concat(UserID) FROM tbInvUserLog").toString(), QString("b"));
    }

    // A look-up (a poll's) waits for another's lock only briefly and is asked
    // again at its next turn; a save waits as long as set.
    void onlySavesWaitLongForLocks() {
        auto db = Database::openEmbedded(test::tempFolder(), false);
        // Asks SQLite itself which wait is set, so the check is of what the connection would
        // really do.
        const auto waitInForce = [&db] {
            Database::EmbeddedOnly pragma(*db);
            return db->scalar("PRAGMA busy_timeout").toInt();
        };
        QCOMPARE(waitInForce(), Database::kLookUpLockWait);
        {
            UnitOfWork work(*db);
            QCOMPARE(waitInForce(), 15000);
        }
        // The long wait must end with the unit of work, or the next look-up would hold up its
        // caller for as long as a save.
        QCOMPARE(waitInForce(), Database::kLookUpLockWait);
        {
            const Database::SettingUp write(*db);
            db->execute("DELETE FROM tbInvUserLog");
        }
        QCOMPARE(db->lockWait(), 15000);
        db->setBusyTimeout(500);
        // The 500 ms set here is shorter than the look-up's usual wait, and then it holds for
        // look-ups and saves alike.
        QCOMPARE(waitInForce(), 500);
        UnitOfWork work(*db);
        QCOMPARE(waitInForce(), 500);
    }

    // The embedded files count the waits a server connection is sent: its first, and a write outside a
    // unit of work's there and back (the guard's fault, still counted); none for the tests' own rows.
    void theWaitsAServerIsSentAreCounted() {
        auto db = Database::openEmbedded(test::tempFolder(), false);
        // Set outright, because this number appears in the LOCK_TIMEOUT texts compared at the end.
        db->setBusyTimeout(15000);
        QStringList sent;
        Database::watchStatements([&sent](const QString& sql, const QVariantList&) { sent << sql; });
        // The watcher writes into a local list. The guard is made after that list and so runs
        // before the list is destroyed, also when a failed comparison leaves the test early.
        const auto unwatch = qScopeGuard([] { Database::watchStatements({}); });
        // Opening the folder has already run statements, so the counting starts from here.
        const qint64 start = db->statementCount();
        db->open("SELECT 1");
        // Two: the first SET LOCK_TIMEOUT of the connection, and the read.
        QCOMPARE(db->statementCount() - start, 2);
        {
            const Database::SettingUp testRows(*db);
            db->execute("DELETE FROM tbInvUserLog");
        }
        db->open("SELECT 1");
        // Two more: the delete and the read. The test's own write does not change the wait, so no
        // SET is counted with it.
        QCOMPARE(db->statementCount() - start, 4);
        {
            // Takes up the guard's report of a write made outside a unit of work. The write is
            // deliberate here, and exactly one report is expected.
            const test::GuardsHeard heard;
            db->execute("DELETE FROM tbInvUserLog");
            QCOMPARE(heard.writes().size(), 1);
        }
        db->open("SELECT 1");
        // Four more: the wait raised to 15000, the delete, the wait lowered to 2000 and the read.
        QCOMPARE(db->statementCount() - start, 8);
        QCOMPARE(sent.filter("SET LOCK_TIMEOUT"),
                 (QStringList{"SET LOCK_TIMEOUT 2000", "SET LOCK_TIMEOUT 15000", "SET LOCK_TIMEOUT 2000"}));
    }

    // Another workstation's save holds the write lock past the wait: the unit
    // of work never starts and leaves nothing open.
    void aUnitOfWorkThatCannotStartLeavesNothingOpen() {
        const QString folder = test::tempFolder();
        auto db = Database::openEmbedded(folder, false);
        auto other = Database::openEmbedded(folder, false);
        db->setBusyTimeout(50);
        Database::EmbeddedOnly writeLock(*other);
        // IMMEDIATE takes the write lock at once, without a write having to follow. Readers could
        // go on, but no other connection can start to write.
        other->execute("BEGIN IMMEDIATE");
        const int failed = UnitOfWork::failedCount();
        // The macro wants an expression, so the declaration is wrapped in a lambda that is called
        // on the spot.
        QVERIFY_THROWS_EXCEPTION(AppError, [&] { UnitOfWork work(*db); }());
        // An object whose constructor throws gets no destructor call, so the constructor itself
        // has to leave the depth at zero.
        QCOMPARE(db->transactionDepth(), 0);
        QCOMPARE(UnitOfWork::failedCount(), failed + 1);
        QVERIFY(UnitOfWork::lastFailed().busy);
        QCOMPARE(UnitOfWork::lastFailed().cause, QString("database is locked"));
        other->execute("ROLLBACK");
        UnitOfWork work(*db);
        QCOMPARE(db->transactionDepth(), 1);
        work.commit();
    }

    // Another workstation commits while this one starts, longer than a look-up
    // would wait: the start waits for it as a save would and opens.
    void theStartWaitsForAnotherWorkstationsCommit() {
        const QString folder = test::tempFolder();
        // Opened and closed at once, so that the files are already made when the lock is taken and
        // the later open meets nothing but the lock.
        Database::openEmbedded(folder, false);
        test::RawFile other(folder, "INVENTORY");
        // An exclusive lock keeps out readers too, so even the first look into the file has to
        // wait.
        other.run("BEGIN EXCLUSIVE");
        std::thread commitLater([&other] {
            // One second more than a look-up waits, so an open that used the short wait would have
            // failed by then, and well within the wait for saves.
            std::this_thread::sleep_for(std::chrono::milliseconds(Database::kLookUpLockWait + 1000));
            sqlite3_exec(other.handle, "COMMIT", nullptr, nullptr, nullptr);
        });
        // Destroying a thread that was not joined ends the program. The guard joins it also when
        // the open throws, and the raw file, declared earlier, outlives the thread that uses it.
        const auto join = qScopeGuard([&commitLater] { commitLater.join(); });
        const auto db = Database::openEmbedded(folder, false);
        QCOMPARE(db->scalar("SELECT count(*) FROM tbInvUserLog").toInt(), 0);
    }

    // Only a wait for another workstation's lock is worth asking again; a
    // server error whose low byte is SQLite's busy or locked is not one.
    void lockWaitsByErrorNumber_data() {
        // The dialect travels as an int and is cast back in the test, which spares the enum a
        // registration with Qt's meta types.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lockWait");
        const int server = int(SqlDialect::SqlServer), sqlite = int(SqlDialect::Sqlite);
        QTest::newRow("server: lock request time-out") << server << "1222"
                                                       << "Lock request time out period exceeded." << true;
        QTest::newRow("server: deadlock victim") << server << "1205"
                                                 << "was deadlocked on lock resources" << true;
        // Several error numbers may come in one text, parted by semicolons; a single lock wait
        // among them is enough.
        QTest::newRow("server: time-out among other records") << server << "0;1222"
                                                              << "" << true;
        // 262 is 256 + 6, and 6 is SQLite's code for locked. Looking at the low byte alone would
        // take this refusal for a lock wait, so the server's numbers must be compared whole.
        QTest::newRow("server: permission denied (262)") << server << "262"
                                                         << "CREATE TABLE permission denied" << false;
        QTest::newRow("server: SELECT permission denied (229)") << server << "229"
                                                                << "permission was denied" << false;
        // 517 is 2 * 256 + 5, with SQLite's busy in the low byte; 518 below ends in 6, its locked,
        // in the same way.
        QTest::newRow("server: date out of range (517)") << server << "517"
                                                         << "Adding a value to a 'datetime'" << false;
        QTest::newRow("server: conversion out of range (518)") << server << "518"
                                                               << "Cannot convert" << false;
        QTest::newRow("server: 261, SQLite's busy in its low byte") << server << "261"
                                                                    << "" << false;
        // Without a number the server's words do not count, while the same words from the embedded
        // files do, as a later row shows.
        QTest::newRow("server: words alone") << server << ""
                                             << "database is locked" << false;
        QTest::newRow("embedded: busy") << sqlite << "5"
                                        << "database is locked" << true;
        // SQLite's extended codes keep the basic code in the low byte: 261 is 256 + 5, still busy.
        // The same number from the server is not a lock wait.
        QTest::newRow("embedded: busy recovery (261)") << sqlite << "261"
                                                       << "" << true;
        QTest::newRow("embedded: locked shared cache (262)") << sqlite << "262"
                                                             << "" << true;
        QTest::newRow("embedded: words alone") << sqlite << ""
                                               << "database is locked" << true;
        QTest::newRow("embedded: constraint (19)") << sqlite << "19"
                                                   << "UNIQUE constraint failed" << false;
        QTest::newRow("embedded: read-only (8)") << sqlite << "8"
                                                 << "attempt to write a readonly database" << false;
    }
    void lockWaitsByErrorNumber() {
        QFETCH(int, dialect);
        QFETCH(QString, codes);
        QFETCH(QString, text);
        QFETCH(bool, lockWait);
        QCOMPARE(isLockWait(SqlDialect(dialect), codes, text), lockWait);
        // A failed save is told in the error's own words; only a lock wait asks for Save again.
        const QString told = failedSaveText(RolledBackWork{QString(), lockWait}, text);
        // The two forms of the message exclude each other: a lock wait asks for Save again, and
        // every other row begins with the failure.
        QCOMPARE(told.contains("press Save again"), lockWait);
        QCOMPARE(told.startsWith("The save failed: "), !lockWait);
    }

    // Rows held by one read, keys sorted and each once, whatever order they come in; on the
    // embedded files the hint is dropped and the read gives the rows.
    void heldRowsAreReadInKeyOrder() {
        test::Fixture f;
        f.exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('B2', '20', 4), ('A1', '21', 3), "
            "('A1', '20', 2)");
        Recordset rows;
        QVariantList values;
        QString sql;
        // The observer is handed the statement in the server's form, hints included, so the text
        // meant for the server can be checked although the embedded files do the work.
        f.db().setStatementObserver([&](const QString& s, const QVariantList& v) {
            sql = s;
            values = v;
        });
        {
            // The rows are to stay locked until the transaction ends, so they are read inside the
            // unit of work that would go on to change them.
            UnitOfWork work(f.db());
            // Four keys go in, unsorted and with B2 at location 20 given twice. Three come out, by
            // item and then by location. With one fixed order, two workstations holding the same
            // rows wait for each other instead of deadlocking.
            rows = f.db().holdRows({"ItemID, LocationID, OnHand",
                                    "tbInvent",
                                    {"ItemID", "LocationID"},
                                    {{"B2", "20"}, {"A1", "21"}, {"A1", "20"}, {"B2", "20"}},
                                    "OnHand > 0"});
        }
        // The observer writes into locals that are destroyed before the fixture, so it is taken
        // off while they still exist.
        f.db().setStatementObserver({});
        // Text keys are compared in their columns' type.
        const QString key = "(ItemID = CAST(? AS VARCHAR(255)) AND LocationID = CAST(? AS VARCHAR(255)))";
        QCOMPARE(sql,
                 "SELECT ItemID, LocationID, OnHand FROM tbInvent WITH (UPDLOCK, HOLDLOCK, ROWLOCK) "
                 "WHERE OnHand > 0 AND (" +
                     key + " OR " + key + " OR " + key + ")");
        QCOMPARE(values, (QVariantList{"A1", "20", "A1", "21", "B2", "20"}));
        QCOMPARE(rows.RecordCount(), 3);
        // The same check as a window loads: a plain read.
        f.db().setStatementObserver([&](const QString& s, const QVariantList&) { sql = s; });
        // Outside a unit of work there is no transaction to hold a lock for, and openHeld sends
        // the statement without the hint that heldTable makes room for.
        QCOMPARE(f.db().openHeld("SELECT OnHand FROM " + heldTable("tbInvent") + " WHERE ItemID = 'B2'").RecordCount(),
                 1);
        f.db().setStatementObserver({});
        QCOMPARE(sql, QString("SELECT OnHand FROM tbInvent WHERE ItemID = 'B2'"));
    }

    // The server takes at most 2,100 values a statement: many keys are held in parts, in one order.
    void manyHeldRowsAreReadInParts() {
        test::Fixture f;
        QList<QVariantList> keys;
        // Counts down, so the keys arrive in reverse order. The number is padded to four digits to
        // make text order and number order the same: K0999 comes before K1100.
        for (int i = 1100; i >= 1; --i) {
            const QString item = QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
            f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES (?, '20', 1)", {item});
            keys.append({item, "20"});
        }
        QList<QVariantList> sent;
        f.db().setStatementObserver([&](const QString& sql, const QVariantList& v) {
            // Only the holding reads are collected, told by their lock hint; other statements the
            // observer hears would upset the count of parts.
            if (sql.contains("UPDLOCK")) sent << v;
        });
        Recordset rows;
        {
            UnitOfWork work(f.db());
            rows = f.db().holdRows({"ItemID", "tbInvent", {"ItemID", "LocationID"}, keys, {}});
        }
        f.db().setStatementObserver({});
        QCOMPARE(rows.RecordCount(), 1100);
        // Each key takes two values, so 1100 keys make 2200, over the limit. They go in parts of
        // 500 keys: 1000 values, 1000 values, and 200 for the last 100 keys.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].size(), 1000);
        QCOMPARE(sent[0].first().toString(), QString("K0001"));
        // The second part starts right after the 500 keys of the first, so the sorting was done
        // over the whole list before it was cut.
        QCOMPARE(sent[1].first().toString(), QString("K0501"));
        QCOMPARE(sent[2].size(), 200);
    }

    // What a unit of work that an error rolled back leaves to tell: the failed
    // statement's words, or nothing when the error was not a statement's.
    void aRolledBackUnitOfWorkNamesTheFailedStatement() {
        test::Fixture f;
        const int failed = UnitOfWork::failedCount();
        try {
            // The exception leaves through this scope, and that is how the unit of work learns
            // that it failed and did not merely end uncommitted.
            UnitOfWork work(f.db());
            f.exec("INSERT INTO tbNoSuchTable (a) VALUES (1)");
        } catch (const AppError&) {
        }
        QCOMPARE(UnitOfWork::failedCount(), failed + 1);
        QVERIFY(UnitOfWork::lastFailed().cause.contains("tbNoSuchTable"));
        QVERIFY(!UnitOfWork::lastFailed().busy);
        try {
            UnitOfWork work(f.db());
            throw AppError(482, "Printer", "Printer error");
        } catch (const AppError&) {
        }
        QCOMPARE(UnitOfWork::failedCount(), failed + 2);
        // The cause must be empty again: the words of the earlier failed statement would otherwise
        // be told for an error that has nothing to do with them.
        QCOMPARE(UnitOfWork::lastFailed().cause, QString());
        // A refusal that leaves without committing is no failure.
        { UnitOfWork refused(f.db()); }
        QCOMPARE(UnitOfWork::failedCount(), failed + 2);
    }

    // A key the files refuse (a primary key, one of several columns too) is a
    // duplicate a unit of work may go on after, as when another workstation
    // inserted the row first; no other failure is, nor is it counted as the
    // unit of work's failure.
    void onlyADuplicateKeyIsGoneOnAfter() {
        test::Fixture f;
        f.exec("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (1, 'A')");
        f.exec("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES ('K', '', 1)");
        UnitOfWork work(f.db());
        // Gives true only if the statement was refused and the refusal is one to go on after. A
        // statement that unexpectedly succeeds gives false, so the two duplicate checks cannot
        // pass by accident.
        const auto goesOn = [&](const char* sql) {
            try {
                f.db().execute(sql);
            } catch (const AppError&) {
                return f.db().recoversFromDuplicateKey();
            }
            return false;
        };
        QVERIFY(goesOn("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (1, 'B')"));
        QVERIFY(goesOn("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey) VALUES ('K', '')"));
        // Two duplicates have been refused by now, and still no failure is on record for the unit
        // of work.
        QVERIFY(!f.db().lastFailure());
        QVERIFY(!goesOn("INSERT INTO tbPharmaCardType (CardTypeID, NoSuchColumn) VALUES (2, 'B')"));
        QVERIFY(f.db().lastFailure()->text.contains("NoSuchColumn"));
        // The unit of work is still usable after the refusals: this row goes in and the commit
        // keeps it, which makes two rows with the one written at the start.
        f.db().execute("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (3, 'C')");
        work.commit();
        QCOMPARE(f.count("tbPharmaCardType"), 2);
    }

    void proceduresBindByNameAndCutTexts() {
        test::Fixture f;
        const QString longText(600, 'x');
        const Database::SettingUp testRows(f.db());
        // Parameters are found by name, with or without the @ and whatever the case, and a name
        // the procedure does not have is passed over. The 600 characters of the remark are cut to
        // the 500 the parameter takes.
        f.db().callNamed("sp_Inv_SaveUserLog",
                         {{"@remarks", longText}, {"USERID", "1001"}, {"@Unknown", 5}, {"@Module", "Pharmacy"}});
        QCOMPARE(f.scalar("SELECT length(LogText) FROM tbInvUserLog").toInt(), 500);
        QCOMPARE(f.scalar("SELECT UserID FROM tbInvUserLog").toString(), QString("1001"));
        QVERIFY_THROWS_EXCEPTION(AppError, f.db().call("sp_Inv_SaveUserLog", {1, 2, 3, 4}));
        QVERIFY_THROWS_EXCEPTION(AppError, f.db().call("sp_NoSuchProcedure"));
    }

    // A second registration does not throw; its name is kept in a list, so that one check can
    // report every clash at once. PHARMA_ONE and Pharma_One count as the same name.
    void aSecondRegistrationOfANameIsRecorded() {
        ProcedureRegistry registry;
        const ProcBody body = [](Database&, const ProcArgs&) { return Recordset(); };
        registry.add({"Pharma_One", {}, body});
        registry.add({"Pharma_Two", {}, body});
        QVERIFY(registry.duplicates().isEmpty());
        registry.add({"PHARMA_ONE", {}, body});
        QCOMPARE(registry.duplicates(), QStringList{"PHARMA_ONE"});
    }

    void everyProcedureIsRegisteredOnce() {
        ProcedureRegistry registry;
        registerAllProcedures(registry);
        QVERIFY2(registry.duplicates().isEmpty(), qPrintable(registry.duplicates().join(", ")));
        // An empty registry would have no duplicates either, so one known procedure is looked for
        // as well.
        QVERIFY(registry.contains("Pharma_PrescriptionList"));
    }

    void anUnreachableServerIsAClearError() {
        try {
            // Port 1 of this same machine stands for a server that does not answer, so the test
            // needs no network.
            Database::openOdbc(
                "DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1;DATABASE=INVENTORY;UID=u;PWD=p;TDS_Version=7.4");
            QFAIL("connected to a closed port");
        } catch (const AppError& e) {
            // The wording comes from the driver and differs between machines, so it is only
            // checked that there is some.
            QVERIFY(!e.description().isEmpty());
        }
    }

    void everyFileKeepsARollbackJournal() {
        auto db = Database::openEmbedded(test::tempFolder(), false);
        Database::EmbeddedOnly pragmas(*db);
        // The journal mode belongs to each attached file and not to the connection, so every file
        // is asked under its own schema name.
        for (const QString& name : databaseNames()) {
            const QString schema = name == "INVENTORY" ? "main" : name;
            QCOMPARE(db->scalar(QString("PRAGMA %1.journal_mode").arg(schema)).toString(), QString("truncate"));
        }
    }

    // An earlier version left its files in WAL mode, the last changes still in
    // the log (it was ended without closing).
    void aFolderOfAnEarlierVersionIsSwitchedAndKeepsItsData() {
        const QString folder = test::tempFolder();
        Database::openEmbedded(folder, false);
        for (const QString& name : databaseNames()) {
            test::RawFile old(folder, name);
            old.keepInLog();
            if (name == "STATION") old.run("INSERT INTO tbNurseCommunicationFile (RequestNumber) VALUES ('RQ-1')");
            if (name == "INVENTORY")
                old.run("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('100001', '20', 7)");
        }
        // Makes sure of the starting point: without a log left behind, the rest of the test would
        // show nothing about changes that exist only there.
        QVERIFY(QFile::exists(folder + "/STATION.db-wal"));
        auto db = Database::openEmbedded(folder, false);
        Database::EmbeddedOnly pragmas(*db);
        QCOMPARE(db->scalar("PRAGMA STATION.journal_mode").toString(), QString("truncate"));
        QCOMPARE(db->scalar("SELECT RequestNumber FROM STATION..tbNurseCommunicationFile").toString(), QString("RQ-1"));
        QCOMPARE(db->scalar("SELECT OnHand FROM tbInvent").toDouble(), 7.0);
        // Leaving WAL mode writes the log into the database file and removes it. The rows read
        // above therefore no longer depend on a log.
        QVERIFY(!QFile::exists(folder + "/STATION.db-wal"));
    }

    void aFolderStillOpenInAnEarlierVersionIsRefused() {
        const QString folder = test::tempFolder();
        Database::openEmbedded(folder, false);
        // This handle stays open until the test ends. SQLite can take a file out of WAL mode only
        // when no other connection has it open, so the switch cannot be made.
        test::RawFile old(folder, "STATION");
        old.run("PRAGMA journal_mode=WAL");
        old.run("SELECT count(*) FROM tbNurseCommunicationFile");
        try {
            Database::openEmbedded(folder, false);
            QFAIL("opened a folder another version holds in WAL mode");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QString("The database STATION is in use by an older version of the program. "
                                              "Close it on this workstation and start again."));
        }
    }

    void aSearchTextBeyondSqlitesPatternLimitIsNamedAsTooLong() {
        test::Fixture f;
        // SQLite checks the length of a pattern when LIKE is worked out for a row, so with an
        // empty table the long text would raise no error.
        f.exec("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES ('100001', 'PARACETAMOL')");
        try {
            // The percent sign and 50000 letters make 50001 bytes, one more than SQLite's default
            // limit for a pattern.
            f.db().open("SELECT ItemID FROM tbInvMaster WHERE ItemName LIKE ?", {'%' + QString(50000, 'A')});
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QString("The search text is too long."));
        }
        // A pattern of 5001 characters is long but allowed: it finds nothing and raises no error.
        QCOMPARE(f.db().open("SELECT ItemID FROM tbInvMaster WHERE ItemName LIKE ?", {QString(5000, 'A') + '%'}).eof(),
                 true);
    }

    void demoDatabaseIsCreatedOnFirstOpen() {
        const QString folder = test::tempFolder();
        {
            auto db = Database::openEmbedded(folder, true);
            QVERIFY(db->scalar("SELECT count(*) FROM PASSWORD..tbPasswordMain").toInt() >= 3);
            QVERIFY(db->scalar("SELECT count(*) FROM tbInvMaster").toInt() >= 20);
            const Database::SettingUp testRows(*db);
            // Marks every item, without a WHERE. If the second open made the demo rows again, or
            // put new ones beside them, some item would have another name and the last count would
            // not be 0.
            db->execute("UPDATE tbInvMaster SET ItemName = 'KEPT'");
        }
        auto again = Database::openEmbedded(folder, true);
        QCOMPARE(again->scalar("SELECT count(*) FROM tbInvMaster WHERE ItemName <> 'KEPT'").toInt(), 0);
    }
};

TABLORA_TEST(DatabaseSeam)
#include "tst_DatabaseSeam.moc"
