// The list of saves whose outcome was not known, as the next start reads it: read whole and within its
// bound or set aside and told, data and never calls, no link followed; each entry told from what the
// server's mark holds, not from what the file says; the entries of another data source told and kept;
// the audit lines written from it only as the signed-in user's note, stamped by the server; and the
// words and times told of a save in doubt, in one window, two windows and across a restart.
#include "saves/SavingWindows.h"
#include "saves/UnsettledNotes.h"

#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/LockFile.h"
#include "platform/PrivateFile.h"
#include "platform/Settings.h"
#include "suite/ConnectionSettings.h"
#include "support/Fixture.h"
#include "support/Guards.h"
#include "support/PrivateFiles.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWidget>

using namespace tablora;
using namespace tablora::test;

namespace {

// The rows a forged call would have changed: the rates and the invoice series, and the audit lines.
QStringList guardedRows(Fixture& f) {
    QStringList rows;
    const Database::EmbeddedOnly testSql(f.db());
    for (const char* table : {"tbPharmaDiscountType", "tbInvUserLog", "tbPharmaCardType"}) {
        const Recordset all = f.db().open(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        for (const QVariantList& row : all.rows()) {
            QStringList values{QLatin1String(table)};
            for (const QVariant& v : row) values << v.toString();
            rows << values.join(u'|');
        }
    }
    return rows;
}

// What reached the server besides the sign-in's own mark: the statements naming any of `names`.
QStringList sentBesidesTheMark(const TestServer& server, const QStringList& names) {
    QStringList sent;
    for (const Received& r : server.received())
        if (!r.sql.contains(QLatin1String("tbPharmaSaveMark")) &&
            std::any_of(names.cbegin(), names.cend(),
                        [&](const QString& name) { return r.sql.contains(name, Qt::CaseInsensitive); }))
            sent << r.sql;
    return sent;
}

int linesReading(Fixture& f, const QString& text) { return f.count("tbInvUserLog", "LogText = ?", {text}); }

// The server's clock at an audit line's act, late in the day, and at the next start, on the next day.
QDateTime actTime() { return QDateTime(QDate(2026, 12, 16), QTime(23, 50)); }
QDateTime nextStartTime() { return QDateTime(QDate(2026, 12, 17), QTime(2, 46)); }

// The audit log as "user|text|date to the minute", oldest first.
QStringList auditLog(Fixture& f) {
    const Database::EmbeddedOnly testSql(f.db());
    QStringList lines;
    for (Recordset rs = f.db().open("SELECT UserID, LogText, LogDate FROM tbInvUserLog ORDER BY LogID"); !rs.eof();
         rs.MoveNext())
        lines << rs.text("UserID") + u'|' + rs.text("LogText") + u'|' + rs.text("LogDate").left(16);
    return lines;
}

QString minute(const QDateTime& time) { return time.toString("yyyy-MM-dd hh:mm"); }

// The well-formed entries of a list as written: their marks stand, an earlier save's number on each, as
// a save that was not stored leaves it.
void markEarlierSaves(Fixture& f, const QByteArray& bytes) {
    QSet<QString> stood;
    for (const auto& entry : QJsonDocument::fromJson(bytes).array()) {
        const QJsonValue key = entry.toObject().value("markKey");
        if (key.isString() && !stood.contains(key.toString())) standMark(f, entry.toObject(), 0, false);
        stood.insert(key.toString());
    }
}

}  // namespace

class UnsettledList : public QObject {
    Q_OBJECT
private slots:
    void init() { clearBeside(); }
    void cleanup() { clearBeside(); }

