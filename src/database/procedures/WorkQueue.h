#pragma once
#include "database/Recordset.h"

#include <QString>

namespace tablora {

class Database;

// The work-queue lists split at the server's day: rows stamped from its start
// (serverToday, bound to the "?") are "current", earlier ones "previous".
QString serverToday(Database& db);
QString dateCondition(const QString& column, bool current);

// A row is pending while its status is null, '' or ' '. Written in the words of
// the partial index of pending ward requests (db/schema/STATION.sql), which a
// statement uses only when it states the rule so.
QString openStatus(const QString& column);
// The row's patient (IDNum of the table given) is an emergency-room visit: one
// look-up of the visit per row.
QString emergencyRoomVisit(const QString& table);
// The same as a join (its table and ON clause): a visit's key is unique, so a
// row joins at most one visit.
QString emergencyRoomVisits(const QString& table);

// Patients with pending ward requests (the open rows of STATION..tbNurseCommunicationFile),
// one row per patient and requesting station: 0 hospital #, 1 patient id, 2 name, 3 room,
// 4 station, 5 station id, 6 first request, 7 "*" for a stat request, 8 pending lines.
// option 1 the station given, 2 every station; sorted 2 by name, 1 first in first out,
// otherwise by patient id; search narrows to names or ids beginning with it.
Recordset pendingRequestPatients(Database& db, const QString& station, const QString& search, int option, int sorted,
                                 const QString& inOut, bool emergencyRoomOnly);

}  // namespace tablora
