// Saves of a busy hospital's sizes: every list of keys a statement takes is
// sent in parts the hospital's server accepts (at most 2,100 values a
// statement), and the whole list is served.
#include "cash/CashFixture.h"
#include "dispensing/TakeHomeFixture.h"

#include "app/mdlMain.h"
#include "cash/sales/CashSaleGrid.h"
#include "cash/sales/TranscriptionSale.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "dispensing/unitdose/UnitDosePosting.h"
#include "platform/Currency.h"
#include "shared/IssueStockCard.h"
#include "shared/entry/EntryLines.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>

using namespace tablora;

namespace {

constexpr int kLines = 2500;
// What the hospital's server takes in one statement.
constexpr qsizetype kServerValueLimit = 2100;

QString itemCode(int n) { return QStringLiteral("K%1").arg(n, 4, 10, QLatin1Char('0')); }

// Every statement sent stays under the server's limit of values and in its form.
void acceptedByTheServer(const test::SentToServer& sent) {
    for (const ServerStatement& s : sent.statements())
        QVERIFY2(s.values.size() <= kServerValueLimit,
                 qPrintable(QStringLiteral("%1 values: %2").arg(s.values.size()).arg(s.sql.left(200))));
    const QStringList faults = test::faultsOfWhatWasSent(sent);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

}  // namespace

class LongLists : public QObject {
    Q_OBJECT
private slots:
    // The manual, employee and company windows name the approver on a slip's posted lines.
    void theApproverIsNamedOnEveryLineOfALongSlip() {
        test::Fixture f;
        QVector<EntryLine> lines;
        for (int n = 1; n <= kLines; ++n) {
            f.exec("INSERT INTO tbInvStockCard (RefNum, ItemID, Quantity) VALUES ('00000001', ?, 1)", {itemCode(n)});
            EntryLine l;
            l.itemCode = itemCode(n);
            lines << l;
        }
        f.exec("INSERT INTO tbInvStockCard (RefNum, ItemID, Quantity) VALUES ('00000002', 'K0001', 1)");
        EntryLines model(EntryColumns{});
        model.setLines(lines);
        QList<int> rows;
        for (int row = 1; row <= kLines; ++row) rows << row;
        const test::SentToServer sent;
        {
            UnitOfWork work(f.db());
            setOnPostedLines(QStringLiteral("00000001"), model, rows, QStringLiteral("VerifyID = ?"), {"S01"});
            work.commit();
        }
        QCOMPARE(f.count("tbInvStockCard", "VerifyID = 'S01' AND RefNum = '00000001'"), kLines);
        QCOMPARE(f.count("tbInvStockCard", "VerifyID IS NULL"), 1);
        acceptedByTheServer(sent);
    }

    // A transcription note of 2,500 lines sold at once: every row of the note marked sold.
    void aLongNoteIsSoldWhole() {
        test::CashFixture f;
        f.exec(
            "INSERT INTO tbPharmaCashNumber (CashNumber, DrugNumber, NonDrugNumber, ReportDate, ReportStatus) "
            "VALUES (1, 1, 1, '2026-12-12 00:00:00', 'O')");
        f.exec("UPDATE tbInvent SET OnHand = 10000 WHERE ItemID = '100001'");
        QVector<EntryLine> lines;
        for (int n = 1; n <= kLines; ++n) {
            f.exec(
                "INSERT INTO STATION..tbNurseTranscription (RequestNum, IDNum, RoomID, RevenueID, ItemID, Quantity) "
                "VALUES (?, 'P1', '101', 'PH', '100001', 1)",
                {QStringLiteral("RQ%1").arg(n)});
            EntryLine l;
            l.itemCode = QStringLiteral("100001");
            l.description = QStringLiteral("PARACETAMOL");
            l.issued = 1;
            l.amount = Currency::fromDouble(6);
            l.classification = QStringLiteral("A");
            l.sourceRow = f.scalar("SELECT MAX(TranscriptionID) FROM STATION..tbNurseTranscription").toLongLong();
            lines << l;
        }
        EntryLines model(cashSaleColumns(11400));
        model.setLines(lines);
        const test::SentToServer sent;
        const QStringList slips = PostCashSale({"DELA CRUZ, JUAN", "", "", 1, QDate(2026, 12, 12)}, model);
        QCOMPARE(slips.size(), (kLines + 5) / 6);
        QCOMPARE(f.count("STATION..tbNurseTranscription", "RecordStatus = 'P'"), kLines);
        QCOMPARE(f.count("tbInvStockCard", "HospNum = 'CASH'"), kLines);
        acceptedByTheServer(sent);
    }

