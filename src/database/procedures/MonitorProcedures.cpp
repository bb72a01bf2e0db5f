/*
 * Answers the polls that watch for waiting work: station requests, discharge notices, station
 * returns and drugs near expiry. The request procedures come in two kinds, one that only tells
 * whether something waits and one that counts patients, and both build their conditions in
 * pendingWhere so that they agree on what is waiting. The functions only read, so they can be
 * called repeatedly and in any order.
 */
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/WorkQueue.h"

#include <QDate>
#include <algorithm>

namespace tablora {

namespace {

// The column carries no table name, so this condition fits only where a single table in scope has
// a RecordStatus.
const QString kOpen = openStatus(QStringLiteral("RecordStatus"));

QString revenue(const ProcArgs& a) { return a.text(QStringLiteral("REVENUEID")).trimmed(); }

// Returns the FROM and WHERE text with one placeholder, for RevenueID, and leaves it open at the
// end so that callers can add further conditions or a LIMIT. inOut is written into the SQL, not
// bound, so pass only fixed codes such as the "I" and "O" used below.
QString pendingWhere(const QString& inOut, bool emergencyRoom) {
    QString where = QStringLiteral(" FROM STATION..tbNurseCommunicationFile WHERE ") + kOpen +
                    QStringLiteral(" AND RevenueID = ? AND InOut = '") + inOut + u'\'';
    // The table has no alias here, so its full name is passed. Only the poll takes this branch;
    // the count passes false and joins the visits itself.
    if (emergencyRoom)
        where += QStringLiteral(" AND ") + emergencyRoomVisit(QStringLiteral("tbNurseCommunicationFile"));
    return where;
}

// One row tells the poll that requests wait; it reads nothing more.
Recordset pendingExists(Database& db, const ProcArgs& a, const QString& inOut, bool emergencyRoom) {
    return db.open(QStringLiteral("SELECT IDNum") + pendingWhere(inOut, emergencyRoom) + QStringLiteral(" LIMIT 1"),
                   {revenue(a)});
}

// The badge counts the patients whose requests wait: one step of the pending
// index per patient (the next patient after the last, which the index gives
// without sorting), never one per line; an emergency-room visit is looked up
// once per patient, joined by the visit's key.
Recordset pendingCount(Database& db, const ProcArgs& a, const QString& inOut, bool emergencyRoom) {
    // With open lines for patients 101, 101 and 103, MIN gives 101, the next step 103, and the one
    // after null. The inner SELECT yields null rather than no row when nobody is left, so the IS
    // NOT NULL test is what ends the recursion.
    const QString patients = QStringLiteral("WITH RECURSIVE p(IDNum) AS (SELECT MIN(IDNum)") +
                             pendingWhere(inOut, false) + QStringLiteral(" UNION ALL SELECT (SELECT IDNum") +
                             pendingWhere(inOut, false) +
                             QStringLiteral(
                                 " AND IDNum > p.IDNum ORDER BY IDNum LIMIT 1) FROM p "
                                 "WHERE p.IDNum IS NOT NULL) ");
    // COUNT(p.IDNum) skips the closing null, so the example gives 2 and an empty queue gives 0;
    // COUNT(*) would be one too high. The revenue is bound twice because pendingWhere appears
    // twice.
    return db.open(
        patients + QStringLiteral("SELECT COUNT(p.IDNum) AS reqCount FROM p") +
            (emergencyRoom ? QStringLiteral(" JOIN ") + emergencyRoomVisits(QStringLiteral("p")) : QString()),
        {revenue(a), revenue(a)});
}

// Counts open notices only, so it can be lower than the rows of the notice list, which also shows
// cleared ones of admitted patients.
Recordset noticeCount(Database& db, const ProcArgs& a) {
    return db.open(QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION..tbNurseDischargeNotice "
                                  "WHERE RevenueID = ? AND ") +
                       emptyDate(QStringLiteral("ClearDate")),
                   {revenue(a)});
}

// A row means that the admission has a notice, cleared or not. The revenue is fixed because the
// procedure takes only the admission.
Recordset noticeWarning(Database& db, const ProcArgs& a) {
    return db.open(QStringLiteral("SELECT NoticeID, IDNum, NoticeDate FROM STATION..tbNurseDischargeNotice "
                                  "WHERE IDNum = ? AND RevenueID = 'PH' LIMIT 1"),
                   {a.text(QStringLiteral("IDNUM")).trimmed()});
}

// Station returns that wait for the pharmacy.
Recordset confirmReturnMeds(Database& db, const ProcArgs&) {
    // A null isPosted counts as not yet posted.
    return db.open(QStringLiteral("SELECT CreditMemo, IDNum, StationID FROM tbPharmaCommunication "
                                  "WHERE RevenueID = 'PC' AND ISNULL(isPosted, 0) = 0 AND ") +
                   kOpen + QStringLiteral(" LIMIT 1"));
}

// Active items of the main pharmacy whose nearest lot expires within 90 days: a
// range of the expiry index, every expiry (date, or date and time) before the day after,
// less an expiry left unset.
Recordset expiringDrugs(Database& db, const ProcArgs&) {
    const QDate today = db.serverNow().date();
    // On 1 January of a leap year, 90 days on is 31 March, so the bound is 1 April. Compared as
    // text, an expiry of 31 March with a time still sorts below it; a bound of "up to 31 March"
    // would lose that one.
    const QDate dayAfter = std::max(today, today.addDays(90)).addDays(1);
    // There is no lower bound at today, so stock that has already expired is listed too, and
    // first.
    return db.open(QStringLiteral("SELECT i.ItemID, m.ItemName, i.OnHand, i.ExpiryDate FROM tbInvent i "
                                  "LEFT JOIN tbInvMaster m ON m.ItemID = i.ItemID "
                                  "WHERE i.LocationID = '20' AND i.ItemStatus = 0 AND i.ExpiryDate > '' "
                                  "AND i.ExpiryDate < ? AND NOT ") +
                       emptyDate(QStringLiteral("i.ExpiryDate")) +
                       QStringLiteral(" AND i.OnHand > 0 ORDER BY i.ExpiryDate, i.ItemID"),
                   {dayAfter.toString(QStringLiteral("yyyy-MM-dd"))});
}

}  // namespace