    // A list that cannot be read whole, or holds entries that cannot be read (a field missing, of another
    // type, a number not whole, a call of an older list): at the start it is told with its path, where it
    // was set aside and what could be read of it (an earlier version's audit line as the line it was);
    // the set-aside file holds what could not be read as it was, nothing of it is settled or run, and a
    // well-formed entry beside it is settled as it is, told in the same window.
    void aDamagedListIsSetAsideAndTold_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The whole file is set aside: none of it is read.
        QTest::addColumn<bool>("whole");
        // What is told of it, besides its path and its set-aside name.
        QTest::addColumn<QStringList>("told");
        // Procedures a forged entry names: never sent.
        QTest::addColumn<QStringList>("forged");
        Fixture f;
        const QJsonObject good = savedEntry(f.db(), QStringLiteral("REYES, LITO (2026000777C)"));
        const QJsonObject bad = savedEntry(f.db());
        const QByteArray list = bytesOf(QJsonArray{bad});
        const auto entry = [&](const char* name, const QJsonObject& damaged, const QString& why,
                               const QString& party = QStringLiteral("SANTOS, ANA (2026000301B)")) {
            QTest::newRow(name) << bytesOf(QJsonArray{good, damaged}) << false << QStringList{why, party, "40.00"}
                                << QStringList{};
        };
        QTest::newRow("cut short") << list.left(list.indexOf("\"time\"")) << true
                                   << QStringList{"it is not a list Tablora writes", "SANTOS, ANA (2026000301B)"}
                                   << QStringList{};
        QTest::newRow("not JSON") << QByteArray("saves: SANTOS\n") << true
                                  << QStringList{"it is not a list Tablora writes", "nothing of it could be read"}
                                  << QStringList{};
        QTest::newRow("an object around the list")
            << bytesOf(QJsonObject{{"saves", QJsonArray{bad}}}) << true
            << QStringList{"it holds no list", "SANTOS, ANA (2026000301B)", "40.00"} << QStringList{};
        auto utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("saved as UTF-16") << QByteArray(utf16(QString::fromUtf8(list))) << true
                                         << QStringList{"it is not a list Tablora writes", "SANTOS, ANA (2026000301B)",
                                                        "2026-12-16T23:50:00"}
                                         << QStringList{};
        entry("the save number missing", with(bad, "saveNumber", QJsonValue::Undefined), "its saveNumber is missing");
        entry("the save number as text", with(bad, "saveNumber", "1"), "its saveNumber is not a whole number");
        entry("the save number 1.5", with(bad, "saveNumber", 1.5), "its saveNumber is not a whole number");
        entry("the mark key missing", with(bad, "markKey", QJsonValue::Undefined), "its markKey is missing");
        entry("the mark key a number", with(bad, "markKey", 7), "its markKey is not a text");
        entry("the party a number", with(bad, "party", 12), "its party is not a text", "party: 12");
        entry("a line not a text", with(bad, "lines", QJsonArray{"100001 BIOGESIC 4 40.00", 3}),
              "its lines holds what is not a text");
        entry("the time no time", with(bad, "time", "yesterday"), "its time is not a time");
        entry("a kind Tablora does not know", with(bad, "what", "payment"), "it is of a kind Tablora does not know");
        entry("a copy that is no running copy", with(bad, "copy", "../../elsewhere"), "its copy names no running copy");
        // One save told twice would be entered twice.
        entry("the entry before it again", good, "its id repeats an entry before it", "REYES, LITO (2026000777C)");
        entry("the mark of the entry before it", with(good, "id", QUuid::createUuid().toString(QUuid::WithoutBraces)),
              "its mark repeats an entry before it", "REYES, LITO (2026000777C)");
        // An older list's program writes named their call: a forged one is set aside, never run.
        const QJsonObject rates{{"id", "1"},
                                {"markKey", ""},
                                {"saveNumber", 0},
                                {"dataSource", dataSourceOf(f.db())},
                                {"procedure", "Pharma_InsertDiscountType"},
                                {"params", QJsonArray{0, 0, 100, 0}},
                                {"location", "x"},
                                {"notDone", ""},
                                {"notStored", true}};
        QTest::newRow("a forged call of the rates")
            << bytesOf(QJsonArray{good, rates}) << false
            << QStringList{"it names a call to the database (Pharma_InsertDiscountType)"}
            << QStringList{"Pharma_InsertDiscountType"};
        const QJsonObject series = with(with(rates, "procedure",
                                             "sp_Inv_Save_Update_Sequence_Num; DELETE FROM "
                                             "tbInvStockCard; --"),
                                        "params", QJsonArray{"1001", "777"});
        QTest::newRow("a forged call pasting a statement")
            << bytesOf(QJsonArray{good, series}) << false << QStringList{"it names a call to the database"}
            << QStringList{"sp_Inv_Save_Update_Sequence_Num", "DELETE FROM"};
        // The audit line an earlier version noted as its call: told as the line it was, never written from it.
        const QJsonObject logout = with(with(rates, "procedure", "sp_Inv_SaveUserLog"), "params",
                                        QJsonArray{"1001", "Pharmacy", "Logout User : SANTIAGO, ROBERTO"});
        QTest::newRow("an earlier version's audit line")
            << bytesOf(QJsonArray{good, logout}) << false
            << QStringList{"it is an audit line an earlier version of Tablora noted, \"Logout User : SANTIAGO, "
                           "ROBERTO\" of user 1001",
                           "the line was not written"}
            << QStringList{"sp_Inv_SaveUserLog"};
    }
    void aDamagedListIsSetAsideAndTold() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QFETCH(QStringList, told);
        QFETCH(QStringList, forged);
        Fixture f;
        f.exec("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (0, 0, 20, 12)");
        markEarlierSaves(f, bytes);
        const QStringList before = guardedRows(f);
        writeList(bytes);
        QStringList shown;
        QByteArray setAside;
        {
            TestServer server(f.db());
            Prompt::reset();
            settleEarlierRuns();
            QVERIFY(!programEndRequested());
            shown = test::shownTexts();
            // All of it in one box, or one window listing it.
            QCOMPARE(Prompt::shown().size(), 1);
            const QStringList aside = holding(shown, "could not read its list");
            QCOMPARE(aside.size(), 1);
            const QString path = QDir::toNativeSeparators(unsettledSavesFile());
            QVERIFY2(
                aside.first().contains(path + u':') &&
                    aside.first().contains(QStringLiteral("It was set aside as ") +
                                           QDir::toNativeSeparators(asideFile(1))) &&
                    aside.first().endsWith("Tablora settles nothing of it: check on the server whether it was stored "
                                           "before entering anything again, or ask IT to."),
                qPrintable(aside.first()));
            for (const QString& words : told)
                QVERIFY2(aside.first().contains(words), qPrintable(words + " | " + aside.first()));
            // What could not be read is kept as it was; nothing of it is settled.
            setAside = contentOf(asideFile(1));
            if (whole) {
                QCOMPARE(setAside, bytes);
            } else {
                const QJsonArray kept = QJsonDocument::fromJson(bytes).array();
                QCOMPARE(QJsonDocument::fromJson(setAside).array(), QJsonArray{kept.at(1)});
            }
            QCOMPARE(holding(shown, "SANTOS").size(), told.join(u' ').contains("SANTOS") ? 1 : 0);
            // The well-formed entry beside it is settled once: its connection's mark names an earlier save.
            const QStringList settled = holding(shown, "It was not stored: enter it again.");
            QCOMPARE(settled.size(), whole ? 0 : 1);
            if (!whole) QVERIFY2(settled.first().contains("REYES, LITO (2026000777C)"), qPrintable(settled.first()));
            QCOMPARE(shown.size(), whole ? 1 : 2);
            QVERIFY(!QFile::exists(unsettledSavesFile()));
            // Nothing read from the file reached the database: the sign-in wrote its own mark alone.
            QCOMPARE(sentBesidesTheMark(server,
                                        forged.isEmpty() ? QStringList{"INSERT", "UPDATE", "DELETE", "EXEC"} : forged),
                     QStringList{});
            for (const QString& row : server.committed()) QVERIFY2(row.contains("tbPharmaSaveMark"), qPrintable(row));
            QCOMPARE(guardedRows(f), before);
        }

