#include "support/ServerForm.h"
#include "app/TypedText.h"
#include "database/Database.h"
#include "support/SourcePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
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

// By text: the longest values sent with it.
QHash<QString, SentText>& recorded() {
    static QHash<QString, SentText> statements;
    return statements;
}

// Keeps a statement sent once more: each "?" at its longest.
void keepSent(QHash<QString, SentText>& kept, const SentText& sent) {
    auto it = kept.find(sent.sql);
    if (it == kept.end()) {
        kept.insert(sent.sql, sent);
        return;
    }
    SentText& into = *it;
    if (into.longest.size() < sent.longest.size()) into.longest.resize(sent.longest.size(), -1);
    for (qsizetype i = 0; i < sent.longest.size(); ++i) into.longest[i] = qMax(into.longest[i], sent.longest[i]);
    for (const int i : sent.foreign)
        if (!into.foreign.contains(i)) into.foreign << i;
}

QJsonValue toJson(const SentText& sent) {
    QJsonArray longest;
    for (const int n : sent.longest) longest << n;
    QJsonArray foreign;
    for (const int i : sent.foreign) foreign << i;
    return QJsonObject{
        {QStringLiteral("sql"), sent.sql}, {QStringLiteral("longest"), longest}, {QStringLiteral("foreign"), foreign}};
}

SentText fromJson(const QJsonValue& v) {
    if (v.isString()) return {v.toString(), {}, {}};
    SentText sent{v[QStringLiteral("sql")].toString(), {}, {}};
    for (const auto& n : v[QStringLiteral("longest")].toArray()) sent.longest << n.toInt();
    for (const auto& i : v[QStringLiteral("foreign")].toArray()) sent.foreign << i.toInt();
    return sent;
}

// Each procedure's text parameters with their widths, as tests/sqlcheck reads them.
QByteArray procedureWidths() {
    QJsonObject all;
    const ProcedureRegistry& registry = ProcedureRegistry::instance();
    for (const QString& database : QStringList{QString()} + databaseNames())
        for (const QString& name : registry.namesIn(database)) {
            const ProcedureDef* def = registry.find(database.isEmpty() ? name : database + QStringLiteral("..") + name);
            if (!def) continue;
            QJsonArray parameters;
            for (const ProcParam& p : def->params)
                parameters << QJsonArray{p.name, p.type == ParamType::Text ? p.size : 0};
            all.insert(name, parameters);
        }
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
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

// What tests/sqlcheck answers of the statements, in the mode given (none: their faults).
QJsonArray parserAnswer(const QList<SentText>& statements, const QStringList& mode) {
    const QDir check(sourceFolder() + QStringLiteral("/tests/sqlcheck"));
    if (!check.exists(QStringLiteral("node_modules/node-sql-parser"))) cannotParse(QStringLiteral("no node_modules"));
    QTemporaryFile input;
    QTemporaryFile procedures(QDir::tempPath() + QStringLiteral("/procedures-XXXXXX.json"));
    if (!input.open() || !procedures.open()) cannotParse(QStringLiteral("no temporary file"));
    QJsonArray sent;
    for (const SentText& s : statements) sent << toJson(s);
    input.write(QJsonDocument(sent).toJson(QJsonDocument::Compact));
    input.close();
    procedures.write(procedureWidths());
    procedures.close();
    QStringList arguments = QStringList{check.filePath(QStringLiteral("check.js"))} + mode;
    arguments << input.fileName();
    const QDir schema(sourceFolder() + QStringLiteral("/db/schema"));
    for (const QString& script : schema.entryList({QStringLiteral("*.sql")}, QDir::Files))
        arguments << schema.filePath(script);
    arguments << procedures.fileName();
    QProcess node;
    node.start(qEnvironmentVariable("TABLORA_NODE", QStringLiteral("node")), arguments);
    if (!node.waitForFinished(600000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        cannotParse(node.errorString() + u' ' + QString::fromUtf8(node.readAllStandardError()));
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array();
}

// The parser's lists, one per statement.
QList<QStringList> parsedFaults(const QList<SentText>& statements) {
    const QJsonArray lists = parserAnswer(statements, {});
    if (lists.size() != statements.size()) cannotParse(QStringLiteral("an answer of another length"));
    QList<QStringList> faults;
    for (const auto& list : lists) faults << list.toVariant().toStringList();
    return faults;
}
}  // namespace

QList<QStringList> serverFormFaults(const QList<SentText>& statements) {
    QList<QStringList> faults = parsedFaults(statements);
    for (qsizetype i = 0; i < statements.size(); ++i) faults[i] = sqliteOnlyForms(statements[i].sql) + faults[i];
    return faults;
}

QStringList rightsNeeded(const QList<SentText>& statements) {
    QStringList rights;
    for (const auto& right : parserAnswer(statements, {QStringLiteral("--rights")})) rights << right.toString();
    return rights;
}

QSet<QString> grantedByTheScript() {
    QFile file(sourceFolder() + QStringLiteral("/db/server/PharmacyTables.sql"));
    if (!file.open(QIODevice::ReadOnly)) cannotParse(QStringLiteral("no db/server/PharmacyTables.sql"));
    const QString script = QString::fromUtf8(file.readAll());
    static const QRegularExpression statement(
        QStringLiteral(R"(USE (\w+);|GRANT ([A-Z, ]+) ON dbo\.(\w+) TO TabloraPharmacy;)"));
    QSet<QString> granted;
    // Each object in the database the script is in at its grant.
    QString in = QStringLiteral("INVENTORY");
    for (auto it = statement.globalMatch(script); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            in = m.captured(1).toUpper();
            continue;
        }
        for (const QString& right : m.captured(2).split(u','))
            granted << right.trimmed() + u' ' + in + u'.' + m.captured(3).toUpper();
    }
    return granted;
}

QStringList notGranted(const QStringList& needed) {
    const QSet<QString> granted = grantedByTheScript();
    QStringList missing;
    for (const QString& right : needed)
        if (!granted.contains(right) && !missing.contains(right)) missing << right;
    missing.sort();
    return missing;
}

QList<QStringList> serverFormFaults(const QStringList& statements) {
    QList<SentText> sent;
    for (const QString& sql : statements) sent.append({sql, {}, {}});
    return serverFormFaults(sent);
}

SentText sentText(const QString& sql, const QVariantList& values) {
    SentText sent{sql, QList<int>(values.size(), -1), {}};
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].typeId() != QMetaType::QString) continue;
        const QString text = values[i].toString();
        sent.longest[i] = int(text.size());
        if (!outsideServerCodePage(text).isEmpty()) sent.foreign << int(i);
    }
    return sent;
}

