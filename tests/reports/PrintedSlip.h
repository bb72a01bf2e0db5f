#pragma once
#include "reports/ReportTestSupport.h"
#include "reports/engine/PrintOutcome.h"

#include <QStringList>

namespace tablora::test {

// A charge slip's template under a title of its own: the print server's record names it.
inline const char* kSlipTemplate = R"(
[report]
title = %1
page = A4
[tables]
tbPharmaChargePrint = INVENTORY.dbo.tbPharmaChargePrint
[query]
SELECT Description, Quantity FROM {tbPharmaChargePrint} ORDER BY ChargePrintID
[columns]
Description | Item | 70 | left
Quantity | Qty | 30 | right | 0
)";

inline const QString kSaved = QStringLiteral("The request was saved under charge slip CS0001");
inline const QString kReprint = QStringLiteral("the list of posted medicines");
// The tests' print server's ward printer.
inline const QString kWard = QStringLiteral("Ward_Laser");

// A slip of a few rows under a title of its own.
struct Slip {
    Slip(Fixture& f, const QString& title, int rows = 10) {
        if (f.count("tbPharmaChargePrint") == 0)
            for (int i = 0; i < rows; ++i)
                f.exec("INSERT INTO tbPharmaChargePrint (Description, Quantity) VALUES (?, ?)",
                       {QString("ITEM %1").arg(i), 1 + i});
        writeFile(dir.filePath("Slip.rpt"), QString(kSlipTemplate).arg(title));
        report = Report::open(dir.filePath("Slip.rpt"));
    }
    QTemporaryDir dir;
    ReportPtr report;
};

// What the pharmacist was told of one print after a save: nothing (printed), or the save's message.
struct Told {
    bool printed = false;
    QString message;
};

inline Told printSlip(Report& report) {
    const qsizetype before = shownMessages().size();
    const bool printed = printAfterSave({kSaved, kReprint}, [&] { PrintOut(report); });
    return {printed, shownMessages().mid(before).join(" | ")};
}

}  // namespace tablora::test
