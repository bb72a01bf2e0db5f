#include "support/ServerForm.h"
#include "database/Database.h"
#include "support/SourcePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <stdexcept>

namespace tablora::test {

namespace {
struct Form {
    const char* name;
    QRegularExpression pattern;
};

const QList<Form>& forms() {
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QList<Form> list{
        {"IFNULL", QRegularExpression(QStringLiteral("\\bIFNULL\\s*\\("), ci)},
        {"||", QRegularExpression(QStringLiteral("\\|\\|"))},
        {"LIMIT", QRegularExpression(QStringLiteral("\\bLIMIT\\b"), ci)},
        {"RETURNING", QRegularExpression(QStringLiteral("\\bRETURNING\\b"), ci)},
        {"substr(", QRegularExpression(QStringLiteral("\\bsubstr\\s*\\("), ci)},
        {"strftime", QRegularExpression(QStringLiteral("\\bstrftime\\s*\\("), ci)},
        {"julianday", QRegularExpression(QStringLiteral("\\bjulianday\\s*\\("), ci)},
        {"datetime(", QRegularExpression(QStringLiteral("\\bdatetime\\s*\\("), ci)},
        {"date(", QRegularExpression(QStringLiteral("\\bdate\\s*\\("), ci)},
        {"GLOB", QRegularExpression(QStringLiteral("\\bGLOB\\b"), ci)},
        {"TRIM(", QRegularExpression(QStringLiteral("\\bTRIM\\s*\\("), ci)},
        {"LENGTH(", QRegularExpression(QStringLiteral("\\bLENGTH\\s*\\("), ci)},
        {"instr(", QRegularExpression(QStringLiteral("\\binstr\\s*\\("), ci)},
        {"printf(", QRegularExpression(QStringLiteral("\\bprintf\\s*\\("), ci)},
        {"group_concat", QRegularExpression(QStringLiteral("\\bgroup_concat\\s*\\("), ci)},
        {"total(", QRegularExpression(QStringLiteral("\\btotal\\s*\\("), ci)},
        {"typeof(", QRegularExpression(QStringLiteral("\\btypeof\\s*\\("), ci)},
        {"last_insert_rowid", QRegularExpression(QStringLiteral("\\blast_insert_rowid\\b"), ci)},
        {"INSERT OR", QRegularExpression(QStringLiteral("\\bINSERT\\s+OR\\b"), ci)},
        {"REPLACE INTO", QRegularExpression(QStringLiteral("\\bREPLACE\\s+INTO\\b"), ci)},
        {"ON CONFLICT", QRegularExpression(QStringLiteral("\\bON\\s+CONFLICT\\b"), ci)},
        {"PRAGMA", QRegularExpression(QStringLiteral("\\bPRAGMA\\b"), ci)},
        {"sqlite_", QRegularExpression(QStringLiteral("\\bsqlite_\\w+"), ci)},
        {"AS TEXT", QRegularExpression(QStringLiteral("\\bAS\\s+TEXT\\s*\\)"), ci)},
        {"==", QRegularExpression(QStringLiteral("=="))},
        {"TRUE/FALSE", QRegularExpression(QStringLiteral("\\b(TRUE|FALSE)\\b"), ci)},
        {"double-quoted text", QRegularExpression(QStringLiteral("\"[^\"]*\""))},
        {"`name`", QRegularExpression(QStringLiteral("`"))},
        // SQLite adds such texts as numbers.
        {"text joined with +", QRegularExpression(QStringLiteral("''\\s*\\+|\\+\\s*''"))},
    };
    return list;
}

QSet<QString>& recorded() {
    static QSet<QString> statements;
    return statements;
}

SentToServer*& listening() {
    static SentToServer* sent = nullptr;
    return sent;
}
}  // namespace

QStringList sqliteOnlyForms(const QString& sql) {
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    const QString bare = QString(sql).replace(literal, QStringLiteral("''"));
    QStringList found;
    for (const Form& f : forms())
        if (bare.contains(f.pattern)) found << QString::fromLatin1(f.name);
    return found;
}

namespace {
[[noreturn]] void cannotParse(const QString& why) {
    throw std::runtime_error(
        qPrintable(QStringLiteral("The T-SQL check cannot run (%1): bash scripts/deps.sh installs Node.js and "
                                  "the parser (npm ci in tests/sqlcheck).")
                       .arg(why)));
}

// The parser's lists, one per statement.
QList<QStringList> parsedFaults(const QStringList& statements) {
    const QDir check(sourceFolder() + QStringLiteral("/tests/sqlcheck"));
    if (!check.exists(QStringLiteral("node_modules/node-sql-parser"))) cannotParse(QStringLiteral("no node_modules"));
    QTemporaryFile input;
    if (!input.open()) cannotParse(QStringLiteral("no temporary file"));
    input.write(QJsonDocument(QJsonArray::fromStringList(statements)).toJson(QJsonDocument::Compact));
    input.close();
    QStringList arguments{check.filePath(QStringLiteral("check.js")), input.fileName()};
    const QDir schema(sourceFolder() + QStringLiteral("/db/schema"));
    for (const QString& script : schema.entryList({QStringLiteral("*.sql")}, QDir::Files))
        arguments << schema.filePath(script);
    QProcess node;
    node.start(qEnvironmentVariable("TABLORA_NODE", QStringLiteral("node")), arguments);
    if (!node.waitForFinished(600000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        cannotParse(node.errorString() + u' ' + QString::fromUtf8(node.readAllStandardError()));
    const QJsonArray lists = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    if (lists.size() != statements.size()) cannotParse(QStringLiteral("an answer of another length"));
    QList<QStringList> faults;
    for (const auto& list : lists) faults << list.toVariant().toStringList();
    return faults;
}
}  // namespace

QList<QStringList> serverFormFaults(const QStringList& statements) {
    QList<QStringList> faults = parsedFaults(statements);
    for (qsizetype i = 0; i < statements.size(); ++i) faults[i] = sqliteOnlyForms(statements[i]) + faults[i];
    return faults;
}

void recordStatements() {
    Database::watchStatements([](const QString& sql, const QVariantList& values) {
        recorded().insert(sql);
        if (listening()) listening()->m_statements.append({sql, values});
    });
}

SentToServer::SentToServer() {
    Q_ASSERT(!listening());
    listening() = this;
}

SentToServer::~SentToServer() { listening() = nullptr; }

QStringList SentToServer::texts() const {
    QStringList sql;
    for (const ServerStatement& s : m_statements) sql << s.sql;
    return sql;
}

QVariantList SentToServer::valuesOf(const QString& sql) const {
    for (const ServerStatement& s : m_statements)
        if (s.sql == sql) return s.values;
    return {};
}

QStringList recordedStatements() { return recorded().values(); }

QString statementsFolder() { return qEnvironmentVariable("TABLORA_STATEMENTS_DIR"); }

void writeRecordedStatements() {
    const QString folder = statementsFolder();
    if (folder.isEmpty() || recorded().isEmpty()) return;
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("%1-%2.json")
                                         .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName())
                                         .arg(QCoreApplication::applicationPid())));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonArray::fromStringList(recordedStatements())).toJson(QJsonDocument::Compact));
}

QStringList statementsOfTheSuite() {
    QSet<QString> all;
    const QDir folder(statementsFolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const auto& v : QJsonDocument::fromJson(file.readAll()).array()) all.insert(v.toString());
    }
    return all.values();
}

}  // namespace tablora::test