void recordStatements() {
    Database::watchStatements([](const QString& sql, const QVariantList& values) {
        keepSent(recorded(), sentText(sql, values));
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

QStringList faultsOfWhatWasSent(const SentToServer& sent) {
    QHash<QString, SentText> each;
    for (const ServerStatement& s : sent.statements()) keepSent(each, sentText(s.sql, s.values));
    const QList<SentText> statements = each.values();
    const QList<QStringList> faults = serverFormFaults(statements);
    QStringList named;
    for (qsizetype i = 0; i < statements.size(); ++i)
        if (!faults[i].isEmpty()) named << statements[i].sql.left(300) + QStringLiteral(": ") + faults[i].join(u'\n');
    return named;
}

QStringList notGrantedForWhatWasSent(const SentToServer& sent) {
    QList<SentText> statements;
    for (const ServerStatement& s : sent.statements()) statements << sentText(s.sql, s.values);
    return notGranted(rightsNeeded(statements));
}

QList<SentText> recordedStatements() { return recorded().values(); }

QString statementsFolder() { return qEnvironmentVariable("TABLORA_STATEMENTS_DIR"); }

void writeRecordedStatements() {
    const QString folder = statementsFolder();
    if (folder.isEmpty() || recorded().isEmpty()) return;
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("%1-%2.json")
                                         .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName())
                                         .arg(QCoreApplication::applicationPid())));
    QJsonArray all;
    for (const SentText& sent : std::as_const(recorded())) all << toJson(sent);
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

QList<SentText> statementsOfTheSuite() {
    QHash<QString, SentText> all;
    const QDir folder(statementsFolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const auto& v : QJsonDocument::fromJson(file.readAll()).array()) keepSent(all, fromJson(v));
    }
    return all.values();
}

}  // namespace tablora::test
