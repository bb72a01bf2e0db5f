/*
 * Checks the grid of a patient's earlier orders beside the request lines, and the drug profile
 * report opened from the same window. Earlier issues are written straight into the stock card
 * before the window loads, because loading fills the grid for the first line. Later cases change a
 * line in memory or pick another one and call LoadListProfile themselves to refill the grid. The
 * report case reads the values handed to frmView from inside the queued dialog handler.
 */
#include "RequestFixture.h"
#include "dispensing/request/CommEntryGrid.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {
const QString kPatient = QString::fromLatin1(test::RequestFixture::kPatient);

// Form_Load reads the patient and the station, so both are set before it runs. The window is not
// shown, which the grid checks do not need.
void open(frmCommEntry& w) {
    w.PatientID = kPatient;
    w.RequestedStationID = QStringLiteral("NS1");
    w.Form_Load();
}

QStringList headers(const FlexGrid& g) {
    QStringList h;
    for (int c = 0; c < g.Cols(); ++c) h << g.TextMatrix(0, c).trimmed();
    return h;
}

QStringList rowOf(const FlexGrid& g, int row) {
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(row, c);
    return cells;
}

// Dosage and remark are the same in every row, so the cases tell rows apart by item, time and
// quantity. The PH code is the one the window's own save writes.
void earlierIssue(test::Fixture& f, const QString& item, const QString& when, double quantity) {
    f.exec(
        "INSERT INTO tbInvStockCard (SummaryCode, IdNum, ItemID, TransDate, RefNum, Quantity, DosageID, Remark) "
        "VALUES ('PH', ?, ?, ?, 'OLD', ?, 'TID', 'AFTER MEALS')",
        {kPatient, item, when, quantity});
}
}  // namespace

class CommEntryProfile : public QObject {
    Q_OBJECT
private slots:
    void noEarlierOrderShowsHeadersAndOneEmptyRow() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        const FlexGrid& p = *w.flexMSHPrevious;
        QCOMPARE(headers(p), (QStringList{"Trans. Date", "Frequency", "Quantity", "Dosage", "Remark"}));
        QCOMPARE(p.Rows(), 2);
        QCOMPARE(rowOf(p, 1).join(""), QString());
        QCOMPARE(p.ColWidth(4), 2 * p.ColWidth(0));
    }

    void earlierOrdersOfTheItemNewestFirst() {
        test::RequestFixture f;
        earlierIssue(f, "I01", "2026-12-10 08:00:00", 2);
        earlierIssue(f, "I01", "2026-12-11 08:00:00", 4);
        earlierIssue(f, "I02", "2026-12-11 09:00:00", 9);
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        const FlexGrid& p = *w.flexMSHPrevious;
        QCOMPARE(p.Rows(), 3);
        // The date cell is cut off here and checked by its date part below, so its exact format is
        // left open. TID appears twice: as the code under Frequency and spelled out under Dosage.
        QCOMPARE(rowOf(p, 1).mid(1), (QStringList{"TID", "4", "THREE TIMES A DAY", "AFTER MEALS"}));
        QVERIFY(p.TextMatrix(1, 0).contains("2026-12-11"));
        QVERIFY(p.TextMatrix(2, 0).contains("2026-12-10"));
    }

    void aDiscontinuedLineGetsItsMark() {
        test::RequestFixture f;
        earlierIssue(f, "I01", "2026-12-10 08:00:00", 2);
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        // The mark depends on the line as it stands in the window, not on a stored row. The
        // remarks carry blanks and uneven dashes on purpose, and the reload below adds the marked
        // row after the earlier issue.
        w.lines->edit(1, [&](EntryLine& l) { l.remarks = " --Issued--- "; });
        w.lines->edit(1, [&](EntryLine& l) { l.dosage = "XXX"; });
        w.LoadListProfile(w.lblPatInfo[7]->text(), "I01", 1);
        const FlexGrid& p = *w.flexMSHPrevious;
        QCOMPARE(p.Rows(), 3);
        QCOMPARE(p.TextMatrix(2, 0), QString("Discontinued"));
    }

    void aGenericLineListsTheGenericsOrders() {
        test::RequestFixture f;
        f.exec("UPDATE tbInvMaster SET GenericID = '7' WHERE ItemID = 'I01'");
        earlierIssue(f, "I01", "2026-12-10 08:00:00", 2);
        // This request names generic 7 in place of an item. I01 belongs to that generic, so its
        // earlier issue is listed, and a product name column is added because several products can
        // share one generic.
        f.request("R3", "7", 2, "D1", 1);
        f.request("R1", "I02", 1);
        frmCommEntry w;
        open(w);
        w.LoadListProfile(w.lblPatInfo[7]->text(), w.grdItemList->TextMatrix(1, col::Code), 1);
        const FlexGrid& p = *w.flexMSHPrevious;
        QCOMPARE(headers(p), (QStringList{"Trans. Date", "Product Name", "Frequency", "Quantity", "Dosage", "Remark"}));
        QCOMPARE(p.TextMatrix(1, 1), QString("PARACETAMOL 500 MG"));
        QCOMPARE(p.ColWidth(1), 2 * p.ColWidth(0));
        // Another line brings the item layout back.
        w.LoadListProfile(w.lblPatInfo[7]->text(), w.grdItemList->TextMatrix(2, col::Code), 2);
        QCOMPARE(p.Cols(), 5);
    }

    void theProfileGetsTheHeader() {
        test::RequestFixture f;
        test::useSourceReports();
        f.request("R1", "I01", 3);
        frmCommEntry w;
        open(w);
        frmViewInputs seen;
        QString shown;
        Prompt::queueDialog([&](QDialog* d) {
            // The inputs are copied while the dialog is open, since the view need not outlive the
            // click. Rejecting it afterwards lets the click return.
            seen = static_cast<frmView&>(*d);
            shown = static_cast<frmView*>(d)->report()->document().text();
            d->reject();
        });
        QTest::mouseClick(w.cmdDrugProfile, Qt::LeftButton);
        QCOMPARE(seen.WhatReport, qint16(16));
        QCOMPARE(seen.PatientName, QString("O'BRIEN, MARK T"));
        QCOMPARE(seen.Doctor, QString("DR. SANTOS, ANA"));
        QCOMPARE(seen.AdmNum, kPatient);
        QCOMPARE(seen.Room, QString("NS1 (101)"));
        QCOMPARE(seen.HospNum, QString("H1"));
        QCOMPARE(seen.Station, QString("NS1 - NURSE STATION 1"));
        // The shown patient's age and sex go with the profile.
        QVERIFY(!seen.Age.isEmpty());
        QCOMPARE(seen.Age, w.lblPatInfo[9]->text());
        QCOMPARE(seen.Sex, QString("M"));
        QVERIFY2(shown.contains("Patient: O'BRIEN, MARK T"), qPrintable(shown));
    }
};

TABLORA_TEST(CommEntryProfile)
#include "tst_CommEntryProfile.moc"
