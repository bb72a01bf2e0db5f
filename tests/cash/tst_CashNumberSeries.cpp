#include "CashFixture.h"
#include "app/clsPharmaSwitches.h"
#include "cash/assessment/AssessmentSave.h"
#include "cash/creditadvice/CreditAdvice.h"
#include "cash/surcharge/Surcharge.h"
#include "database/Database.h"
#include "platform/Refusal.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <functional>

using namespace tablora;

namespace {

const QString kSlipExists = QStringLiteral("Cash slip number already exists! Please check your series number.");

// A number taken as a save takes it; a refusal is told once the save rolled back.
QString inOneSave(const std::function<QString()>& take) {
    try {
        UnitOfWork work(db());
        QString number = take();
        work.commit();
        return number;
    } catch (const Refusal& refusal) {
        refusal.tell();
        return {};
    }
}

QString assessment() {
    return inOneSave([] { return TakeAssessmentNumber(false); });
}
QString preNumbered() {
    return inOneSave([] { return TakeAssessmentNumber(true); });
}
QString surcharge() { return SaveSurcharge(100, 10); }
QString advice() {
    CreditAdviceLine l;
    l.orNumber = QStringLiteral("OR-77");
    l.itemId = QStringLiteral("100001");
    l.quantity = 1;
    l.amount = l.unitPrice = 6;
    // Each advice takes back a receipt row of its own.
    {
        const Database::SettingUp receipt(db());
        db().execute(
            QStringLiteral("INSERT INTO BILLING..tbCashAssessment (ORNumber, ItemID, RevenueID, Quantity) "
                           "VALUES ('OR-77', '100001', 'PH', 1)"));
    }
    l.receiptRow = db().scalar(QStringLiteral("SELECT MAX(AssessmentID) FROM BILLING..tbCashAssessment")).toLongLong();
    return SaveCreditAdvice(QStringLiteral("SANTOS, ANA"), QStringLiteral("1002"), {l});
}
// The credit memo number the advice's return line carries.
QString creditMemo() {
    if (advice().isEmpty()) return {};
    return db()
        .scalar(QStringLiteral("SELECT MAX(CreditMemoNum) FROM tbInvStockCard WHERE RefNum = 'OR-77'"))
        .toString();
}

// One series of the cash numbers: where its counter stands (no row: the
// counter row is missing), what is already stored under its numbers, and the
// number and counter a save then gets.
struct SeriesCase {
    std::function<QString()> take;
    QString column;      // of BILLING..tbAssessmentNum
    QVariant counter;    // null: no counter row
    QStringList stored;  // statements that use numbers before the save
    QString number;      // empty: the save is refused
    int counterAfter;
    QString message;  // what the refusal tells
};

}  // namespace

Q_DECLARE_METATYPE(SeriesCase)

