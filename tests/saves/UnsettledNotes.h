#pragma once
// The list of saves whose outcome was not known, as the tests write it beside the settings, and the
// marks its entries' saves left on the server.
#include "app/SaveFailure.h"
#include "app/UnsettledSave.h"
#include "database/Database.h"
#include "platform/Settings.h"
#include "suite/ConnectionSettings.h"
#include "support/Fixture.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>
#include <algorithm>

namespace tablora::test {

inline QString dataSourceOf(Database& db) { return ConnectionSettings::withoutPassword(db.connectionString()); }

// A save as a start of this version keeps it: SANTOS's lines, by a mark of its own (none of the fixture's
// rows stands for it until the test writes one: standMark).
inline QJsonObject savedEntry(Database& db, const QString& party = QStringLiteral("SANTOS, ANA (2026000301B)"),
                              int number = 1) {
    return {{"what", "save"},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {"markKey", QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {"saveNumber", number},
            {"markStood", true},
            {"dataSource", dataSourceOf(db)},
            {"kind", "Employee Medicines"},
            {"party", party},
            {"number", "0000012"},
            {"lines", QJsonArray{"100001 BIOGESIC 4 40.00"}},
            {"amount", "40.00"},
            {"time", "2026-12-16T23:50:00"},
            {"user", "1001 DELA CRUZ, JUAN"}};
}

// The program's audit line as a start keeps it: found not stored already (no mark), or by a mark of its own.
inline QJsonObject auditEntry(Database& db, const QString& text, const QString& user = QStringLiteral("1001"),
                              const QString& time = QStringLiteral("2026-12-16T23:50:00"), bool notStored = true) {
    QJsonObject o{{"what", "audit line"},
                  {"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                  {"dataSource", dataSourceOf(db)},
                  {"user", user},
                  {"text", text},
                  {"time", time},
                  {"notDone", "The sign-out was not written to the audit log."}};
    if (notStored) {
        o.insert("notStored", true);
    } else {
        o.insert("markKey", QUuid::createUuid().toString(QUuid::WithoutBraces));
        o.insert("saveNumber", 1);
        o.insert("markStood", true);
    }
    return o;
}

inline QJsonObject with(QJsonObject o, const QString& key, const QJsonValue& value) {
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    return o;
}

inline QByteArray bytesOf(const QJsonValue& v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson() : QJsonDocument(v.toObject()).toJson();
}

inline void writeList(const QByteArray& bytes) {
    QFile file(unsettledSavesFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QJsonArray keptList() { return QJsonDocument::fromJson(contentOf(unsettledSavesFile())).array(); }

inline QString asideFile(int n) { return settingsFile(QStringLiteral("UnsettledSaves.unreadable-%1.json").arg(n)); }

// What a test left beside the list is none of the next one's.
inline void clearBeside() {
    const QString list = unsettledSavesFile();
    QDir settings = QFileInfo(list).dir();
    for (const QString& name :
         settings.entryList({"UnsettledSaves*", ".UnsettledSaves*"}, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString path = settings.filePath(name);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// The row the entry's save left on the server: its connection's mark at `number`, naming the entry's
// document (as a save of this version writes it) or, unnamed, none (an earlier version's).
inline void standMark(Fixture& f, const QJsonObject& entry, int number, bool named = true) {
    const auto text = [&](const char* key) { return named ? entry.value(key).toString() : QString(); };
    f.exec(
        "INSERT INTO tbPharmaSaveMark (MarkID, SaveNumber, MarkedOn, DocumentKind, DocumentNo, PartyName, Total) "
        "VALUES (?, ?, '2026-12-16 23:50:00', ?, ?, ?, ?)",
        {entry.value("markKey").toString(), number, text("kind"), text("number"), text("party"), text("amount")});
}

// A person's save that inserts one audit line reading `text`: its document.
inline void saveLine(Database& db, const QString& text) {
    keepWorkOnFailure([&] {
        UnitOfWork work(db);
        db.call(QStringLiteral("sp_Inv_SaveUserLog"), {QStringLiteral("1001"), QStringLiteral("Pharmacy"), text});
        work.commit();
    });
}

// The number, counted from the next statement, of the COMMIT of a save such as saveLine's (after the first
// of its connection, which asks the server for its procedures' parameters once).
inline int commitOfASave(Fixture& f) {
    TestServer server(f.db());
    saveLine(f.db(), QStringLiteral("a first save"));
    const qsizetype from = server.mark();
    saveLine(f.db(), QStringLiteral("a second save"));
    const QList<Received> sent = server.statementsSince(from);
    return int(std::find_if(sent.cbegin(), sent.cend(),
                            [](const Received& r) { return r.sql.startsWith(QLatin1String("COMMIT")); }) -
               sent.cbegin()) +
           1;
}

inline QStringList holding(const QStringList& told, const QString& words) {
    QStringList found;
    for (const QString& t : told)
        if (t.contains(words)) found << t;
    return found;
}

}  // namespace tablora::test