    // A take-home of 2,500 lines saved through its window: each home-medicine row served.
    void aLongTakeHomeIsServedWhole() {
        test::TakeHomeFixture f;
        const qint16 kept = gMaxReceiptEntry;
        gMaxReceiptEntry = kLines;
        for (int n = 1; n <= kLines; ++n) {
            f.item(itemCode(n), QStringLiteral("DRUG %1").arg(n), "10 MG", 10, 100, QStringLiteral("48") + itemCode(n));
            f.homeMed(QStringLiteral("H%1").arg(n), itemCode(n), 2);
        }
        frmCommEntryPres w;
        test::openTakeHome(w);
        QCOMPARE(w.lines->Rows(), kLines + 1);
        const test::SentToServer sent;
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        gMaxReceiptEntry = kept;
        QCOMPARE(Prompt::shownTexts(), QStringList());
        QCOMPARE(f.count("STATION..tbNurseHomeMeds", "RecordStatus = 'P' AND ReferenceNum = '00000001'"), kLines);
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00000001'"), kLines);
        acceptedByTheServer(sent);
    }

    // The unit dose's 2,500 orders of once a day re-checked under the lock: the last one, issued
    // elsewhere since the load, is found.
    void aLongUnitDoseFindsTheLastOrderIssuedElsewhere() {
        test::RequestFixture f;
        const QString patient = QString::fromLatin1(test::RequestFixture::kPatient);
        QVector<EntryLine> lines;
        UnitDoseOrders orders;
        for (int n = 1; n <= kLines; ++n) {
            f.exec(
                "INSERT INTO STATION..tbNurseUnitDose (IdNum, ItemID, DosageID, Quantity, Amount, StationID) "
                "VALUES (?, ?, 'OD', 1, 10, 'NS1')",
                {patient, itemCode(n)});
            EntryLine l;
            l.itemCode = itemCode(n);
            l.description = itemCode(n);
            l.dosage = QStringLiteral("OD");
            l.issued = 1;
            lines << l;
            UnitDoseOrder order;
            order.id = f.scalar("SELECT MAX(UnitDoseID) FROM STATION..tbNurseUnitDose").toLongLong();
            order.itemCode = itemCode(n);
            order.dosage = QStringLiteral("OD");
            order.quantity = 1;
            order.amount = Currency::fromDouble(10);
            order.oncePerDay = true;
            orders.insert(n, order);
        }
        f.exec(
            "INSERT INTO tbInvStockCard (IdNum, ItemID, RefNum, RevenueID, Quantity, TransDate) "
            "VALUES (?, ?, 'ELSEWHERE', 'PH', 1, GETDATE())",
            {patient, itemCode(kLines)});
        EntryLines model(EntryColumns{});
        model.setLines(lines);
        const test::SentToServer sent;
        Refusal refusal;
        {
            UnitOfWork work(f.db());
            // The save's number step checks the stock card for its number before the orders are re-checked.
            f.db().openHeld(QStringLiteral("SELECT RefNum FROM ") + heldTable(QStringLiteral("tbInvStockCard")) +
                                QStringLiteral(" WHERE RefNum = CAST(? AS VARCHAR(100))"),
                            {QStringLiteral("UD0000001")});
            refusal = ordersSinceLoad(model, orders, {}, patient);
        }
        QVERIFY2(refusal.text().contains(QStringLiteral("line %1: %2 --Issued--").arg(kLines).arg(itemCode(kLines))),
                 qPrintable(refusal.text()));
        QVERIFY(!refusal.text().contains(QStringLiteral("line 1:")));
        acceptedByTheServer(sent);
    }
};

TABLORA_TEST(LongLists)
#include "tst_LongLists.moc"
