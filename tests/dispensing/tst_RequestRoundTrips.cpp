// What the request window asks the database while it loads and saves a
// request: each switch, item and the time once per step, not once per line.
#include "RequestFixture.h"
#include "database/Dialect.h"
#include "dispensing/request/CommEntryGrid.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryLines.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// The statements run, with their values, while it lives.
struct Statements {
    explicit Statements(Database& db) : m_db(db) {
        db.setStatementObserver([this](const QString& sql, const QVariantList& params) { seen.append({sql, params}); });
    }
    ~Statements() { m_db.setStatementObserver({}); }
    // How many of them read that text with those values.
    int count(const QString& sqlStart, const QVariantList& params) const {
        int n = 0;
        for (const auto& [sql, values] : seen)
            if (sql.startsWith(sqlStart) && values == params) ++n;
        return n;
    }
    QList<std::pair<QString, QVariantList>> seen;

private:
    Database& m_db;
};

const QString kSwitch = "SELECT ISNULL(KeyValue, 0) AS KeyValue FROM tbInvSwitch WHERE IDKey = " + textKey();
const QString kMasterRow = "select * from tbInvMaster where ItemID = ?";
const QString kSearch = "SELECT TOP 1 m.ItemID";
const QString kRead = "SELECT m.ItemID";
const QVariantList kThreeItems{"20", "I01", "I02", "00077"};

void threeLines(test::RequestFixture& f) {
    f.request("R1", "I01", 3);
    f.request("R2", "I02", 2);
    f.request("R5", "00077", 1);
}

}  // namespace

class RequestRoundTrips : public QObject {
    Q_OBJECT
private slots:
    void theLoadReadsEachSwitchAndItemOnce() {
        test::RequestFixture f;
        threeLines(f);
        frmCommEntry w;
        Statements run(f.db());
        test::openRequest(w);
        QCOMPARE(w.lines->Rows(), 4);
        QCOMPARE(run.count(kSwitch, {"89"}), 0);
        QCOMPARE(run.count(kRead, kThreeItems), 1);
        for (const char* item : {"I01", "I02", "00077"}) {
            QCOMPARE(run.count(kMasterRow, {item}), 0);
            QCOMPARE(run.count(kSearch, {item, "20", item, item}), 0);
        }
    }

