#include "database/PostedLines.h"
#include "reports/engine/ReportTemplate.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace tablora;
using namespace tablora::test;

namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The indexes the server's scripts make, by table: each index's columns in order.
QMap<QString, QList<QStringList>> serverIndexes() {
    QMap<QString, QList<QStringList>> indexes;
    static const QRegularExpression index(QStringLiteral(R"(CREATE\s+INDEX\s+\w+\s+ON\s+dbo\.(\w+)\s*\(([^)]*)\))"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const char* script : {"SuiteIndexes.sql", "PharmacyTables.sql"})
        for (auto it =
                 index.globalMatch(readText(sourceFolder() + QStringLiteral("/db/server/") + QLatin1String(script)));
             it.hasNext();) {
            const auto m = it.next();
            QStringList columns;
            for (const QString& c : m.captured(2).split(u',')) columns << c.trimmed().toLower();
            indexes[m.captured(1).toLower()] << columns;
        }
    return indexes;
}

bool isDateField(const ReportTemplate& t, const QString& name) {
    for (const ParamField& p : t.parameters)
        if (p.kind == ParamKind::Date && (p.name.compare(QLatin1Char('@') + name, Qt::CaseInsensitive) == 0 ||
                                          p.name.compare(name, Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

// The tables an alias of the query reads: a {table}'s location, or those the posted lines read their
// dates and numbers from.
QMap<QString, QStringList> aliasedTables(const ReportTemplate& t) {
    QMap<QString, QStringList> tables;
    static const QRegularExpression source(QStringLiteral(R"(\b(?:FROM|JOIN)\s+\{(\w+)\}\s+(\w+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = source.globalMatch(t.query); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).compare(QLatin1String(kPostedLinesSource), Qt::CaseInsensitive) == 0) {
            tables[m.captured(2).toLower()] = QStringList{QStringLiteral("tbinvstockcard"),
                                                          QStringLiteral("tbcashcreditadvise")};
            continue;
        }
        for (const TableDef& table : t.tables)
            if (table.name.compare(m.captured(1), Qt::CaseInsensitive) == 0)
                tables[m.captured(2).toLower()] = QStringList{table.location.section(u'.', -1).toLower()};
    }
    return tables;
}

// The columns the query bounds by a date field, as "alias.column", and those it fixes by equality.
struct Bounds {
    QSet<QString> bounded, fixed;
};

Bounds boundsOf(const ReportTemplate& t) {
    Bounds b;
    static const QRegularExpression compared(
        QStringLiteral(R"(\b(\w+)\.(\w+)\s*(?:>=|<=|<|>|=)\s*(?:DATEADD\(\s*day\s*,\s*1\s*,\s*)?@(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression between(QStringLiteral(R"(\b(\w+)\.(\w+)\s+BETWEEN\s+@(\w+)\s+AND\s+@(\w+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression equal(QStringLiteral(R"(\b(\w+)\.(\w+)\s*=)"));
    for (auto it = compared.globalMatch(t.query); it.hasNext();) {
        const auto m = it.next();
        if (isDateField(t, m.captured(3))) b.bounded << (m.captured(1) + u'.' + m.captured(2)).toLower();
    }
    for (auto it = between.globalMatch(t.query); it.hasNext();) {
        const auto m = it.next();
        if (isDateField(t, m.captured(3))) b.bounded << (m.captured(1) + u'.' + m.captured(2)).toLower();
    }
    for (auto it = equal.globalMatch(t.query); it.hasNext();) {
        const auto m = it.next();
        b.fixed << (m.captured(1) + u'.' + m.captured(2)).toLower();
    }
    return b;
}

// Whether an index of the table starts with the column, or with columns the query fixes before it.
bool seeks(const QList<QStringList>& indexes, const QString& alias, const QString& column, const Bounds& b) {
    for (const QStringList& index : indexes)
        for (const QString& leading : index) {
            if (leading == column) return true;
            if (!b.fixed.contains(alias + u'.' + leading)) break;
        }
    return false;
}

// The report a user's log reads by the user and module in any letter case: its own window lists it.
const QSet<QString> kOwnLists{QStringLiteral("rptAuditTrail.rpt")};

}  // namespace

// On the hospital's server a period's report seeks its dates only by an index that starts with the
// date (the server has no skip-scan): every report of a period bounds a column that one of the indexes
// the server's scripts make starts with, or follows columns the report fixes.
class PeriodSeeks : public QObject {
    Q_OBJECT
private slots:
    void everyPeriodReportSeeksByAnIndexOfTheScripts_data() {
        QTest::addColumn<QString>("file");
        for (const QString& file : QDir(reportsFolder()).entryList({QStringLiteral("*.rpt")}, QDir::Files))
            if (!kOwnLists.contains(file)) QTest::newRow(qPrintable(file)) << file;
    }
    void everyPeriodReportSeeksByAnIndexOfTheScripts() {
        QFETCH(QString, file);
        const ReportTemplate t = loadReportTemplate(QDir(reportsFolder()).filePath(file));
        bool period = false;
        for (const ParamField& p : t.parameters)
            period = period || (p.kind == ParamKind::Date && t.query.contains(p.name, Qt::CaseInsensitive));
        if (!period) QSKIP("no period");
        const Bounds bounds = boundsOf(t);
        QVERIFY2(!bounds.bounded.isEmpty(), "its period bounds no column as it stands: no index can seek it");
        const QMap<QString, QStringList> tables = aliasedTables(t);
        const QMap<QString, QList<QStringList>> indexes = serverIndexes();
        for (const QString& bound : bounds.bounded) {
            const QString alias = bound.section(u'.', 0, 0), column = bound.section(u'.', 1);
            QVERIFY2(tables.contains(alias), qPrintable(bound + QStringLiteral(" reads no table of the report")));
            for (const QString& table : tables.value(alias))
                QVERIFY2(seeks(indexes.value(table), alias, column, bounds),
                         qPrintable(QStringLiteral("no index of the server's scripts seeks %1.%2").arg(table, column)));
        }
    }

    // The posted lines' dates are the stock card's and the credit advices'.
    void thePostedLinesReadTheirDatesFromTheCardAndTheAdvices() {
        const QString posted = postedLinesQuery();
        QVERIFY(posted.contains(QStringLiteral("s.TransDate")) && posted.contains(QStringLiteral("a.TransDate")));
        QVERIFY(posted.contains(QStringLiteral("INVENTORY..tbInvStockCard s")));
        QVERIFY(posted.contains(QStringLiteral("BILLING..tbCashCreditAdvise a")));
    }
};

TABLORA_TEST(PeriodSeeks)
#include "tst_PeriodSeeks.moc"
