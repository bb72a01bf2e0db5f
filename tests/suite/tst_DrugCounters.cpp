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
        // The counters move inside a save, as every posting moves them.
        const auto inSave = [&f](const std::function<void()>& move) {
            UnitOfWork save(f.db());
            move();
            save.commit();
        };
        inSave([&] {
            c.UpdateDispensingChargeSlip();
            c.UpdateDispensingChargeSlip();
        });
        QCOMPARE(c.CurrentDispensingChargeSlip(), QString("00000003"));
        QCOMPARE(c.CurrentDispensingChargeSlip("2026000101"), QString("2026000101-001"));
        inSave([&] { c.UpdateDispensingChargeSlip("2026000101"); });
        QCOMPARE(c.CurrentDispensingChargeSlip(" 2026000101 "), QString("2026000101-002"));
        QCOMPARE(c.CurrentDispensingChargeSlip(), QString("00000003"));
        inSave([&] { c.UpdateCreditMemo(); });
        QCOMPARE(c.CurrentCreditMemo(), QString("CM0000002"));
        QCOMPARE(c.CurrentAdjustmentSlip(), QString("AS0000001"));
        {
            UnitOfWork work(f.db());
            QCOMPARE(c.TakeAdjustmentSlip(), QString("AS0000001"));
        }
        QCOMPARE(c.CurrentAdjustmentSlip(), QString("AS0000001"));
    }

    void omittedValuesTakeDefaults() {
        test::Fixture f;
        DrugService drug;
        QVERIFY(drug.InitConnection(f.db().connectionString()));
        StockCardLine line;
        line.hospNum = "000458";
        line.idNum = "2026000101";
        line.itemId = "100001";
        line.refNum = "00001001";
        line.quantity = 2;
        QVERIFY(drug.Drug.AppendStockCard(line));
        Recordset rs = f.db().open("SELECT * FROM tbInvStockCard");
        QCOMPARE(rs.text("ReportDate"), QString("1899-12-30 00:00:00"));
        QVERIFY(!rs.text("TransDate").isEmpty());
        QCOMPARE(rs.value("Senior").toInt(), 0);
    }
};

TABLORA_TEST(DrugCounters)
#include "tst_DrugCounters.moc"
