/*
 * Builds a data folder in the state an earlier release left it, and can start today's program on
 * it. makeFolder opens the first database, then writeFolder attaches the others and replays the
 * recorded schema, demo and row scripts in one transaction before writing the stamp.
 * previousReleaseFolder hands such a folder back as built, while PreviousReleaseStart records its
 * contents and only then signs in and runs the program, with the folder made read-only first when
 * it is to be archived. A script that cannot be read or a statement that fails ends the test
 * process through qFatal.
 */
#include "support/PreviousRelease.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "support/Fixture.h"
#include "support/PrivateFiles.h"
#include "support/SourcePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tablora::test {

namespace {
QString scriptText(const QString& path) {
    QFile file(sourceFolder() + u'/' + path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("Missing %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

void run(QSqlDatabase& files, const QStringList& statements) {
    for (const QString& statement : statements) {
        QSqlQuery q(files);
        if (!q.exec(statement)) qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(statement));
    }
}

QString schemaScript(const QString& name) {
    return scriptText(QStringLiteral("tests/data/previous-release/schema/%1.sql").arg(name));
}

// The stamp that release's createSchema wrote: the hash of its schema scripts.
int releaseStamp() {
    QString all;
    for (const QString& name : databaseNames()) all += schemaScript(name);
    // The seed is given as 0 so that the process's random hash seed plays no part. The mask clears
    // the top bit, which keeps the stamp a non-negative int.
    return int(qHash(all, 0) & 0x7fffffff);
}

// The release's schema and demo in every file, then the rows its windows wrote (rows.sql) and its
// stamp, as its createSchema made them. The demo rows of db/demo are that release's: they have not
// changed since.
void writeFolder(QSqlDatabase& files, const QString& folder) {
    // The first name is skipped because makeFolder has already opened that file as the
    // connection's main database. The others are attached under their own names, so one
    // transaction can span them all.
    for (const QString& name : databaseNames().mid(1)) {
        QSqlQuery attach(files);
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + name);
        attach.addBindValue(QDir(folder).filePath(name + QStringLiteral(".db")));
        if (!attach.exec()) qFatal("%s", qPrintable(attach.lastError().text()));
    }
    run(files, {QStringLiteral("BEGIN")});
    for (const QString& name : databaseNames()) run(files, splitScript(schemaScript(name), name));
    for (const QString& name : databaseNames())
        if (QFile::exists(sourceFolder() + QStringLiteral("/db/demo/%1.sql").arg(name)))
            run(files, splitScript(scriptText(QStringLiteral("db/demo/%1.sql").arg(name))));
    run(files, splitScript(scriptText(QStringLiteral("tests/data/previous-release/rows.sql"))));
    // The stamp goes to the main file only, and only once the rows are committed.
    run(files, {QStringLiteral("COMMIT"), QStringLiteral("PRAGMA main.user_version = %1").arg(releaseStamp())});
}

void makeFolder(const QString& folder) {
    QDir().mkpath(folder);
    const QString connection = QStringLiteral("previousRelease");
    {
        QSqlDatabase files = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        files.setDatabaseName(QDir(folder).filePath(databaseNames().first() + QStringLiteral(".db")));
        if (!files.open()) qFatal("%s", qPrintable(files.lastError().text()));
        writeFolder(files, folder);
        files.close();
    }
    // Qt wants no QSqlDatabase handle left when a connection is removed, hence the inner block
    // around `files`.
    QSqlDatabase::removeDatabase(connection);
}
}  // namespace

QString previousReleaseFolder() {
    QString folder = tempFolder();
    makeFolder(folder);
    return folder;
}

QStringList folderAsItStands(const QString& folder) {
    QStringList found = modesIn(folder);
    const QDir dir(folder);
    // Sorting by name gives two listings of an unchanged folder the same order, so they can be
    // compared directly.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile file(dir.filePath(name));
        found << name + u' ' +
                     (file.open(QIODevice::ReadOnly)
                          ? QString::fromLatin1(
                                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                          : QStringLiteral("unreadable"));
    }
    return found;
}

PreviousReleaseStart::PreviousReleaseStart(Kept kept) {
    makeFolder(folder());
    // Taken before the folder is made read-only and before the program runs, since either may
    // change modes or bytes.
    m_foundAtStart = folderAsItStands(folder());
    if (kept == Kept::Archived) {
        m_readOnly.emplace(folder());
        if (!m_readOnly->made()) return;
    }
    queueSignIn(QStringLiteral("1001"), QStringLiteral("pharma"));
    // Both are needed: a zero result from runMain and a main window.
    m_started = !runMain() && gMainForm;
    if (!m_started) return;
    db().setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(16, 0)); });
    gLocationID = QStringLiteral("20");
    gShift = 1;
}

}  // namespace tablora::test
