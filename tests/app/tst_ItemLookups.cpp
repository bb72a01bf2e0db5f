#include "app/ItemLookups.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "suite/ItemFacts.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {
const QDateTime kNow(QDate(2026, 12, 12), QTime(10, 30));

void items(test::Fixture& f) {
    f.exec(
        "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES "
        "('07', 'Dangerous Drugs (PDEA Regulated)'), ('14', 'Regulated Dangerous Drug'), ('15', 'Dangerous "
        "chemicals'), "
        "('01', 'ANTIBIOTICS')");
    f.exec("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('TAB', 'TABLET')");
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, BrandName, Barcode, GenericID, ItemClassificationID, "
        "UnitOfMeasureID, isMDRP, AntibioticClassID, DuplicateBarcode) VALUES "
        "('100017', 'TRAMADOL', '50 MG', 'DOLOTRAM', '4800017', 'G17', '07', 'TAB', 0, NULL, 1), "
        "('100018', 'MORPHINE', '10 MG/ML', NULL, '4800018', 'G18', '14', NULL, NULL, '', 0), "
        "('100019', 'THINNER', '1 L', 'X', NULL, NULL, '15', 'NONE', 1, '4', NULL), "
        "('100004', 'CO-AMOXICLAV', '625 MG', 'AMOCLAV', '4800004', 'G04', '01', 'TAB', 1, '1', 1)");
    f.exec("INSERT INTO tbInvent (ItemID, LocationID) VALUES ('100017', '20'), ('100018', '186')");
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, s2number, s2expiry) VALUES "
        "('D001', 'BAUTISTA', 'S2-1', '2027-06-30 00:00:00'), ('D002', 'LIM', '', '2027-06-30 00:00:00'), "
        "('D003', 'OCAMPO', 'S2-3', '2026-12-12 09:00:00'), ('D004', 'DEL ROSARIO', NULL, NULL), "
        "('D005', 'SORIANO', 'S2-5', '2026-12-12 11:00:00')");
}

FlexGrid* gridOf(const QStringList& itemsInRows) {
    auto* grid = new FlexGrid;
    grid->setCols(3);
    grid->setRows(itemsInRows.size() + 1);
    for (int r = 0; r < itemsInRows.size(); ++r) grid->setTextMatrix(r + 1, 1, itemsInRows[r]);
    return grid;
}
}  // namespace