// Every cash number series raises its counter first, skips numbers already
// stored and survives a missing counter row without reusing a number.
class CashNumberSeries : public QObject {
    Q_OBJECT
private slots:
    void eachSeriesIssuesANumberOnce_data() {
        QTest::addColumn<SeriesCase>("c");
        const QString assessed =
            "INSERT INTO BILLING..tbCashAssessment (RefNum, ItemID, RevenueID) VALUES ('%1', '100001', 'PH')";
        const QString advised =
            "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, ORNumber, ItemID) VALUES ('%1', 'OR-1', '100001')";
        const QString returned =
            "INSERT INTO tbInvStockCard (RefNum, IdNum, CreditMemoNum) VALUES ('OR-1', 'CASH', '%1')";
        QTest::newRow("assessment, counter on a used number")
            << SeriesCase{assessment, "assessmentnum", 41, {assessed.arg("PH000041")}, "PH000042", 43, {}};
        QTest::newRow("assessment, no counter row")
            << SeriesCase{assessment, "assessmentnum", {}, {assessed.arg("PH000007")}, "PH000008", 9, {}};
        QTest::newRow("pre-numbered, counter on a used number")
            << SeriesCase{preNumbered, "PreNumberAssessment", 41, {assessed.arg("PH00000041")}, {}, 41, kSlipExists};
        QTest::newRow("pre-numbered, no counter row")
            << SeriesCase{preNumbered, "PreNumberAssessment", {}, {}, "PH00000001", 2, {}};
        QTest::newRow("surcharge, counter on a used number")
            << SeriesCase{surcharge, "assessmentnum", 5, {assessed.arg("SU5")}, "SU6", 7, {}};
        QTest::newRow("surcharge, no counter row")
            << SeriesCase{surcharge, "assessmentnum", {}, {assessed.arg("SU1")}, "SU2", 3, {}};
        QTest::newRow("PH advice, counter on a used number")
            << SeriesCase{advice, "CMAdviseNum", 41, {advised.arg("PH41")}, "PH42", 43, {}};
        QTest::newRow("PH advice, no counter row")
            << SeriesCase{advice, "CMAdviseNum", {}, {advised.arg("PH1")}, "PH2", 3, {}};
        QTest::newRow("PH advice, counter at 0") << SeriesCase{advice, "CMAdviseNum", 0, {}, "PH1", 2, {}};
        QTest::newRow("CM, counter on a used number")
            << SeriesCase{creditMemo, "CMNumber", 7, {returned.arg("CM7")}, "CM8", 9, {}};
        // A credit-memo counter of 0 gives CM0, then stands at 1; a row made now starts at 0.
        QTest::newRow("CM, counter at 0") << SeriesCase{creditMemo, "CMNumber", 0, {}, "CM0", 1, {}};
        QTest::newRow("CM, counter at 0 used")
            << SeriesCase{creditMemo, "CMNumber", 0, {returned.arg("CM0")}, "CM1", 2, {}};
        QTest::newRow("CM, no counter row") << SeriesCase{creditMemo, "CMNumber", {}, {}, "CM0", 1, {}};
    }

    void eachSeriesIssuesANumberOnce() {
        QFETCH(SeriesCase, c);
        test::CashFixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', 1)");
        LoadSwitches();
        f.exec("DELETE FROM BILLING..tbAssessmentNum");
        if (!c.counter.isNull())
            f.exec(
                QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (assessmentnum, PreNumberAssessment, CMAdviseNum, "
                               "CMNumber) VALUES (0, 0, 0, 0)"));
        if (!c.counter.isNull())
            f.exec(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET %1 = ?").arg(c.column), {c.counter});
        for (const QString& sql : c.stored) f.exec(sql);
        Prompt::reset();

        QCOMPARE(c.take(), c.number);
        QCOMPARE(
            f.scalar(QStringLiteral("SELECT ISNULL(MAX(%1), 0) FROM BILLING..tbAssessmentNum").arg(c.column)).toInt(),
            c.counterAfter);
        QCOMPARE(f.count("BILLING..tbAssessmentNum"), c.counter.isNull() && c.number.isEmpty() ? 0 : 1);
        if (c.message.isEmpty())
            QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join(" | ")));
        else
            QCOMPARE(Prompt::shownTexts(), QStringList{c.message});
    }

    // Two advices with the credit-memo counter at 0 return under CM0 and CM1; the counter then stands at 2.
    void twoAdvicesFromACreditMemoCounterOfZero() {
        test::CashFixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', 1)");
        LoadSwitches();
        f.exec("UPDATE BILLING..tbAssessmentNum SET CMAdviseNum = 0, CMNumber = 0");
        QCOMPARE(creditMemo(), QString("CM0"));
        QCOMPARE(creditMemo(), QString("CM1"));
        QCOMPARE(f.scalar("SELECT CMNumber FROM BILLING..tbAssessmentNum").toInt(), 2);
        QCOMPARE(f.scalar("SELECT GROUP_CONCAT(AdviseNo, ' ') FROM (SELECT AdviseNo FROM BILLING..tbCashCreditAdvise "
                          "ORDER BY CreditAdviseID)")
                     .toString(),
                 QString("PH1 PH2"));
    }
};

TABLORA_TEST(CashNumberSeries)
#include "tst_CashNumberSeries.moc"
