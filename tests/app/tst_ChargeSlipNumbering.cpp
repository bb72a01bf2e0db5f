#include "app/ChargeSlipNumbering.h"
#include "app/NumberSeries.h"
#include "app/PrintBuffers.h"
#include "app/StockCardWriter.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "platform/Refusal.h"
#include "platform/Settings.h"
#include "shared/entry/PostingSequence.h"
#include "suite/DrugService.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QSettings>
#include <QTest>

using namespace tablora;

namespace {
// Why no number could be taken: the refusal the save rolls back and then tells.
QString refusalOf(DocumentNumber number) {
    try {
        number.take();
    } catch (const Refusal& refusal) {
        return refusal.text();
    }
    return {};
}

void withDrugComponent(test::Fixture& f) {
    gDrug = new DrugService;
    QVERIFY(gDrug->InitConnection(f.db().connectionString()));
}

void postLine(const QString& ref, const QString& creditMemo = {}) {
    StockCardLine l;
    l.summaryCode = creditMemo.isEmpty() ? "PH" : "PC";
    l.idNum = "2026000101";
    l.itemId = "100001";
    l.locationId = "20";
    l.refNum = ref;
    l.creditMemoNum = creditMemo;
    l.quantity = 1;
    Drug_AddStockCard(l);
}

int counter(test::Fixture& f, const QString& kind, const QString& key = QString::fromLatin1("")) {
    return f.scalar("SELECT LastNumber FROM tbPharmaChargeSlipCounter WHERE Kind = ? AND PatientKey = ?", {kind, key})
        .toInt();
}

void setCopies(const QString& value) { SaveSetting("Rizira Vovude", "Settings", "ChargeSlipCopies", value); }

}  // namespace

