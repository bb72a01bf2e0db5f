#pragma once
// The statements a piece of work sends (an embedded procedure's own ones too)
// and their query plans: a SCAN line reads a whole table, a SEARCH line an
// index's range.
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/AppError.h"

#include <QStringList>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace tablora {

using Statements = std::vector<std::pair<QString, QVariantList>>;

// Each statement the work runs, once, with the values of its first run.
inline Statements statementsOf(Database& db, const std::function<void()>& work) {
    Statements statements;
    QStringList seen;
    db.setStatementObserver([&](const QString& sql, const QVariantList& params) {
        if (seen.contains(sql)) return;
        seen << sql;
        statements.emplace_back(sql, params);
    });
    work();
    db.setStatementObserver({});
    return statements;
}

// The plan's steps; a statement with none (BEGIN, PRAGMA, ...) gives none.
inline QStringList planOf(Database& db, const QString& sql, const QVariantList& params) {
    QStringList steps;
    // The embedded form of the statement: its TOP is no longer first once prefixed.
    Recordset plan = db.open(QStringLiteral("EXPLAIN QUERY PLAN ") + toSqlite(sql), params);
    for (; !plan.eof(); plan.MoveNext()) steps << plan.text(QStringLiteral("detail"));
    return steps;
}

// The steps that read a whole table. A scan of the statement's own rows (a
// common table expression or a sub-query it made, a SELECT without FROM)
// reads no table.
inline QStringList tableScans(const QStringList& steps) {
    QStringList ownRows, scans;
    for (const QString& step : steps) {
        for (const char* made : {"CO-ROUTINE ", "MATERIALIZE "})
            if (step.startsWith(QLatin1String(made))) ownRows << step.mid(int(qstrlen(made)));
        if (step.startsWith(QLatin1String("SCAN ")) && !step.startsWith(QLatin1String("SCAN (")) &&
            step != QLatin1String("SCAN CONSTANT ROW") && !ownRows.contains(step.mid(5)))
            scans << step;
    }
    return scans;
}

// Prints the statements with their plans (all of them, or only those that read
// a whole table or name the table given) and returns how many read a whole table.
inline int printPlans(Database& db, const Statements& statements, bool all, const QString& table = QString()) {
    int scans = 0;
    for (const auto& [sql, params] : statements) {
        QStringList steps;
        try {
            steps = planOf(db, sql, params);
        } catch (const AppError& e) {
            steps << QStringLiteral("(no plan: %1)").arg(e.description());
        }
        const bool scan = !tableScans(steps).isEmpty();
        scans += scan;
        if (!all && !scan && (table.isEmpty() || !sql.contains(table, Qt::CaseInsensitive))) continue;
        std::printf("\n%s\n", qPrintable(sql.simplified()));
        for (const QString& step : steps) std::printf("  %s\n", qPrintable(step));
    }
    return scans;
}

}  // namespace tablora