    // The stock is read again for the save, every item in one statement; the inactive-drug check takes the items
    // found then.
    void theSaveReadsEachSwitchAndItemOnce() {
        test::RequestFixture f;
        threeLines(f);
        frmCommEntry w;
        test::openRequest(w);
        Statements run(f.db());
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 3);
        QCOMPARE(run.count(kSwitch, {"89"}), 1);
        QCOMPARE(run.count(kRead, kThreeItems), 1);
        for (const char* item : {"I01", "I02", "00077"}) {
            QCOMPARE(run.count(kSearch, {item, "20", item, item}), 0);
            QCOMPARE(run.count(kSearch, {item, "", item, item}), 0);
        }
        QCOMPARE(run.count("SELECT GETDATE()", {}), 1);
    }

    void aPostingsLinesShareTheTimeItWasFirstRead() {
        test::RequestFixture f;
        threeLines(f);
        const QDateTime start(QDate(2026, 12, 12), QTime(10, 0));
        f.db().setClock([start, seconds = 0]() mutable { return start.addSecs(seconds++); });
        frmCommEntry w;
        test::openRequest(w);
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 3);
        QCOMPARE(f.scalar("SELECT count(DISTINCT TransDate) FROM tbInvStockCard").toInt(), 1);
    }

    // A switch set between two saves is read afresh by the second.
    void eachSaveReadsTheSwitchesAgain() {
        test::RequestFixture f;
        f.request("R1", "I01", 3);
        f.request("R2", "I02", 2);
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('9', 0)");
        frmCommEntry w;
        test::openRequest(w);
        w.lines->edit(1, [](EntryLine& l) { l.issued = 500; });
        f.exec("UPDATE tbPharmaSwitch SET KeyValue = 1 WHERE IDKey = '9'");
        w.cmdSave_Click();
        QCOMPARE(Prompt::shownTexts().last(),
                 QString("Item(s) in the list has insufficient stocks. Unable to process request."));
        f.exec("UPDATE tbPharmaSwitch SET KeyValue = 0 WHERE IDKey = '9'");
        w.lines->edit(1, [](EntryLine& l) { l.overStockChoice = "Issue what is on hand"; });
        w.cmdSave_Click();
        QCOMPARE(f.count("tbInvStockCard"), 2);
    }

    // Another item's code typed on a loaded line: the search that brings the item's facts (its brand, generic, unit,
    // supplier and formulary mark) and the patient's history of it; entering the line's cell reads nothing.
    void anItemTypedSendsTwoStatements() {
        test::RequestFixture f;
        threeLines(f);
        f.item("90009", "CETIRIZINE", "10 MG", 5, 30, "480009");
        f.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('S1', 'LUZON')");
        f.exec("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('U1', 'TAB')");
        f.exec(
            "UPDATE tbInvMaster SET BrandName = 'ZYRTEC', GenericID = '7', UnitOfMeasureID = 'U1', SupplierID = 'S1', "
            "PNF = 1 WHERE ItemID = '90009'");
        frmCommEntry w;
        test::openRequest(w);
        const qint64 before = f.db().statementCount();
        w.grdItemList->setCurrentCell(0, col::Code);
        w.editor->openOn(1, col::Code);
        w.txtEntry->setText("90009");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(f.db().statementCount() - before, 2);
        const EntryLine& line = w.lines->line(1);
        QCOMPARE(line.itemCode, QString("90009"));
        QCOMPARE(line.brandName, QString("ZYRTEC"));
        QCOMPARE(line.genericName, QString("PARACETAMOL"));
        QCOMPARE(line.uom, QString("TAB"));
        QCOMPARE(line.supplier, QString("LUZON"));
        QCOMPARE(line.pnf, QString("PNF"));
    }

    // Without a location the drug an earlier search found by its code is taken from memory, without stock;
    // one found under its barcode is not the code's own item, so the search asks again.
    void aDrugFoundByItsCodeIsFoundWithoutALocationFromMemory() {
        test::RequestFixture f;
        DrugService::DrugObject& drug = gDrug->Drug;
        const ReadOnce step(f.db());
        QVERIFY(drug.SearchDrug("I01", "20"));
        QCOMPARE(drug.Invent.StockOnHand, 50.0);
        const qint64 asked = f.db().statementCount();
        QVERIFY(drug.SearchDrug("I01"));
        QCOMPARE(f.db().statementCount(), asked);
        QCOMPARE(drug.DrugCode, QString("I01"));
        QCOMPARE(drug.DrugName, QString("PARACETAMOL"));
        QCOMPARE(drug.Invent.Barcode, QString("480001"));
        QCOMPARE(drug.Invent.StockOnHand, 0.0);
        QCOMPARE(drug.Invent.SellingPriceIn, 0.0);
        QVERIFY(drug.SearchDrug("480002", "20"));
        QCOMPARE(drug.DrugCode, QString("I02"));
        QVERIFY(drug.SearchDrug("480002"));
        QCOMPARE(f.db().statementCount(), asked + 2);
    }

    // Items read together are found at that location from memory, with the stock read then; a code that is
    // another item's barcode, another location or a search outside the step asks again.
    void drugsReadTogetherAreFoundFromMemoryInTheStep() {
        test::RequestFixture f;
        DrugService::DrugObject& drug = gDrug->Drug;
        const qint64 start = f.db().statementCount();
        drug.ReadDrugs({"I01", "I02"}, "20");
        QCOMPARE(f.db().statementCount(), start);
        {
            const ReadOnce step(f.db());
            Statements run(f.db());
            drug.ReadDrugs({" I01", "I02", "I01", "", "480077", "NOPE"}, " 20");
            QCOMPARE(run.count(kRead, {"20", "I01", "I02", "480077", "NOPE"}), 1);
            f.exec("UPDATE tbInvent SET OnHand = 0 WHERE ItemID = 'I01'");
            const qsizetype read = run.seen.size();
            drug.ReadDrugs({"I02"}, "20");
            QVERIFY(drug.SearchDrug("I01", "20"));
            QCOMPARE(drug.DrugName, QString("PARACETAMOL"));
            QCOMPARE(drug.Invent.StockOnHand, 50.0);
            QCOMPARE(drug.Invent.SellingPriceIn, 10.0);
            QVERIFY(drug.SearchDrug("I02"));
            QCOMPARE(drug.Invent.StockOnHand, 0.0);
            QCOMPARE(run.seen.size(), read);
            QVERIFY(drug.SearchDrug("480077", "20"));
            QCOMPARE(drug.DrugCode, QString("00077"));
            QVERIFY(!drug.SearchDrug("NOPE", "20"));
            QVERIFY(!drug.SearchDrug("I01", "186"));
            QCOMPARE(run.seen.size(), read + 3);
        }
        QVERIFY(drug.SearchDrug("I01", "20"));
        QCOMPARE(drug.Invent.StockOnHand, 0.0);
    }
};

TABLORA_TEST(RequestRoundTrips)
#include "tst_RequestRoundTrips.moc"