class ItemLookups : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void oneValueLookups_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("mdrp");
        QTest::addColumn<QString>("color");
        QTest::newRow("brand, unit, class 1") << "100004"
                                              << "AMOCLAV"
                                              << "TABLET" << 1 << "16711935";
        QTest::newRow("nulls") << "100018"
                               << ""
                               << "0" << 0 << "";
        QTest::newRow("unknown unit, class 4") << "100019"
                                               << "X"
                                               << "0" << 1 << "33023";
        QTest::newRow("unknown item") << "999"
                                      << ""
                                      << "" << 0 << "";
    }
    void oneValueLookups() {
        QFETCH(QString, item);
        test::Fixture f;
        items(f);
        const ItemFacts facts = ReadItemFacts(item, "20");
        QTEST(facts.brandName, "brand");
        QTEST(facts.unitOfMeasure, "unit");
        QTEST(int(facts.mdrp), "mdrp");
        QTEST(GetAntibioticClassColor(item), "color");
    }

    void antibioticColours_data() {
        QTest::addColumn<QVariant>("cls");
        QTest::addColumn<QString>("color");
        QTest::newRow("1") << QVariant("1") << "16711935";
        QTest::newRow("2") << QVariant("2") << "16711680";
        QTest::newRow("3") << QVariant("3") << "49152";
        QTest::newRow("4") << QVariant("4") << "33023";
        QTest::newRow("5") << QVariant("5") << "12583104";
        QTest::newRow("6") << QVariant("6") << "";
        QTest::newRow("leading blank") << QVariant(" 1") << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void antibioticColours() {
        QFETCH(QVariant, cls);
        test::Fixture f;
        f.exec("INSERT INTO tbInvMaster (ItemID, AntibioticClassID) VALUES ('1', ?)", {cls});
        QTEST(GetAntibioticClassColor("1"), "color");
    }

    void itemByBarcodeOrGeneric() {
        test::Fixture f;
        items(f);
        QCOMPARE(GetItemByBarcode("4800017"), QString("100017"));
        QCOMPARE(GetItemByBarcode("100017"), QString("100017"));
        QCOMPARE(GetItemByBarcode("NO'SUCH"), QString("NO'SUCH"));
        QCOMPARE(GetItemByGeneric("G18"), QString("100018"));
        QCOMPARE(GetItemByGeneric("G99"), QString("G99"));
        f.exec("DROP TABLE tbInvMaster");
        // An empty text asks nothing, so no error from the missing table.
        QCOMPARE(GetItemByBarcode(""), QString());
        QCOMPARE(GetItemByGeneric(""), QString());
        QVERIFY_THROWS_EXCEPTION(AppError, GetItemByBarcode("4800017"));
    }

    void duplicateBarcode_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("perUnit");
        QTest::newRow("per unit") << " 100017 " << true;
        QTest::newRow("one per line") << "100018" << false;
        QTest::newRow("null flag") << "100019" << true;
        QTest::newRow("no row") << "999" << true;
    }
    void duplicateBarcode() {
        QFETCH(QString, item);
        test::Fixture f;
        items(f);
        QTEST(IsDuplicateBarcode(item, "TRAMADOL50 MG"), "perUnit");
    }

    void purchasesLeftThisMonth() {
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        f.exec(
            "INSERT INTO tbPharmaCardDiscount (CardTypeID, ItemID, Discount, MaxQuantity) VALUES (3, '100009', 10, "
            "60), (3, '100010', 0, NULL)");
        f.exec(
            "INSERT INTO BILLING..tbCashAssessment (CardNum, ItemID, Quantity, TransDate, RecordStatus) VALUES "
            "('PRV-1', '100009', 30, '2026-12-01 10:00:00', ''), ('PRV-1', '100009', 20, '2026-12-10 10:00:00', 'R'), "
            "('PRV-1', '100009', 25, '2026-11-30 10:00:00', ''), ('PRV-2', '100009', 70, '2026-12-02 10:00:00', '')");
        QCOMPARE(CountPurchasedItem("PRV-1", "100009", "3"), 30.0);
        QCOMPARE(CountPurchasedItem("PRV-2", "100009", "3"), 0.0);
        QVERIFY(CountPurchasedItem("PRV-1", "100010", "3") > 0);
        QVERIFY(CountPurchasedItem("", "100011", "3") > 0);
    }

    void pdeaQueryListsTheDangerousDrugsStockedAtThePharmacy() {
        test::Fixture f;
        items(f);
        const QString sql = GetPDEAQuery();
        Recordset all = f.db().open(sql + " order by b.itemname ");
        QCOMPARE(all.RecordCount(), 1);
        QCOMPARE(all.text("ItemID"), QString("100017"));
        QVERIFY(all.hasField("ItemName") && all.hasField("ItemDesc"));
        QCOMPARE(
            f.db().open(sql + " and b.itemid = CAST(? AS VARCHAR(255)) order by b.itemname ", {"100018"}).RecordCount(),
            0);
        QCOMPARE(f.db()
                     .open(sql + " and b.itemname like CAST(? AS VARCHAR(255)) order by b.itemname ", {"%TRAM%"})
                     .RecordCount(),
                 1);
    }

    // Rows: items; the doctor decides once a dangerous drug is found.
    void dangerousDrugCheck_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<bool>("mayBeSaved");
        const QStringList dangerous{"100004", "100018"};
        QTest::newRow("no dangerous drug") << QStringList{"100004", "999"} << "D004" << true;
        QTest::newRow("first row empty") << QStringList{"", "100004"} << "D004" << true;
        QTest::newRow("valid licence") << dangerous << "D001" << true;
        QTest::newRow("empty licence number") << dangerous << "D002" << false;
        QTest::newRow("expired earlier today") << dangerous << "D003" << false;
        QTest::newRow("expires later today") << dangerous << "D005" << true;
        QTest::newRow("null licence") << dangerous << "D004" << false;
        QTest::newRow("no doctor") << dangerous << "" << false;
        QTest::newRow("only the word Dangerous") << QStringList{"100019"} << "D004" << true;
        QTest::newRow("dangerous drug below an empty cell") << QStringList{"100004", "", "100017"} << "D004" << false;
        QTest::newRow("empty grid") << QStringList{} << "" << true;
    }
    void dangerousDrugCheck() {
        QFETCH(QStringList, rows);
        QFETCH(QString, doctor);
        test::Fixture f;
        f.db().setClock([] { return kNow; });
        items(f);
        std::unique_ptr<FlexGrid> grid(gridOf(rows));
        QTEST(CheckDangerousDrugs(doctor, *grid, 1), "mayBeSaved");
    }

    void flagsAreOnlyEverSet() {
        test::Fixture f;
        items(f);
        bool found = true;
        IsDangerousDrug("100004", found);
        QVERIFY(found);
        found = false;
        IsDangerousDrug("100017", found);
        QVERIFY(found);
        bool valid = true;
        HasValidS2License("D004", valid);
        QVERIFY(valid);
    }
};

TABLORA_TEST(ItemLookups)
#include "tst_ItemLookups.moc"