class ChargeSlipNumbering : public QObject {
    Q_OBJECT
private slots:
    void userChargeSlip_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("next");
        QTest::newRow("42") << QVariant(42) << "C000042M"
                            << "000042";
        QTest::newRow("null") << QVariant() << "C000001M"
                              << "000001";
        QTest::newRow("seven digits") << QVariant(1234567) << "C1234567M"
                                      << "1234567";
    }
    void userChargeSlip() {
        QFETCH(QVariant, stored);
        QFETCH(QString, slip);
        QFETCH(QString, next);
        test::Fixture f("O'HARA");
        f.exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('O''HARA', ?)", {stored});
        QCOMPARE(GetUserChargeSlip(), slip);
        QCOMPARE(GetNextChargeSlipNumber(), next);
        UnitOfWork work(f.db());
        AdvanceUserChargeSlip();
        work.commit();
        QCOMPARE(f.scalar("SELECT ChargeSlip FROM tbChargeSlipTerminal").toLongLong(), next.toLongLong() + 1);
    }

    void userWithoutCounterRow() {
        test::Fixture f;
        QCOMPARE(GetUserChargeSlip(), QString("0"));
        QCOMPARE(GetNextChargeSlipNumber(), QString("000001"));
    }

    void usedNumbersAreFoundOnTheStockCard() {
        test::Fixture f;
        postLine("00001001");
        postLine("00009999", "AS0000003");
        QVERIFY(IsChargeSlipUsed("  00001001 "));
        QVERIFY(!IsChargeSlipUsed("00001002"));
        QVERIFY(IsCreditMemoUsed("AS0000003"));
        QVERIFY(!IsCreditMemoUsed("00001001"));
        QVERIFY(!IsChargeSlipUsed("x' OR '1'='1"));
    }

    void qvxAsksTheValidationProcedure() {
        test::Fixture f;
        gClientCode = "QVX";
        postLine("C000001M");
        QVERIFY(IsChargeSlipUsed(" C000001M "));
        QVERIFY(!IsChargeSlipUsed("C000002M"));
    }

    void copies_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("copies");
        QTest::newRow("absent") << QString() << "" << false << 1;
        QTest::newRow("zero") << "0"
                              << "" << false << 1;
        QTest::newRow("three") << "3"
                               << "" << false << 3;
        QTest::newRow("half to even") << "2.5"
                                      << "" << false << 2;
        QTest::newRow("ZOB with flag") << "5"
                                       << "ZOB" << true << 2;
        QTest::newRow("ZOB without flag") << "5"
                                          << "ZOB" << false << 5;
        QTest::newRow("other site with flag") << "5"
                                              << "QVX" << true << 5;
        QTest::newRow("no number") << "two"
                                   << "" << false << 1;
        QTest::newRow("negative") << "-3"
                                  << "" << false << 1;
        QTest::newRow("too many") << "70000"
                                  << "" << false << 99;
        QTest::newRow("no number, ZOB with flag") << "two"
                                                  << "ZOB" << true << 2;
    }
    void copies() {
        QFETCH(QString, stored);
        QFETCH(QString, site);
        QFETCH(bool, flag);
        QFETCH(int, copies);
        test::Fixture f;
        gClientCode = site;
        if (stored.isNull())
            QSettings(QSettings::IniFormat, QSettings::UserScope, "Tablora", "Rizira Vovude")
                .remove("Settings/ChargeSlipCopies");
        else
            setCopies(stored);
        QCOMPARE(int(GetChargeSlipCopies(flag)), copies);
    }

    void commonCounterSkipsUsedNumbersAndAdvancesOnce() {
        test::Fixture f;
        withDrugComponent(f);
        f.exec("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES ('CHARGESLIP', '', 1001)");
        postLine("00001001");
        postLine("00001002");
        DocumentNumber number(DocumentKind::ChargeSlip, "2026000101");
        QCOMPARE(number.forecast(), QString("00001001"));
        UnitOfWork work(f.db());
        holdStock({{"100001", "20"}});  // the stock first, as every save holds it
        const QString taken = number.take();
        QCOMPARE(taken, QString("00001003"));
        for (int i = 0; i < 3; ++i) postLine(taken);
        work.commit();
        QCOMPARE(counter(f, "CHARGESLIP"), 1004);
        QCOMPARE(f.count("tbInvStockCard", "RefNum = '00001003'"), 3);
    }

    // The common and per-patient series: a missing counter row is made, used numbers are skipped.
    void chargeSlipSeriesSkipUsedNumbers_data() {
        QTest::addColumn<bool>("perPatient");
        QTest::addColumn<int>("stored");  // 0: no counter row
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("after");
        QTest::newRow("common, no counter row") << false << 0 << QStringList{"00000001"} << "00000002" << 3;
        QTest::newRow("per patient, counter on a used number")
            << true << 3 << QStringList{"2026000101-003", "2026000101-004"} << "2026000101-005" << 6;
        QTest::newRow("per patient, no counter row")
            << true << 0 << QStringList{"2026000101-001"} << "2026000101-002" << 3;
    }
    void chargeSlipSeriesSkipUsedNumbers() {
        QFETCH(bool, perPatient);
        QFETCH(int, stored);
        QFETCH(QStringList, used);
        test::Fixture f;
        withDrugComponent(f);
        if (perPatient) f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('22', 1)");
        const QString key = perPatient ? QStringLiteral("2026000101") : QString::fromLatin1("");
        if (stored)
            f.exec("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES ('CHARGESLIP', ?, ?)",
                   {key, stored});
        for (const QString& number : used) postLine(number);
        UnitOfWork work(f.db());
        QTEST(DocumentNumber(DocumentKind::ChargeSlip, "2026000101").take(), "taken");
        work.commit();
        QTEST(counter(f, "CHARGESLIP", key), "after");
    }

    void perPatientCounterWithSwitch22() {
        test::Fixture f;
        withDrugComponent(f);
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('22', 1)");
        DocumentNumber first(DocumentKind::ChargeSlip, "2026000101");
        DocumentNumber other(DocumentKind::ChargeSlip, "2026000102");
        UnitOfWork work(f.db());
        QCOMPARE(first.take(), QString("2026000101-001"));
        QCOMPARE(first.take(), QString("2026000101-002"));
        QCOMPARE(other.take(), QString("2026000102-001"));
        work.commit();
        QCOMPARE(counter(f, "CHARGESLIP", "2026000101"), 3);
        QCOMPARE(counter(f, "CHARGESLIP"), 0);
        // Unit dose always uses the common counter.
        QCOMPARE(DocumentNumber(DocumentKind::ChargeSlip, "2026000101", true).forecast(), QString("00000001"));
    }

    void qvxNumbersPerUser() {
        test::Fixture f;
        withDrugComponent(f);
        gClientCode = "QVX";
        f.exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1001', 41)");
        postLine("C000041M");
        DocumentNumber number(DocumentKind::ChargeSlip, "2026000101");
        QCOMPARE(number.forecast(), QString("C000041M"));
        UnitOfWork work(f.db());
        QCOMPARE(number.take(), QString("C000042M"));
        work.commit();
        QCOMPARE(GetUserChargeSlip(), QString("C000043M"));
    }

    void qvxUserWithoutCounterIsRefused() {
        test::Fixture f;
        withDrugComponent(f);
        gClientCode = "QVX";
        UnitOfWork work(f.db());
        QVERIFY(refusalOf(DocumentNumber(DocumentKind::ChargeSlip))
                    .startsWith("No charge slip counter is set up for user 1001."));
        QCOMPARE(f.count("tbChargeSlipTerminal"), 0);
    }

    void theSkipOverUsedNumbersIsBounded() {
        test::Fixture f;
        withDrugComponent(f);
        gClientCode = "QVX";
        f.exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1001', 1)");
        f.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO tbInvStockCard (RefNum, IdNum) SELECT 'C' || substr('000000' || i, -6) || 'M', 'X' FROM n",
            {kMaxNumberTries + 5});
        UnitOfWork work(f.db());
        QVERIFY(refusalOf(DocumentNumber(DocumentKind::ChargeSlip))
                    .startsWith("No unused number was found after 1000 tries."));
    }

    void returnsAndCorrectionsUseTheirCounters_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("counterKind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("credit memo") << int(DocumentKind::CreditMemo) << "CREDITMEMO"
                                     << "CM0000002";
        QTest::newRow("adjustment") << int(DocumentKind::AdjustmentSlip) << "ADJUSTMENT"
                                    << "AS0000002";
    }
    void returnsAndCorrectionsUseTheirCounters() {
        QFETCH(int, kind);
        QFETCH(QString, counterKind);
        QFETCH(QString, expected);
        test::Fixture f;
        withDrugComponent(f);
        // A correction's number counts as used for both kinds.
        postLine("00001000", counterKind == "CREDITMEMO" ? "CM0000001" : "AS0000001");
        UnitOfWork work(f.db());
        QCOMPARE(DocumentNumber(DocumentKind(kind)).take(), expected);
        work.commit();
        QCOMPARE(counter(f, counterKind), 3);
    }

    void aRolledBackSaveLeavesNoLineNoCounterStepNoBufferRow() {
        test::Fixture f;
        withDrugComponent(f);
        f.exec("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES ('CHARGESLIP', '', 7)");
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('100001', '20', 50)");
        try {
            UnitOfWork work(f.db());
            holdStock({{"100001", "20"}});  // the stock first, as every save holds it
            const QString number = DocumentNumber(DocumentKind::ChargeSlip).take();
            postLine(number);
            ChargeLine line;
            line.owner = "1001";
            line.refNum = number;
            line.itemId = "100001";
            line.mdrp = 1;
            AppendCharge(line);
            throw AppError(1, "test", "the printer caught fire");
        } catch (const AppError&) {
        }
        QCOMPARE(f.count("tbInvStockCard"), 0);
        QCOMPARE(f.count("tbPharmaChargePrint"), 0);
        QCOMPARE(counter(f, "CHARGESLIP"), 7);
        QCOMPARE(f.scalar("SELECT OnHand FROM tbInvent").toDouble(), 50.0);
    }

    // Another workstation makes the missing counter row between this one's raise and its insert: the
    // insert is refused by the key and this workstation raises the row the other one made. After a
    // deadlock the server holds no transaction: nothing more is sent, and no number is taken.
    void aCounterRowMadeElsewhereMeanwhileIsRaised_data() {
        QTest::addColumn<QString>("taker");
        QTest::addColumn<test::ServerError>("error");
        QTest::addColumn<QString>("number");
        for (const auto& [name, error] : {std::pair{"duplicate key", test::ServerError::duplicateKey()},
                                          {"deadlock", test::ServerError::deadlock()}}) {
            const bool made = error.number == 2627;
            QTest::addRow("drug component's counter, %s", name) << "credit memo" << error << (made ? "CM0000008" : "");
            QTest::addRow("number series' counter, %s", name) << "series" << error << (made ? "8" : "");
        }
    }
    void aCounterRowMadeElsewhereMeanwhileIsRaised() {
        QFETCH(QString, taker);
        QFETCH(test::ServerError, error);
        test::Fixture f;
        withDrugComponent(f);
        test::TestServer server(f.db());
        const QString kind = taker == "series" ? "TEST" : "CREDITMEMO";
        QString number;
        try {
            UnitOfWork work(f.db());
            // The raise finds no row; the insert that makes it is refused.
            server.failStatement(2, error, [&] {
                if (error.number == 2627)
                    f.exec("INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) VALUES (?, '', 8)",
                           {kind});
            });
            if (taker == "series") {
                const Counter c{"tbPharmaChargeSlipCounter",
                                "LastNumber",
                                "Kind = CAST(? AS VARCHAR(100)) AND PatientKey = CAST(? AS VARCHAR(100))",
                                {kind, ""},
                                "INSERT INTO tbPharmaChargeSlipCounter (Kind, PatientKey, LastNumber) SELECT ?, ?, 0 "
                                "WHERE NOT EXISTS (SELECT 1 FROM tbPharmaChargeSlipCounter WHERE Kind = CAST(? AS "
                                "VARCHAR(100)) AND PatientKey = CAST(? AS VARCHAR(100)))",
                                {kind, "", kind, ""}};
                number = QString::number(raiseCounter(c).value_or(-1));
            } else {
                number = gDrug->Drug.Chargeslip.TakeCreditMemo();
            }
            work.commit();
        } catch (const AppError&) {
        }
        QTEST(number, "number");
        QCOMPARE(f.count("tbPharmaChargeSlipCounter", "Kind = ?", {kind}), number.isEmpty() ? 0 : 1);
        if (!number.isEmpty()) QCOMPARE(counter(f, kind), 9);
        for (const test::Received& sent : server.received())
            QVERIFY2(sent.inTransaction || !sent.inWork || sent.controlsTransaction(), qPrintable(sent.sql));
        QCOMPARE(server.committed().isEmpty(), number.isEmpty());
    }

    void aNumberIsOnlyTakenInsideAPosting() {
        test::Fixture f;
        withDrugComponent(f);
        QVERIFY_THROWS_EXCEPTION(AppError, DocumentNumber(DocumentKind::ChargeSlip).take());
        QVERIFY_THROWS_EXCEPTION(AppError, gDrug->Drug.Chargeslip.TakeCreditMemo());
    }
};

TABLORA_TEST(ChargeSlipNumbering)
#include "tst_ChargeSlipNumbering.moc"