// The six request procedures differ only in the direction code, the emergency-room flag and
// whether they poll or count.
void registerMonitorProcedures(ProcedureRegistry& registry) {
    const QVector<ProcParam> rev{textParam("@REVENUEID", 5)};
    registry.add({QStringLiteral("PharmaCsr_Check_Communication_In"), rev,
                  [](Database& db, const ProcArgs& a) { return pendingExists(db, a, QStringLiteral("I"), false); }});
    registry.add({QStringLiteral("PharmaCsr_Check_Communication_Out"), rev,
                  [](Database& db, const ProcArgs& a) { return pendingExists(db, a, QStringLiteral("O"), false); }});
    registry.add({QStringLiteral("PharmaCsr_Check_Communication_Out_ER"), rev,
                  [](Database& db, const ProcArgs& a) { return pendingExists(db, a, QStringLiteral("O"), true); }});
    registry.add({QStringLiteral("PharmaCsr_Check_Communication_In_Count"), rev,
                  [](Database& db, const ProcArgs& a) { return pendingCount(db, a, QStringLiteral("I"), false); }});
    registry.add({QStringLiteral("PharmaCsr_Check_Communication_Out_Count"), rev,
                  [](Database& db, const ProcArgs& a) { return pendingCount(db, a, QStringLiteral("O"), false); }});
    registry.add({QStringLiteral("PharmaCsr_Check_Communication_Out_Count_ER"), rev,
                  [](Database& db, const ProcArgs& a) { return pendingCount(db, a, QStringLiteral("O"), true); }});
    registry.add({QStringLiteral("Pharma_LoadDischargeNoticeCount"), rev, noticeCount});
    registry.add({QStringLiteral("Pharma_LoadDischargeNoticeWarning"), {textParam("@IDNUM", 15)}, noticeWarning});
    registry.add({QStringLiteral("Pharma_ConfirmReturnMeds"), {}, confirmReturnMeds});
    registry.add({QStringLiteral("sp_inv_PharmaExpiringDrugs"), {}, expiringDrugs});
}

}  // namespace tablora
