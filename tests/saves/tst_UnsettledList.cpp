// The list of saves whose outcome was not known, as the next start reads it:
// read whole or set aside and told, data and never calls, no link followed,
// each running copy settling only its own; and the words and times told of
// a save in doubt, in one window, two windows and across a restart.
#include "saves/SavingWindows.h"

#include "app/Messages.h"
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "app/mdlMain.h"
#include "database/Database.h"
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
#include <QLockFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWidget>

using namespace tablora;
using namespace tablora::test;

namespace {

QString dataSource(Database& db) { return ConnectionSettings::withoutPassword(db.connectionString()); }

// A save as a start of an earlier version or of this one keeps it: for SANTOS's lines, by a mark no save
// of the fixture has written (none of its rows stands: not stored, unless the test writes it).
QJsonObject savedEntry(Database& db, const QString& party = QStringLiteral("SANTOS, ANA (2026000301B)")) {
    return {{"what", "save"},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {"markKey", QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {"saveNumber", 1},
            {"markStood", false},
            {"dataSource", dataSource(db)},
            {"kind", "Employee Medicines"},
            {"party", party},
            {"number", "0000012"},
            {"lines", QJsonArray{"100001 BIOGESIC 4 40.00"}},
            {"amount", "40.00"},
            {"time", "2026-12-16T23:50:00"},
            {"user", "1001 DELA CRUZ, JUAN"}};
}

QJsonObject with(QJsonObject o, const QString& key, const QJsonValue& value) {
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    return o;
}

void writeList(const QByteArray& bytes) {
    QFile file(unsettledSavesFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray bytesOf(const QJsonValue& v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson() : QJsonDocument(v.toObject()).toJson();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString asideFile(int n) { return settingsFile(QStringLiteral("UnsettledSaves.unreadable-%1.json").arg(n)); }

// What a test left beside the list is none of the next one's.
void clearBeside() {
    QDir settings = QFileInfo(unsettledSavesFile()).dir();
    for (const QString& name : settings.entryList({"UnsettledSaves*"}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(settings.filePath(name));
}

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

bool sentAny(const TestServer& server, const QStringList& names) {
    return std::any_of(server.received().cbegin(), server.received().cend(), [&](const Received& r) {
        return std::any_of(names.cbegin(), names.cend(),
                           [&](const QString& name) { return r.sql.contains(name, Qt::CaseInsensitive); });
    });
}

// A person's save that inserts one audit line reading `text`: its document.
void saveLine(Database& db, const QString& text) {
    keepWorkOnFailure([&] {
        UnitOfWork work(db);
        db.call(QStringLiteral("sp_Inv_SaveUserLog"), {QStringLiteral("1001"), QStringLiteral("Pharmacy"), text});
        work.commit();
    });
}

// The number, counted from the next statement, of the COMMIT of a save such as saveLine's.
int commitOfASave(Fixture& f) {
    TestServer server(f.db());
    saveLine(f.db(), QStringLiteral("a first save"));
    const QList<Received>& sent = server.received();
    return int(std::find_if(sent.cbegin(), sent.cend(),
                            [](const Received& r) { return r.sql.startsWith(QLatin1String("COMMIT")); }) -
               sent.cbegin()) +
           1;
}

int linesReading(Fixture& f, const QString& text) { return f.count("tbInvUserLog", "LogText = ?", {text}); }

// The server's clock at an audit line's act, late in the day, and at the next start, on the next day.
QDateTime actTime() { return QDateTime(QDate(2026, 12, 16), QTime(23, 50)); }
QDateTime nextStartTime() { return QDateTime(QDate(2026, 12, 17), QTime(2, 46)); }

QStringList holding(const QStringList& told, const QString& words) {
    QStringList found;
    for (const QString& t : told)
        if (t.contains(words)) found << t;
    return found;
}

}  // namespace

class UnsettledList : public QObject {
    Q_OBJECT
private slots:
    void init() { clearBeside(); }
    void cleanup() { clearBeside(); }

    // A list that cannot be read whole, or holds entries that cannot be read (a field missing, of another
    // type, a number not whole, a call of an older list): at the start it is told with its path, where it
    // was set aside and what could be read of it; the set-aside file holds what could not be read as it
    // was, nothing of it is settled or run, and a well-formed entry beside it is settled as it is.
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
        // An older list's program writes named their call: a forged one is set aside, never run.
        const QJsonObject rates{{"id", "1"},
                                {"markKey", ""},
                                {"saveNumber", 0},
                                {"dataSource", dataSource(f.db())},
                                {"procedure", "Pharma_InsertDiscountType"},
                                {"params", QJsonArray{0, 0, 100, 0}},
                                {"location", "x"},
                                {"notDone", ""},
                                {"notStored", true}};
        QTest::newRow("a forged call of the rates")
            << bytesOf(QJsonArray{good, rates}) << false
            << QStringList{"it names a call to the database", "Pharma_InsertDiscountType"}
            << QStringList{"Pharma_InsertDiscountType"};
        const QJsonObject series = with(with(rates, "procedure",
                                             "sp_Inv_Save_Update_Sequence_Num; DELETE FROM "
                                             "tbInvStockCard; --"),
                                        "params", QJsonArray{"1001", "777"});
        QTest::newRow("a forged call pasting a statement")
            << bytesOf(QJsonArray{good, series}) << false << QStringList{"it names a call to the database"}
            << QStringList{"sp_Inv_Save_Update_Sequence_Num", "DELETE FROM"};
    }
    void aDamagedListIsSetAsideAndTold() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QFETCH(QStringList, told);
        QFETCH(QStringList, forged);
        Fixture f;
        f.exec("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (0, 0, 20, 12)");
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
            // The well-formed entry beside it is settled once: its mark is not there, it was not stored.
            const QStringList settled = holding(shown, "It was not stored: enter it again.");
            QCOMPARE(settled.size(), whole ? 0 : 1);
            if (!whole) QVERIFY2(settled.first().contains("REYES, LITO (2026000777C)"), qPrintable(settled.first()));
            QCOMPARE(shown.size(), whole ? 1 : 2);
            QVERIFY(!QFile::exists(unsettledSavesFile()));
            // Nothing read from the file reached the database.
            QVERIFY(!sentAny(server, forged.isEmpty() ? QStringList{"INSERT", "UPDATE", "DELETE", "EXEC"} : forged));
            QCOMPARE(server.commits(), QList<QStringList>{});
            QCOMPARE(guardedRows(f), before);
        }

        // A later save in doubt is noted in a list of its own: the set-aside file stays as it was.
        const int commit = commitOfASave(f);
        TestServer again(f.db());
        again.failStatement(commit, ServerError::requestLost());
        again.setReachable(false);
        saveLine(f.db(), "a save in doubt");
        QCOMPARE(QJsonDocument::fromJson(contentOf(unsettledSavesFile())).array().size(), 1);
        QCOMPARE(contentOf(asideFile(1)), setAside);
    }

    // A well-formed entry is settled as what its mark tells: stored, not stored, or (the mark's row stood
    // before its save and is gone) not to be known, told with what to check and never "enter it again". An
    // entry an earlier version wrote (no kind, copy or row's state) is read as it was written; a save
    // without lines is not told to reprint a slip.
    void aWellFormedEntryIsSettledAsItsMarkTells_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("markRow");  // the mark's number standing; 0: no row
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("notTold");
        QTest::newRow("not stored, the row written by that save")
            << "" << 0 << "It was not stored: enter it again. Its lines: 100001 BIOGESIC 4 40.00. Total: 40.00."
            << "cannot be known";
        QTest::newRow("stored") << "" << 1
                                << "It was stored on the server. Nothing of it was printed: reprint its slip from "
                                   "its list if it needs one."
                                << "enter it again";
        QTest::newRow("not stored, a later number standing") << "stood" << 2 << "It was not stored: enter it again."
                                                             << "cannot be known";
        QTest::newRow("its row gone after it stood")
            << "stood" << 0
            << "Whether it was stored cannot be known: its mark on the server was removed. Check on the server "
               "whether it stands for SANTOS, ANA (2026000301B) before entering it again"
            << "enter it again";
        QTest::newRow("an older list's entry, its row gone") << "older" << 0 << "Whether it was stored cannot be known"
                                                             << "enter it again";
        QTest::newRow("an older list's entry, stored") << "older" << 3 << "It was stored on the server."
                                                       << "enter it";
        QTest::newRow("a card type stored")
            << "no lines" << 1 << "It was stored on the server. Nothing of it was printed."
            << "reprint";
    }
    void aWellFormedEntryIsSettledAsItsMarkTells() {
        QFETCH(QString, change);
        QFETCH(int, markRow);
        QFETCH(QString, told);
        QFETCH(QString, notTold);
        Fixture f;
        QJsonObject entry = savedEntry(f.db());
        if (change == QLatin1String("stood")) entry = with(entry, "markStood", true);
        if (change == QLatin1String("older")) {
            for (const char* key : {"what", "markStood"}) entry.remove(QLatin1String(key));
            entry.insert("saveNumber", 3);
        }
        if (change == QLatin1String("no lines")) {
            entry = with(with(entry, "lines", QJsonArray{}), "party", "");
            entry.insert("kind", "Card Type");
        }
        if (markRow > 0)
            f.exec("INSERT INTO tbPharmaSaveMark (MarkID, SaveNumber, MarkedOn) VALUES (?, ?, '2026-12-16 23:50:00')",
                   {entry.value("markKey").toString(), markRow});
        writeList(bytesOf(QJsonArray{entry}));
        Prompt::reset();
        settleEarlierRuns();
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("When Tablora was last closed, it was not known whether this save was "
                                          "stored: ") &&
                     shown.first().contains(", saved by 1001 DELA CRUZ, JUAN at 12/16/2026 23:50.") &&
                     shown.first().contains(told) && !shown.first().contains(notTold),
                 qPrintable(shown.first()));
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

    // The same settings at two workstations: an entry whose copy still runs (its lock held) is told and
    // left to it, its bytes as they were; once that copy ended (its lock gone, or left by a process that
    // is no more) the next sign-in settles it, once.
    void anEntryAnotherCopyHoldsIsLeftToIt_data() {
        QTest::addColumn<QString>("ended");
        QTest::newRow("the copy closed") << "closed";
        QTest::newRow("the copy's process ended") << "ended";
    }
    void anEntryAnotherCopyHoldsIsLeftToIt() {
        QFETCH(QString, ended);
        Fixture f;
        const QString copy = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QByteArray list = bytesOf(QJsonArray{with(savedEntry(f.db()), "copy", copy)});
        writeList(list);
        auto other = std::make_unique<QLockFile>(copyLockFile(copy));
        QVERIFY(other->tryLock(0));
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(test::shownTexts(),
                 QStringList{"Tablora, running elsewhere with these settings, has not yet found out whether this "
                             "save was stored: Employee Medicines for SANTOS, ANA (2026000301B), no. 0000012, saved "
                             "by 1001 DELA CRUZ, JUAN at 12/16/2026 23:50. It is settled and told there; do not enter "
                             "it again here."});
        QCOMPARE(contentOf(unsettledSavesFile()), list);

        if (ended == QLatin1String("closed")) {
            other.reset();
        } else {
            // Its lock stays behind, naming a process that is no more.
            QByteArray lock = contentOf(copyLockFile(copy));
            other->unlock();
            QProcess gone;
            gone.start(QStringLiteral("true"));
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished());
            lock = QByteArray::number(pid) + lock.mid(lock.indexOf('\n'));
            QFile file(copyLockFile(copy));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lock);
        }
        // The next sign-in.
        Prompt::reset();
        settleEarlierRuns();
        const QStringList shown = test::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("It was not stored: enter it again."), qPrintable(shown.first()));
        QVERIFY(!QFile::exists(unsettledSavesFile()));
        QVERIFY(!QFile::exists(copyLockFile(copy)));
    }

    // This copy's save in doubt names this copy, whose lock stands while it runs: another copy's start
    // leaves it; once this one's run ends its lock is gone.
    void aSaveInDoubtNamesItsRunningCopy() {
        Fixture f;
        const int commit = commitOfASave(f);
        {
            TestServer server(f.db());
            server.failStatement(commit, ServerError::requestLost());
            server.setReachable(false);
            saveLine(f.db(), "a save in doubt");
        }
        const QJsonArray kept = QJsonDocument::fromJson(contentOf(unsettledSavesFile())).array();
        QCOMPARE(kept.size(), 1);
        const QJsonObject entry = kept.first().toObject();
        QCOMPARE(entry.value("what").toString(), QStringLiteral("save"));
        const QString copy = entry.value("copy").toString();
        QVERIFY(!QUuid::fromString(copy).isNull());
        QLockFile held(copyLockFile(copy));
        held.setStaleLockTime(0);
        QVERIFY(!held.tryLock(0));
        QCOMPARE(held.error(), QLockFile::LockFailedError);
        resetRunState();
        QVERIFY(!QFile::exists(copyLockFile(copy)));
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
    // unsettled: both are kept, and written at the next start once each, dated by the server's time of the
    // act, not of that start.
    void anAuditLineIsWrittenAgainWithItsOwnTime() {
        const FixturesOnFiles onFiles;
        Fixture f;
        const QDateTime act = actTime();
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
        for (const auto& v : QJsonDocument::fromJson(contentOf(unsettledSavesFile())).array())
            kept << v.toObject().value("what").toString() + u':' + v.toObject().value("text").toString() + u':' +
                        v.toObject().value("time").toString().left(16);
        QCOMPARE(kept, (QStringList{"audit line:Login User : DELA CRUZ, JUAN:2026-12-16T23:50",
                                    "audit line:Logout User : DELA CRUZ, JUAN:2026-12-16T23:50"}));

        f.startAgain();
        f.db().setClock(nextStartTime);
        Prompt::reset();
        settleEarlierRuns();
        QCOMPARE(test::shownTexts(), QStringList{});
        QVERIFY(!QFile::exists(unsettledSavesFile()));
        const Database::EmbeddedOnly testSql(f.db());
        Recordset rs = f.db().open(
            "SELECT LogText, LogDate FROM tbInvUserLog WHERE LogText LIKE 'Log%' ORDER BY LogID");
        QStringList lines;
        for (; !rs.eof(); rs.MoveNext()) {
            const QDateTime when = QDateTime::fromString(rs.text("LogDate").left(19), "yyyy-MM-dd hh:mm:ss");
            QVERIFY2(std::abs(when.secsTo(act)) < 60, qPrintable(rs.text("LogDate")));
            lines << rs.text("LogText");
        }
        QCOMPARE(lines, (QStringList{"Login User : DELA CRUZ, JUAN", "Logout User : DELA CRUZ, JUAN"}));
    }
};

TABLORA_TEST(UnsettledList)
#include "tst_UnsettledList.moc"
