/*
 * Finds tables that units of work take in conflicting orders, in two ways. writtenOrderFaults()
 * holds one unit of work against a fixed table of steps, while LockOrders compares it with the
 * units of work seen before. Each process can leave its pairs in a JSON file, and
 * lockOrderFaultsOfTheSuite() feeds these files through a fresh LockOrders, which finds the
 * conflicts between processes that none could see alone.
 */
#include "support/LockOrder.h"
#include "support/ServerForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tablora::test {

namespace {
// The bar is split on again when the files are read back, so a table name must not contain one.
QString pairKey(const QString& first, const QString& then) { return first + u'|' + then; }

QString fault(const QString& first, const QString& then, const QString& where, const QString& otherWhere) {
    return QStringLiteral("tables taken in opposite orders: %1 then %2 in %3; %2 then %1 in %4")
        .arg(first, then, where.isEmpty() ? QStringLiteral("(no scope)") : where,
             otherWhere.isEmpty() ? QStringLiteral("(no scope)") : otherWhere);
}

const QString kSuffix = QStringLiteral(".lockorder.json");

// The steps of the written order each table may be taken at: a document's
// used-check and the earlier documents' rows (a receipt's lines, a slip's)
// may share a table.
const QHash<QString, QList<int>>& writtenSteps() {
    // Names are matched exactly, in lower case with their database. Each list of steps must
    // ascend, since the search takes the first step that fits and the fault text names the last.
    static const QHash<QString, QList<int>> steps{
        {QStringLiteral("inventory.tbinvent"), {1}},
        {QStringLiteral("patient_data.tbpatient"), {2}},
        {QStringLiteral("patient_data.tboutpatient"), {2}},
        {QStringLiteral("build_file.tbcocompany"), {2}},
        {QStringLiteral("station.tbnursehomemeds"), {3}},
        {QStringLiteral("inventory.tbpharmachargeslipcounter"), {4}},
        {QStringLiteral("inventory.tbpharmacashnumber"), {4}},
        {QStringLiteral("inventory.tbpharmacashstockcard"), {4, 5}},
        {QStringLiteral("inventory.tbinvstockcard"), {4, 5}},
        {QStringLiteral("billing.tbcashcreditadvise"), {4, 5}},
        {QStringLiteral("station.tbnurseunitdose"), {5}},
        {QStringLiteral("station.tbnursecommunicationfile"), {5}},
        {QStringLiteral("station.tbnursetranscription"), {5}},
        {QStringLiteral("inventory.tbpharmacommunication"), {5}},
        {QStringLiteral("inventory.tbinvsalesinvoice"), {4, 5}},
        {QStringLiteral("inventory.tbpharmachargeprint"), {6}},
        {QStringLiteral("inventory.tbpharmacmprint"), {6}},
        {QStringLiteral("inventory.tbpharmacashprint"), {6}},
        {QStringLiteral("inventory.tbpharmasavemark"), {7}},
    };
    return steps;
}
}  // namespace

QStringList writtenOrderFaults(const QStringList& tables, const QString& where) {
    QStringList faults;
    int step = 0;
    QString last;
    for (const QString& table : tables) {
        const auto allowed = writtenSteps().constFind(table);
        if (allowed == writtenSteps().constEnd()) continue;
        // The earliest allowed step not below the current one is taken, which leaves the most room
        // for later tables. After tbpatient (2), tbinvstockcard counts as step 4; after
        // tbnurseunitdose (5) it counts as step 5. A tbinvent following either has only step 1 and
        // is a fault.
        const auto at = std::find_if(allowed->cbegin(), allowed->cend(), [step](int s) { return s >= step; });
        if (at == allowed->cend()) {
            faults << QStringLiteral("%1 (step %2 of the written order) taken after %3 (step %4) in %5")
                          .arg(table)
                          .arg(allowed->last())
                          .arg(last)
                          .arg(step)
                          .arg(where.isEmpty() ? QStringLiteral("(no scope)") : where);
            // Step and last stay as they were, so the next table is judged against the last one
            // that was in order.
            continue;
        }
        step = *at;
        last = table;
    }
    return faults;
}

QStringList LockOrders::take(const QStringList& tables, const QString& where) {
    QStringList faults;
    // Each table is paired with all that follow it: A, B, C gives A|B, A|C and B|C. A table should
    // be listed once, since A, B, A would set A|B against B|A within the same call.
    for (qsizetype i = 0; i < tables.size(); ++i)
        for (qsizetype j = i + 1; j < tables.size(); ++j) {
            // The first direction seen stands. Once A|B is kept, a later B, A is reported with
            // both places and not stored, so it is reported again each time it recurs.
            const auto reverse = m_pairs.constFind(pairKey(tables[j], tables[i]));
            if (reverse != m_pairs.constEnd())
                faults << fault(tables[i], tables[j], where, *reverse);
            else if (!m_pairs.contains(pairKey(tables[i], tables[j])))
                m_pairs.insert(pairKey(tables[i], tables[j]), where);
        }
    return faults;
}

LockOrders& processLockOrders() {
    static LockOrders orders;
    return orders;
}

void writeLockOrders() {
    const QString folder = statementsFolder();
    if (folder.isEmpty() || processLockOrders().pairs().isEmpty()) return;
    QDir().mkpath(folder);
    QJsonObject pairs;
    for (auto it = processLockOrders().pairs().cbegin(); it != processLockOrders().pairs().cend(); ++it)
        pairs.insert(it.key(), it.value());
    // Program name and process number keep test processes running side by side from overwriting
    // each other's file.
    QFile file(QDir(folder).filePath(QStringLiteral("%1-%2")
                                         .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName())
                                         .arg(QCoreApplication::applicationPid()) +
                                     kSuffix));
    if (file.open(QIODevice::WriteOnly)) file.write(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
}

QStringList lockOrderFaultsOfTheSuite() {
    LockOrders suite;
    QStringList faults;
    const QDir folder(statementsFolder());
    // Sorted by name, so the same files give the same faults in the same order. One file holds a
    // pair in one direction only, so a fault here is between two files.
    for (const QString& name : folder.entryList({u'*' + kSuffix}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QJsonObject pairs = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            faults << suite.take(it.key().split(u'|'), it.value().toString());
    }
    // Several processes may run the same two units of work and give the same text; it is told
    // once.
    faults.removeDuplicates();
    return faults;
}

}  // namespace tablora::test
