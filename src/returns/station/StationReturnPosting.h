#pragma once
#include <QList>
#include <QSet>
#include <QString>

namespace tablora {

class EntryLines;

// The request a station filed and the patient it names.
struct StationReturnHeader {
    QString patientId;
    QString hospitalNumber;
    QString creditMemo;  // the station's number
    QString doctorCode;
    QString roomNumber;  // "OP" for an out-patient
    QString remarks;     // as typed
    qint16 shift = 0;    // the working shift the window saves in
};

// Where station returns bring their items back: the main pharmacy.
inline const char* const kStationReturnLocation = "20";

// Posts a station's return request from the lines of the posting window,
// inside the caller's unit of work, whose re-checks locked the issued lines
// (`lockIssuedLines`) and found each asking back no more than is left of its
// slip's line: a stock-card return line each, the request rows marked
// processed, rows the pharmacist removed deleted. Each line's request row id
// is its request number; its amount is valued again there
// (`SlipLine::takeBack`), and the line shows what posted.
class StationReturnPosting {
public:
    StationReturnPosting(EntryLines& lines, StationReturnHeader header);

    enum class Outcome { Posted, NothingPosted, Refused };
    // Refused: a line's item is not kept at the returns' location
    // (notKeptRow), a line asks back more than is left on its slip
    // (overLimitRow), a line's request row was posted or cancelled at another
    // workstation since the load (closedRow), or no number could be given
    // (the user has been told).
    Outcome post(const QList<qint64>& removedRows);
    QString number() const { return m_number; }
    const QList<int>& postedRows() const { return m_posted; }
    int overLimitRow() const { return m_overLimitRow; }
    int notKeptRow() const { return m_notKeptRow; }
    int closedRow() const { return m_closedRow; }
    // The save's number when a line is to post, taken before the issued lines
    // are held (the order of tables every save keeps); post() takes it itself
    // when it was not.
    void takeNumber();

private:
    bool postRow(int row);
    void deleteRequestRow(qint64 id) const;
    EntryLines& m_lines;
    StationReturnHeader m_header;
    QString m_number;
    QList<int> m_posted;
    int m_overLimitRow = 0;
    int m_notKeptRow = 0;
    int m_closedRow = 0;
};

// Holds, inside the open unit of work, the request rows of the lines and of those the pharmacist
// removed, which the save marks or deletes on what it read of them.
void holdRequestRows(const EntryLines& lines, const QList<qint64>& removedRows);
// Those of the request rows still open (neither posted nor cancelled), read in one statement a part.
QSet<qint64> openRequestRows(const QList<qint64>& ids, const QString& hospitalNumber, const QString& patientId);

}  // namespace tablora
