#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"

namespace tablora {

namespace {
ProcParam text(const char* name, int size) { return {QLatin1String(name), ParamType::Text, size}; }
}  // namespace

void registerTranscriptionProcedures(ProcedureRegistry& registry) {
    // The items of a patient's note still to be sold: neither revoked nor sold.
    // A note may name a generic or a stock item.
    registry.add({QStringLiteral("Drug_ListTranscription"),
                  {text("@IDNum", 20), text("@RoomID", 20), text("@RevenueID", 5)},
                  [](Database& db, const ProcArgs& a) {
                      return db.open(QStringLiteral(
                                         "SELECT t.ItemID AS [Generic Code], "
                                         "ISNULL(g.GenericName, ISNULL(m.ItemName, '')) AS [Generic Name], "
                                         "t.Quantity AS [Quantity], ISNULL(t.DosageID, '') AS [Dosage], "
                                         "ISNULL(t.Remarks, '') AS [Remarks], ISNULL(t.RequestNum, '') AS [RequestNum] "
                                         "FROM STATION..tbNurseTranscription t "
                                         "LEFT JOIN tbForGeneric g ON g.GenericID = t.ItemID "
                                         "LEFT JOIN tbInvMaster m ON m.ItemID = t.ItemID "
                                         "WHERE t.IDNum = ? AND ISNULL(t.RoomID, '') = ? AND t.RevenueID = ? "
                                         "AND ISNULL(t.RecordStatus, '') NOT IN ('R', 'P') ORDER BY t.TranscriptionID"),
                                     {a.text("IDNum"), a.text("RoomID"), a.text("RevenueID")});
                  }});
}

}  // namespace tablora