        // A later save in doubt is noted in a list of its own: the set-aside file stays as it was.
        const int commit = commitOfASave(f);
        TestServer again(f.db());
        again.failStatement(commit, ServerError::requestLost());
        again.setReachable(false);
        saveLine(f.db(), "a save in doubt");
        QCOMPARE(keptList().size(), 1);
        QCOMPARE(contentOf(asideFile(1)), setAside);
    }

    // A well-formed entry is told as its connection's mark on the server stands: stored only where the mark
    // names the very document the note names, not stored only where the mark stands at an earlier save of
    // that connection; otherwise (no mark, another document's, a later save's, a mark an earlier version
    // wrote) Tablora cannot confirm it, says what it found and what to check, and never "stored" nor "enter
    // it again". An entry an earlier version wrote (no kind, copy or row's state) is read as it was written;
    // a save without lines is not told to reprint a slip.
    void aWellFormedEntryIsToldAsTheServersMarkStands_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("markRow");  // the mark's number standing; -1: no row
        QTest::addColumn<QString>("markNames");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("notTold");
        const QString unconfirmed = QStringLiteral("Tablora cannot confirm from the server what became of it: ");
        const QString check = QStringLiteral(
            "Check on the server whether it stands for SANTOS, ANA (2026000301B) before entering it again: what "
            "follows is only this workstation's note of it. Its lines: 100001 BIOGESIC 4 40.00. Total: 40.00.");
        const QStringList neither{"enter it again.", "stored on the server"};
        QTest::newRow("stored") << "" << 1 << "its own"
                                << "It was stored on the server: Employee Medicines for SANTOS, ANA (2026000301B), "
                                   "no. 0000012, total 40.00, at 12/16/2026 23:50. Nothing of it was printed: reprint "
                                   "its slip from its list if it needs one."
                                << QStringList{"enter it again", "cannot confirm"};
        // The server keeps "?" for a letter beyond its code page: the mark is that save's all the same.
        QTest::newRow("stored, its patient's name beyond the server's code page")
            << "beyond" << 1 << "as the server keeps it"
            << "It was stored on the server: Employee Medicines for SANTOS, ANA ? (2026000301B), no. 0000012, total "
               "40.00, at 12/16/2026 23:50."
            << QStringList{"enter it again", "cannot confirm"};
        QTest::newRow("not stored, an earlier save's mark standing")
            << "" << 0 << "none"
            << "It was not stored: enter it again. Its lines: 100001 BIOGESIC 4 40.00. Total: 40.00."
            << QStringList{"cannot confirm", "stored on the server"};
        QTest::newRow("a mark no save wrote")
            << "" << -1 << "none"
            << unconfirmed + "the server holds no mark of that save (none was written, or it was removed). " + check
            << neither;
        QTest::newRow("its mark standing for another patient's document")
            << "" << 1 << "another's"
            << unconfirmed +
                   "the server's mark of that save stands for another document (Employee Medicines, REYES, LITO "
                   "(2026000777C), 0000012, 40.00). " +
                   check
            << neither;
        QTest::newRow("a later save's mark standing")
            << "" << 2 << "none" << unconfirmed + "the server's mark of that connection names a later save. " + check
            << neither;
        QTest::newRow("an older list's entry, not stored")
            << "older" << 2 << "none"
            << "It was not stored: enter it again." << QStringList{"cannot confirm"};
        // The mark an earlier version wrote names no document: nothing says it is this one.
        QTest::newRow("an older list's entry, its mark naming none")
            << "older" << 3 << "none"
            << unconfirmed + "the server's mark of that save stands for another document (no document). " + check
            << neither;
        QTest::newRow("a card type stored")
            << "no lines" << 1 << "its own"
            << "It was stored on the server: Card Type, no. 0000012, total 40.00, at 12/16/2026 23:50. Nothing of "
               "it was printed."
            << QStringList{"reprint"};
    }
    void aWellFormedEntryIsToldAsTheServersMarkStands() {
        QFETCH(QString, change);
        QFETCH(int, markRow);
        QFETCH(QString, markNames);
        QFETCH(QString, told);
        QFETCH(QStringList, notTold);
        Fixture f;
        QJsonObject entry = savedEntry(f.db());
        if (change == QLatin1String("older")) {
            for (const char* key : {"what", "markStood"}) entry.remove(QLatin1String(key));
            entry.insert("saveNumber", 3);
        }
        if (change == QLatin1String("beyond"))
            entry.insert("party", QStringLiteral("SANTOS, ANA \U0001F600 (2026000301B)"));
        if (change == QLatin1String("no lines")) {
            entry = with(with(entry, "lines", QJsonArray{}), "party", "");
            entry.insert("kind", "Card Type");
        }
        if (markRow >= 0) {
            if (markNames == QLatin1String("another's"))
                standMark(f, with(entry, "party", "REYES, LITO (2026000777C)"), markRow);
            else if (markNames == QLatin1String("as the server keeps it"))
                standMark(f, with(entry, "party", "SANTOS, ANA ? (2026000301B)"), markRow);
            else
                standMark(f, entry, markRow, markNames == QLatin1String("its own"));
        }
        writeList(bytesOf(QJsonArray{entry}));
        Prompt::reset();
        settleEarlierRuns();
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("When Tablora was last closed, it was not known whether this save was "
                                          "stored: ") &&
                     shown.first().contains(", saved by 1001 DELA CRUZ, JUAN at 12/16/2026 23:50.") &&
                     shown.first().contains(told),
                 qPrintable(shown.first()));
        for (const QString& words : notTold) QVERIFY2(!shown.first().contains(words), qPrintable(shown.first()));
        QVERIFY(!QFile::exists(unsettledSavesFile()));
        QCOMPARE(f.count("tbInvUserLog"), 0);
    }

    // A link in the list's place, to someone else's file or to none: the start tells it and reads nothing
    // through it, a save in doubt is told as not noted, and the link and its target stay as they were.
    void aLinkInTheListsPlaceIsRefused_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("a link to another file") << true;
        QTest::newRow("a link to a missing file") << false;
    }
    void aLinkInTheListsPlaceIsRefused() {
        QFETCH(bool, targetExists);
        Fixture f;
        const QTemporaryDir outside;
        const QString target = outside.filePath("notes.json");
        const QByteArray theirs = bytesOf(QJsonArray{savedEntry(f.db())});
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(theirs);
            file.close();
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
            QCOMPARE(test::modeOf(target), QStringLiteral("0604"));
        }
        QVERIFY(QFile::link(target, unsettledSavesFile()));
        const QString refused = linkRefusedWords(unsettledSavesFile());
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(test::shownTexts(),
                 QStringList{"Tablora could not read its list of saves whose outcome was not known: " + refused +
                             " Tablora settles nothing of it: check on the server whether it was stored before "
                             "entering anything again, or ask IT to."});

        const int commit = commitOfASave(f);
        TestServer server(f.db());
        server.failStatement(commit, ServerError::requestLost());
        server.setReachable(false);
        Prompt::reset();
        saveLine(f.db(), "a save in doubt");
        const QStringList notNoted = holding(test::shownTexts(), "could not be noted for the next start");
        QCOMPARE(notNoted.size(), 1);
        QVERIFY2(notNoted.first().contains(refused), qPrintable(notNoted.first()));
        QVERIFY(isSymbolicLink(unsettledSavesFile()));
        QCOMPARE(QFile::exists(target), targetExists);
        if (targetExists) {
            QCOMPARE(contentOf(target), theirs);
            QCOMPARE(test::modeOf(target), QStringLiteral("0604"));
        }
    }

    // This copy's save in doubt names this copy, whose lock stands, held, while it runs and is gone once its
    // run ends; the list's own lock is held only while the list is written.
    void aSaveInDoubtNamesItsRunningCopy() {
        Fixture f;
        const int commit = commitOfASave(f);
        {
            TestServer server(f.db());
            server.failStatement(commit, ServerError::requestLost());
            server.setReachable(false);
            saveLine(f.db(), "a save in doubt");
        }
        const QJsonArray kept = keptList();
        QCOMPARE(kept.size(), 1);
        const QJsonObject entry = kept.first().toObject();
        QCOMPARE(entry.value("what").toString(), QStringLiteral("save"));
        const QString copy = entry.value("copy").toString();
        QVERIFY(!QUuid::fromString(copy).isNull());
        QCOMPARE(LockFile(copyLockFile(copy)).probe(false), LockFile::Outcome::HeldElsewhere);
        QVERIFY(test::ownerOnly(copyLockFile(copy)));
        QVERIFY(test::ownerOnly(unsettledSavesFile()));
        QVERIFY(!QFile::exists(listLockFile()));
        resetRunState();
        QVERIFY(!QFile::exists(copyLockFile(copy)));
    }

    // A copy's lock file outlives the copy: one that no running copy holds is removed at the next sign-in,
    // whatever it holds, and a running copy's stays.
    void theLocksOfCopiesThatEndedAreRemovedAtTheNextSignIn() {
        Fixture f;
        const QString ended = copyLockFile(QUuid::createUuid().toString(QUuid::WithoutBraces));
        {
            QFile left(ended);
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write("4242\nTablora\nelsewhere\n");
        }
        LockFile running(copyLockFile(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        QCOMPARE(running.take("running"), LockFile::Outcome::Held);
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(test::shownTexts(), QStringList{});
        QVERIFY(!QFile::exists(ended));
        QVERIFY(QFile::exists(running.path()));
    }

    // Two windows' saves are found stored, one after the other: each window keeps refusing its own Save,
    // and each document stands once.
    void eachWindowKeepsItsStoredSaveRefused() {
        Fixture f;
        watchLostConnections();
        const int commit = commitOfASave(f);
        QWidget a;
        QWidget b;
        a.setWindowTitle("Window A");
        b.setWindowTitle("Window B");
        showAndWait(a);
        showAndWait(b);
        const auto press = [&](QWidget& window, const QString& text) {
            QApplication::setActiveWindow(&window);
            saveLine(f.db(), text);
        };
        TestServer server(f.db());
        for (QWidget* w : {&a, &b}) {
            server.failStatement(commit, ServerError::answerLost());
            server.setReachable(false);
            press(*w, w->windowTitle());
            const QStringList told = reachedAgain(server, f.db());
            QVERIFY2(holding(told, "was stored on the server; its entries are not saved again").size() == 1,
                     qPrintable(told.join(" | ")));
        }
        for (QWidget* w : {&a, &b}) {
            Prompt::reset();
            press(*w, w->windowTitle());
            QCOMPARE(test::shownTexts(), QStringList{"This window's save was stored when the connection was lost; it "
                                                     "is not saved again. Close the window to go on."});
        }
        QCOMPARE(linesReading(f, "Window A"), 1);
        QCOMPARE(linesReading(f, "Window B"), 1);
    }

    // A save's mark row, standing before the save, is removed while its COMMIT's answer is lost: the outcome
    // is told as not to be known, with what to check; the window does not save it again.
    void aMarkRowGoneIsToldAsNotToBeKnown() {
        Fixture f;
        watchLostConnections();
        const int commit = commitOfASave(f);
        QWidget w;
        w.setWindowTitle("Employee Medicines");
        showAndWait(w);
        QApplication::setActiveWindow(&w);
        TestServer server(f.db());
        server.failStatement(commit, ServerError::answerLost());
        server.setReachable(false);
        saveLine(f.db(), "the document");
        // A DBA's purge as the server answers again: the program settles once that statement has run.
        server.setReachable(true);
        Prompt::reset();
        f.exec("DELETE FROM tbPharmaSaveMark");
        QCoreApplication::processEvents();
        const QStringList told = test::shownTexts();
        QCOMPARE(told.size(), 2);
        QVERIFY2(told.last().contains("Whether it was stored cannot be known: its mark on the server was removed. "
                                      "Check on the server whether it stands before entering it again") &&
                     !told.last().contains("enter it again."),
                 qPrintable(told.last()));
        Prompt::reset();
        QApplication::setActiveWindow(&w);
        saveLine(f.db(), "the document");
        QCOMPARE(test::shownTexts(), QStringList{"It is not known whether this window's save was stored; it is not "
                                                 "saved again. Check on the server, then close the window."});
        QCOMPARE(linesReading(f, "the document"), 1);
    }

    // The sign-in's audit line loses its COMMIT's answer, and the sign-out's line is refused while that is
    // unsettled: both are kept with the server's time of the act. At the next start each is written once,
    // as the signed-in user's line stamped by the server then, its text saying it was noted on this
    // workstation at the time of the act; the person signing in is told which lines were written.
    void anAuditLineIsWrittenAgainWithItsOwnTime() {
        const FixturesOnFiles onFiles;
        Fixture f;
        f.db().setClock(actTime);
        settleEarlierRuns();
        const int commit = commitOfASave(f);
        {
            TestServer server(f.db());
            server.failStatement(commit, ServerError::requestLost());
            server.setReachable(false);
            Prompt::reset();
            SaveLoginLog();
            SaveLogoutLog();
            QCOMPARE(test::shownTexts(), QStringList{});
        }
        QStringList kept;
        for (const auto& v : keptList())
            kept << v.toObject().value("what").toString() + u':' + v.toObject().value("text").toString() + u':' +
                        v.toObject().value("time").toString().left(16);
        QCOMPARE(kept, (QStringList{"audit line:Login User : DELA CRUZ, JUAN:2026-12-16T23:50",
                                    "audit line:Logout User : DELA CRUZ, JUAN:2026-12-16T23:50"}));

        f.startAgain();
        f.db().setClock(nextStartTime);
        Prompt::reset();
        settleEarlierRuns();
        const QString wrote = QStringLiteral(
            "From this workstation's note, Tablora wrote to the audit log the line \"%1 User : DELA CRUZ, JUAN\" of "
            "user 1001 (12/16/2026 23:50), which the server had not stored. It is dated now, and its text says when "
            "it was noted.");
        QCOMPARE(test::shownTexts(), (QStringList{wrote.arg("Login"), wrote.arg("Logout")}));
        QCOMPARE(Prompt::shown().size(), 1);
        QVERIFY(!QFile::exists(unsettledSavesFile()));
        const QString noted =
            QStringLiteral(
                "1001|Noted on this workstation by user 1001 at 12/16/2026 23:50, written at a later start: %1 User : "
                "DELA CRUZ, JUAN|") +
            minute(nextStartTime());
        QCOMPARE(auditLog(f).filter("User : DELA CRUZ"), (QStringList{noted.arg("Login"), noted.arg("Logout")}));
    }

    // The server's clock cannot be read as the person signs in: the act of a later audit line is dated by
    // the server all the same, read again before it; where it could not be read before the link dropped,
    // the line is kept undated and written at the next start saying so, never dated by that start as the
    // act's time.
    void theClockReadFailingAtSignInLeavesNoActDatedByTheNextStart_data() {
        QTest::addColumn<bool>("readAgain");
        QTest::newRow("read again before the act") << true;
        QTest::newRow("never read before the link dropped") << false;
    }
    void theClockReadFailingAtSignInLeavesNoActDatedByTheNextStart() {
        QFETCH(bool, readAgain);
        const FixturesOnFiles onFiles;
        Fixture f;
        f.db().setClock(actTime);
        const int commit = commitOfASave(f);
        {
            TestServer server(f.db());
            server.failEach(QStringLiteral("SELECT GETDATE()"), {8645, QStringLiteral("A time-out occurred.")});
            Prompt::reset();
            settleEarlierRuns();
            if (readAgain) server.failEach({}, {});
            // The next save's COMMIT (after the clock is asked again) and the link with it are lost; the
            // sign-out is refused meanwhile.
            const qsizetype sent = server.mark();
            server.failStatement(commit + 1, ServerError::requestLost());
            server.setReachable(false);
            saveLine(f.db(), "a save in doubt");
            SaveLogoutLog();
            QCOMPARE(server.statementsSince(sent).first().sql, QStringLiteral("SELECT GETDATE()"));
        }
        const QJsonObject line = keptList().last().toObject();
        QCOMPARE(line.value("text").toString(), QStringLiteral("Logout User : DELA CRUZ, JUAN"));
        QCOMPARE(line.value("time").toString().left(16), readAgain ? QStringLiteral("2026-12-16T23:50") : QString());

        f.startAgain();
        f.db().setClock(nextStartTime);
        Prompt::reset();
        settleEarlierRuns();
        const QString when = readAgain ? QStringLiteral("12/16/2026 23:50") : QStringLiteral("at a time not known");
        const QStringList wrote = holding(test::shownTexts(), "wrote to the audit log the line \"Logout User");
        QCOMPARE(wrote.size(), 1);
        QVERIFY2(wrote.first().contains(readAgain ? "(12/16/2026 23:50)" : "(at a time not known)") &&
                     wrote.first().endsWith(readAgain ? "its text says when it was noted."
                                                      : "its text says that the time it was noted is not known."),
                 qPrintable(wrote.first()));
        QCOMPARE(auditLog(f).filter("Logout User"),
                 QStringList{QStringLiteral("1001|Noted on this workstation by user 1001 %1, written at a later start: "
                                            "Logout User : DELA CRUZ, JUAN|")
                                 .arg(readAgain ? "at " + when : when) +
                             minute(nextStartTime())});
    }

    // The sign-out's act was never dated (the clock read failed at sign-in and the link dropped before it was
    // read again): written once the server answers again in the same run, it is stamped by the server then,
    // its text saying the time of the act is not known, never standing as an act of that later time.
    void anUndatedActWrittenLaterInTheRunSaysSo() {
        const FixturesOnFiles onFiles;
        Fixture f;
        f.db().setClock(actTime);
        const int commit = commitOfASave(f);
        TestServer server(f.db());
        server.failEach(QStringLiteral("SELECT GETDATE()"), {8645, QStringLiteral("A time-out occurred.")});
        settleEarlierRuns();
        server.failStatement(commit + 1, ServerError::requestLost());
        server.setReachable(false);
        saveLine(f.db(), "a save in doubt");
        SaveLogoutLog();
        QCOMPARE(keptList().last().toObject().value("time").toString(), QString());

        f.db().setClock(nextStartTime);
        server.failEach({}, {});
        server.setReachable(true);
        PressedWork press;
        QVERIFY(settledBeforeWork(press));
        QCOMPARE(auditLog(f).filter("Logout User"),
                 QStringList{"1001|Noted on this workstation by user 1001 at a time not known, written once the server "
                             "answered again: Logout User : DELA CRUZ, JUAN|" +
                             minute(nextStartTime())});
        QVERIFY(!QFile::exists(unsettledSavesFile()));
    }

    // The line written from an earlier run's note loses its COMMIT's answer as the link drops: told as not
    // written yet, it stays noted, so the next start writes it once though Tablora was closed before the
    // server answered.
    void aNotedLineWhoseAnswerIsLostStaysNoted() {
        const FixturesOnFiles onFiles;
        const auto list = [](Database& db) {
            return bytesOf(QJsonArray{auditEntry(db, QStringLiteral("Logout User : DELA CRUZ, JUAN"))});
        };
        qsizetype commit = 0;
        {
            Fixture f;
            f.db().setClock(nextStartTime);
            writeList(list(f.db()));
            const TestServer server(f.db());
            settleEarlierRuns();
            const QList<Received>& sent = server.received();
            const auto line = std::find_if(sent.cbegin(), sent.cend(), [](const Received& r) {
                return r.sql.contains(QLatin1String("sp_Inv_SaveUserLog"));
            });
            commit = std::find_if(line, sent.cend(),
                                  [](const Received& r) { return r.sql.startsWith(QLatin1String("COMMIT")); }) -
                     sent.cbegin() + 1;
        }
        clearBeside();
        Fixture f;
        f.db().setClock(nextStartTime);
        writeList(list(f.db()));
        {
            TestServer server(f.db());
            server.failStatement(int(commit), ServerError::requestLost());
            server.setReachable(false);
            Prompt::reset();
            settleEarlierRuns();
            const QStringList shown = test::shownTexts();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().contains("the server stopped answering as it was written"),
                     qPrintable(shown.first()));
            QCOMPARE(keptList().size(), 1);
        }
        f.startAgain();
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE ?", {"Noted on this workstation%Logout User : DELA CRUZ, JUAN"}),
                 1);
        QVERIFY(!QFile::exists(unsettledSavesFile()));
    }

    // An audit line read from the file is no act of the server's: whoever and whenever it names, it is written
    // as the signed-in user's line, stamped by the server, saying whose note it was and when; one dated
    // after the server's time now, or by a mark no save wrote, is not written; each is told.
    void anAuditLineFromTheFileIsWrittenOnlyAsTheSignedInUsersNote_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("notStored");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("written");  // the line's text; empty: none
        const QString cancelled = QStringLiteral("Cancelled Request ItemID# : 100001");
        QTest::newRow("another user's line of another day")
            << cancelled << "1002"
            << "2026-11-02T08:00:00" << true
            << "From this workstation's note, Tablora wrote to the audit log the line \"Cancelled Request ItemID# : "
               "100001\" of user 1002 (11/02/2026 08:00), which the server had not stored."
            << "Noted on this workstation by user 1002 at 11/02/2026 08:00, written at a later start: Cancelled "
               "Request ItemID# : 100001";
        QTest::newRow("a line dated after the server's now")
            << cancelled << "1002"
            << "2099-01-01T00:00:00" << true
            << "Tablora did not write to the audit log the line \"Cancelled Request ItemID# : 100001\" of user 1002 "
               "(01/01/2099 00:00) from this workstation's note: its time is after the server's time now."
            << "";
        // Said whose note it was, a line as long as the log keeps is cut at the log's width, its end first.
        const QString longLine = QStringLiteral("Saved Request Under Patient : ") + QString(225, u'X');
        QTest::newRow("a line as long as the log keeps")
            << longLine << "1002"
            << "2026-11-02T08:00:00" << true
            << "From this workstation's note, Tablora wrote to the audit log the line \"" + longLine + "\""
            << QStringLiteral(
                   "Noted on this workstation by user 1002 at 11/02/2026 08:00, written at a later start: %1")
                   .arg(longLine)
                   .left(255);
        QTest::newRow("a line by a mark no save wrote")
            << cancelled << "1001"
            << "2026-12-16T23:50:00" << false
            << "Tablora did not write to the audit log the line \"Cancelled Request ItemID# : 100001\" of user 1001 "
               "(12/16/2026 23:50) from this workstation's note: it cannot be confirmed from the server that it was "
               "not stored: the server holds no mark of that save"
            << "";
    }
    void anAuditLineFromTheFileIsWrittenOnlyAsTheSignedInUsersNote() {
        QFETCH(QString, text);
        QFETCH(QString, user);
        QFETCH(QString, time);
        QFETCH(bool, notStored);
        QFETCH(QString, told);
        QFETCH(QString, written);
        Fixture f;
        f.db().setClock(nextStartTime);
        writeList(bytesOf(QJsonArray{auditEntry(f.db(), text, user, time, notStored)}));
        Prompt::reset();
        settleEarlierRuns();
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(told), qPrintable(shown.first()));
        QCOMPARE(auditLog(f),
                 written.isEmpty() ? QStringList{} : QStringList{"1001|" + written + u'|' + minute(nextStartTime())});
        QVERIFY(!QFile::exists(unsettledSavesFile()));
    }

    // An entry noted on another data source is told with what, when and where it was noted and what to
    // check, and kept for a sign-in there; the same data source written otherwise (keywords in another
    // case, the folder with a slash) is this one, and its entry is settled here.
    void anEntryOfAnotherDataSourceIsToldAndKept_data() {
        QTest::addColumn<QString>("dataSource");  // "%1": this fixture's folder
        QTest::addColumn<bool>("here");
        QTest::addColumn<QString>("where");
        QTest::newRow("this folder, written otherwise") << "PROVIDER=TABLORA.EMBEDDED; data source=%1/" << true << "";
        QTest::newRow("another folder") << "Provider=Tablora.Embedded;Data Source=%1-training" << false
                                        << "%1-training";
        QTest::newRow("a hospital's server")
            << "DRIVER={FreeTDS};SERVER=sql01.hospital.local;DATABASE=INVENTORY;UID=pharmacy" << false
            << "sql01.hospital.local, INVENTORY";
    }
    void anEntryOfAnotherDataSourceIsToldAndKept() {
        QFETCH(QString, dataSource);
        QFETCH(bool, here);
        QFETCH(QString, where);
        const FixturesOnFiles onFiles;
        Fixture f;
        const QString folder = f.db().folder();
        const QJsonObject entry = with(savedEntry(f.db()), "dataSource", dataSource.arg(folder));
        const QJsonObject line = with(auditEntry(f.db(), "Logout User : DELA CRUZ, JUAN"), "dataSource",
                                      dataSource.arg(folder));
        standMark(f, entry, 0, false);
        const QByteArray list = bytesOf(QJsonArray{entry, line});
        writeList(list);
        for (int start = 0; start < 2; ++start) {
            Prompt::reset();
            settleEarlierRuns();
            const QStringList shown = test::shownTexts();
            if (here) {
                if (start == 1) {
                    QCOMPARE(shown, QStringList{});
                    break;
                }
                QCOMPARE(shown.size(), 2);
                QVERIFY2(shown.first().contains("It was not stored: enter it again."), qPrintable(shown.first()));
                QVERIFY(!QFile::exists(unsettledSavesFile()));
                QCOMPARE(auditLog(f).filter("Logout User").size(), 1);
                continue;
            }
            // Told at every sign-in, never dropped.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.first(), "A save whose outcome was not known was noted on " + where.arg(folder) +
                                        ", which Tablora is not signed in to now: Employee Medicines for SANTOS, ANA "
                                        "(2026000301B), no. 0000012, saved by 1001 DELA CRUZ, JUAN at 12/16/2026 "
                                        "23:50. Tablora looks for it when signed in there; check on that server "
                                        "whether it was stored before entering it again. It stays noted. Its lines: "
                                        "100001 BIOGESIC 4 40.00. Total: 40.00.");
            QCOMPARE(shown.last(), "An audit line whose outcome was not known was noted on " + where.arg(folder) +
                                       ", which Tablora is not signed in to now: \"Logout User : DELA CRUZ, JUAN\" of "
                                       "user 1001 (12/16/2026 23:50). Tablora writes it when signed in there; it "
                                       "stays noted.");
            QCOMPARE(contentOf(unsettledSavesFile()), list);
            QCOMPARE(auditLog(f), QStringList{});
        }
    }

    // A list larger than Tablora reads (a sparse file of a gigabyte) is set aside unread and told with its
    // size; the sign-in goes on at once.
    void aListOverItsBoundIsSetAsideUnread() {
        Fixture f;
        {
            QFile list(unsettledSavesFile());
            QVERIFY(list.open(QIODevice::WriteOnly));
            QVERIFY(list.resize(qint64(1024) * 1024 * 1024));
        }
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(test::shownTexts(),
                 QStringList{"Tablora could not read its list of saves whose outcome was not known, " +
                             QDir::toNativeSeparators(unsettledSavesFile()) +
                             ": it holds 1024.0 MB, more than the 16 MB Tablora reads of it. It was set aside unread "
                             "as " +
                             QDir::toNativeSeparators(asideFile(1)) +
                             ". Tablora settles nothing of it: check on the server whether it was stored before "
                             "entering anything again, or ask IT to."});
        QVERIFY(!QFile::exists(unsettledSavesFile()));
        QCOMPARE(QFileInfo(asideFile(1)).size(), qint64(1024) * 1024 * 1024);
    }

    // What is told of a damaged list of a megabyte is a screenful; the set-aside file holds all of it.
    void aDamagedListIsToldInAScreenful() {
        Fixture f;
        QJsonArray many;
        for (int i = 0; i < 2500; ++i) many.append(with(savedEntry(f.db()), "saveNumber", "1"));
        const QByteArray bytes = bytesOf(many);
        QVERIFY(bytes.size() > 1000000);
        writeList(bytes);
        Prompt::reset();
        settleEarlierRuns();
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().size() < 2500, qPrintable(QString::number(shown.first().size())));
        QVERIFY(shown.first().contains("It was set aside as " + QDir::toNativeSeparators(asideFile(1))));
        QVERIFY(
            shown.first().contains("entries of it cannot be read (its saveNumber is not a whole number from 1 "
                                   "(2500 entries))"));
        QCOMPARE(QJsonDocument::fromJson(contentOf(asideFile(1))).array().size(), 2500);
    }

    // A thousand saves in doubt at a sign-in are told in one window listing each once, their marks read
    // together, and all taken off the list.
    void aThousandSavesInDoubtAreToldInOneWindow() {
        Fixture f;
        QJsonArray entries;
        for (int i = 0; i < 1000; ++i) {
            const QJsonObject entry = savedEntry(
                f.db(), QStringLiteral("PATIENT %1 (2026%2)").arg(i).arg(i, 6, 10, QChar(u'0')));
            standMark(f, entry, i % 2 == 0 ? 1 : 0, i % 2 == 0);
            entries.append(entry);
        }
        writeList(bytesOf(entries));
        TestServer server(f.db());
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().kind, QStringLiteral("list"));
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1000);
        QCOMPARE(holding(shown, "It was stored on the server: ").size(), 500);
        QCOMPARE(holding(shown, "It was not stored: enter it again.").size(), 500);
        QSet<QString> named;
        for (const QString& told : shown) named.insert(told.section(" for ", 1, 1).section(')', 0, 0));
        QCOMPARE(named.size(), 1000);
        QVERIFY(!QFile::exists(unsettledSavesFile()));
        int marksRead = 0;
        for (const Received& r : server.received())
            if (r.sql.startsWith(QLatin1String("SELECT MarkID"))) ++marksRead;
        QCOMPARE(marksRead, 2);
    }

    // What a sign-in settled could not be taken off the list (a link stood in its place as the audit line was
    // written): told so; the entries stay this copy's and are taken off as soon as the list can be written,
    // before the next press, so the next start tells nothing of them again and writes no line again.
    void whatCouldNotBeTakenOffIsTakenOffOnceItCan() {
        const FixturesOnFiles onFiles;
        Fixture f;
        f.db().setClock(nextStartTime);
        const QJsonObject save = savedEntry(f.db());
        standMark(f, save, 0, false);
        writeList(bytesOf(QJsonArray{save, auditEntry(f.db(), QStringLiteral("Logout User : DELA CRUZ, JUAN"))}));
        const QString list = unsettledSavesFile();
        const QString moved = list + QStringLiteral(".moved");
        const auto check = UnitOfWork::setCommitCheck([&] {
            const bool claimed = !isSymbolicLink(list) && keptList().first().toObject().contains("copy");
            if (claimed) QVERIFY(QFile::rename(list, moved) && QFile::link(moved, list));
        });
        Prompt::reset();
        settleEarlierRuns();
        UnitOfWork::setCommitCheck(check);
        const QStringList shown = test::shownTexts();
        QCOMPARE(holding(shown, "It was not stored: enter it again.").size(), 1);
        QCOMPARE(holding(shown, "wrote to the audit log").size(), 1);
        const QStringList notTakenOff = holding(shown, "could not take what it has just settled");
        QCOMPARE(notTakenOff.size(), 1);
        QVERIFY2(notTakenOff.first().contains("Tablora takes it off as soon as the list can be written"),
                 qPrintable(notTakenOff.first()));
        QCOMPARE(linesReading(f, QStringLiteral("Noted on this workstation by user 1001 at 12/16/2026 23:50, written "
                                                "at a later start: Logout User : DELA CRUZ, JUAN")),
                 1);

        QVERIFY(QFile::remove(list) && QFile::rename(moved, list));
        Prompt::reset();
        PressedWork press;
        QVERIFY(settledBeforeWork(press));
        QCOMPARE(test::shownTexts(), QStringList{});
        QVERIFY(!QFile::exists(list));

        f.startAgain();
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(test::shownTexts(), QStringList{});
        QCOMPARE(f.count("tbInvUserLog", "LogText LIKE ?", {"Noted on this workstation%"}), 1);
    }

    // A save of many lines is told whole, every line, in the window that scrolls: a message box would grow
    // beyond the screen and its button.
    void aSaveOfManyLinesIsToldWholeInAWindowThatScrolls() {
        Fixture f;
        QJsonArray lines;
        for (int i = 0; i < 2500; ++i) lines.append(QStringLiteral("%1 BIOGESIC 4 40.00").arg(100000 + i));
        const QJsonObject entry = with(savedEntry(f.db()), "lines", lines);
        standMark(f, entry, 0, false);
        writeList(bytesOf(QJsonArray{entry}));
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(Prompt::shown().size(), 1);
        QCOMPARE(Prompt::shown().first().kind, QStringLiteral("list"));
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("It was not stored: enter it again. Its lines: 100000 BIOGESIC 4 40.00; "
                                        "100001 BIOGESIC 4 40.00; "),
                 qPrintable(shown.first().left(400)));
        QVERIFY(shown.first().endsWith("; 102499 BIOGESIC 4 40.00. Total: 40.00."));
        QVERIFY(!QFile::exists(unsettledSavesFile()));
    }

    // A new copy of the list that a write left beside it as the program ended (killed between its flush and
    // its rename): read back whole, it is the list as that write meant it and is put in its place, so a save
    // it noted is settled and the entries it took off as settled are not settled again; one cut short is set
    // aside and told with what could be read of it, the list settled as it stands; an empty one is removed.
    void aWriteACrashLeftIsFinishedOrSetAside_data() {
        QTest::addColumn<QStringList>("listed");   // the parties of the list's entries; none: no list
        QTest::addColumn<QStringList>("left");     // those of the copy left beside it
        QTest::addColumn<int>("cutAt");            // the copy's bytes cut short at; -1: whole
        QTest::addColumn<QStringList>("settled");  // the parties told "enter it again", in order
        QTest::addColumn<bool>("setAside");
        QTest::addColumn<bool>("older");  // the copy was left before the list was last written
        const QString reyes = QStringLiteral("REYES, LITO (2026000777C)");
        const QString santos = QStringLiteral("SANTOS, ANA (2026000301B)");
        QTest::newRow("a claim: the same entries")
            << QStringList{reyes} << QStringList{reyes} << -1 << QStringList{reyes} << false << false;
        QTest::newRow("a save noted: one more")
            << QStringList{reyes} << QStringList{reyes, santos} << -1 << QStringList{reyes, santos} << false << false;
        QTest::newRow("the first save noted: no list yet")
            << QStringList{} << QStringList{santos} << -1 << QStringList{santos} << false << false;
        QTest::newRow("the entries settled taken off: fewer")
            << QStringList{reyes, santos} << QStringList{santos} << -1 << QStringList{santos} << false << false;
        QTest::newRow("cut short as it was written")
            << QStringList{reyes} << QStringList{reyes, santos} << 600 << QStringList{reyes} << true << false;
        QTest::newRow("left empty") << QStringList{reyes} << QStringList{reyes, santos} << 0 << QStringList{reyes}
                                    << false << false;
        // Another running copy on the same settings wrote the list after this copy was left.
        QTest::newRow("older than the list")
            << QStringList{reyes} << QStringList{reyes, santos} << -1 << QStringList{reyes} << true << true;
    }
    void aWriteACrashLeftIsFinishedOrSetAside() {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, left);
        QFETCH(int, cutAt);
        QFETCH(QStringList, settled);
        QFETCH(bool, setAside);
        QFETCH(bool, older);
        Fixture f;
        QMap<QString, QJsonObject> entries;
        for (const QString& party :
             {QStringLiteral("REYES, LITO (2026000777C)"), QStringLiteral("SANTOS, ANA (2026000301B)")}) {
            entries.insert(party, savedEntry(f.db(), party));
            standMark(f, entries.value(party), 0, false);
        }
        const auto listOf = [&](const QStringList& parties) {
            QJsonArray list;
            for (const QString& party : parties) list.append(entries.value(party));
            return bytesOf(list);
        };
        if (!listed.isEmpty()) writeList(listOf(listed));
        const QByteArray whole = listOf(left);
        const QByteArray copy = cutAt < 0 ? whole : whole.left(cutAt);
        const QString temporary =
            QFileInfo(unsettledSavesFile()).dir().filePath(QStringLiteral(".UnsettledSaves.json.4242.0"));
        {
            QFile file(temporary);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(copy);
            QVERIFY(file.flush());
            if (older)
                QVERIFY(file.setFileTime(QFileInfo(unsettledSavesFile()).lastModified().addSecs(-60),
                                         QFileDevice::FileModificationTime));
        }
        Prompt::reset();
        settleEarlierRuns();
        const QStringList shown = test::shownTexts();
        QVERIFY(!QFile::exists(temporary));
        QStringList told;
        for (const QString& t : holding(shown, "It was not stored: enter it again."))
            told << t.section(" for ", 1, 1).section(", no.", 0, 0);
        QCOMPARE(told, settled);
        const QStringList aside = holding(shown,
                                          "a copy of its list of saves whose outcome was not known that it was "
                                          "still writing when it ended");
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        QCOMPARE(shown.size(), settled.size() + aside.size());
        if (setAside) {
            QVERIFY2(aside.first().startsWith("Tablora found " + QDir::toNativeSeparators(temporary)) &&
                         aside.first().contains("It was set aside as " + QDir::toNativeSeparators(asideFile(1))) &&
                         aside.first().contains("REYES, LITO (2026000777C)"),
                     qPrintable(aside.first()));
            QCOMPARE(contentOf(asideFile(1)), copy);
        }
        QVERIFY(!QFile::exists(unsettledSavesFile()));
    }
};

TABLORA_TEST(UnsettledList)
#include "tst_UnsettledList.moc"
