#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "suite/DrugService.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

class DrugCounters : public QObject {
    Q_OBJECT
private slots:
    void countersShowAndMoveOn() {
        test::Fixture f;
        DrugService drug;
        QVERIFY(drug.InitConnection(f.db().connectionString()));
        auto& c = drug.Drug.Chargeslip;
        QCOMPARE(c.CurrentDispensingChargeSlip(), QString("00000001"));
        c.UpdateDispensingChargeSlip();
        c.UpdateDispensingChargeSlip();
        QCOMPARE(c.CurrentDispensingChargeSlip(), QString("00000003"));
        QCOMPARE(c.CurrentDispensingChargeSlip("2026000101"), QString("2026000101-001"));
        c.UpdateDispensingChargeSlip("2026000101");
        QCOMPARE(c.CurrentDispensingChargeSlip(" 2026000101 "), QString("2026000101-002"));
        QCOMPARE(c.CurrentDispensingChargeSlip(), QString("00000003"));
        c.UpdateCreditMemo();
        QCOMPARE(c.CurrentCreditMemo(), QString("CM0000002"));
        QCOMPARE(c.CurrentAdjustmentSlip(), QString("AS0000001"));
        {
            UnitOfWork work(f.db());
            QCOMPARE(c.TakeAdjustmentSlip(), QString("AS0000001"));
        }
        QCOMPARE(c.CurrentAdjustmentSlip(), QString("AS0000001"));
    }

    // The component's line and the shared module's wrapper take the same positions.
    void appendStockCardWritesTheWrappersLine() {
        test::Fixture f;
        DrugService drug;
        QVERIFY(drug.InitConnection(f.db().connectionString()));
        QVariantList values{"000458",
                            "2026000101",
                            "100001",
                            "12/12/2026 09:30:00",
                            "00001001",
                            4,
                            0,
                            9.12,
                            "1002",
                            "TID",
                            "D001",
                            "20",
                            "NS2",
                            "201",
                            2,
                            "PH",
                            "PH",
                            "",
                            "",
                            "remark",
                            "R1",
                            "I",
                            1,
                            1,
                            "",
                            1002,
                            "",
                            "WS-TEST",
                            "12/31/2024",
                            1,
                            "000458"};
        drug.Drug.AppendStockCard(values);
        Drug_AppendStockCard(values);
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard ORDER BY StockCardID");
        QCOMPARE(rs.RecordCount(), 2);
        QCOMPARE(rs.text("RoomID"), QString("201"));
        const QStringList same{"HospNum",          "IdNum",      "ItemID",        "TransDate",    "RefNum",
                               "Quantity",         "Amount",     "UserID",        "RequestByID",  "LocationID",
                               "TargetLocationID", "Shift",      "RevenueID",     "SummaryCode",  "Remark",
                               "RequestNumber",    "InOut",      "Communication", "PostOrReturn", "DispenserCode",
                               "Sequence",         "ReportDate", "Senior",        "AcctNum"};
        const QVariantList first = rs.rows().at(0);
        const QVariantList second = rs.rows().at(1);
        for (const QString& column : same) {
            const int i = rs.fieldIndex(column);
            QVERIFY2(first.at(i) == second.at(i), qPrintable(column));
        }
        QCOMPARE(rs.text("ReportDate"), QString("2024-12-31 00:00:00"));
        QCOMPARE(rs.value("Senior").toInt(), 1);
        rs.MoveNext();
        QCOMPARE(rs.text("RoomID"), QString("OP"));
    }

    void omittedPositionsTakeDefaults() {
        test::Fixture f;
        DrugService drug;
        QVERIFY(drug.InitConnection(f.db().connectionString()));
        drug.Drug.AppendStockCard({"000458", "2026000101", "100001", QVariant(), "00001001", 2});
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard");
        QCOMPARE(rs.text("ReportDate"), QString("1899-12-30 00:00:00"));
        QVERIFY(!rs.text("TransDate").isEmpty());
        QCOMPARE(rs.value("Senior").toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(AppError, drug.Drug.AppendStockCard(QVariantList(32, 0)));
    }
};

TABLORA_TEST(DrugCounters)
#include "tst_DrugCounters.moc"
