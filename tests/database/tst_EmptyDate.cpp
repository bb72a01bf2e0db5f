// A date left unset has one definition: the statements' test of it (emptyDate) and the program's reading of a
// value (dateSet) agree on whatever a date column holds.
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/VbDate.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

class EmptyDate : public QObject {
    Q_OBJECT
private slots:
    // Each stored form of none, and texts close to one, which are a date set to both.
    void theStatementsAndTheProgramReadAColumnAlike_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("set");
        for (const QVariant& none : test::storedEmptyDates())
            QTest::newRow(qPrintable(test::emptyDateName(none))) << none << false;
        for (const char* date : {"2026-12-11 16:30:00", "1900-01-02", "1900-01-01 08:00:00", "01/01/1900 ",
                                 "  1900-01-01", "1/1/1900 12:00:01 AM", "1900", "0", "x"})
            QTest::newRow(date) << QVariant(QString::fromLatin1(date)) << true;
    }
    void theStatementsAndTheProgramReadAColumnAlike() {
        QFETCH(QVariant, stored);
        QFETCH(bool, set);
        test::Fixture f;
        f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, DCRDate) VALUES ('2026000101', ?)", {stored});
        Recordset rs = f.db().open(QStringLiteral("SELECT DCRDate, CASE WHEN ") + emptyDate("DCRDate") +
                                   QStringLiteral(" THEN 0 ELSE 1 END AS Discharged FROM PATIENT_DATA..tbPatient"));
        QCOMPARE(rs.value("Discharged").toInt() == 1, set);
        QCOMPARE(dateSet(rs.value("DCRDate")), set);
    }

    // A DATETIME column of the server gives a date value: none is 1 January 1900 at midnight, the one value the
    // server's statement compares with.
    void aDateValueIsNoneAtTheEmptyDaysMidnight_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("set");
        QTest::newRow("null") << QVariant(QMetaType::fromType<QDateTime>()) << false;
        QTest::newRow("1 January 1900 at midnight") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))) << false;
        QTest::newRow("1 January 1900 as a day") << QVariant(QDate(1900, 1, 1)) << false;
        QTest::newRow("a time of that day") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(8, 0))) << true;
        QTest::newRow("a discharge") << QVariant(QDateTime(QDate(2026, 12, 11), QTime(16, 30))) << true;
    }
    void aDateValueIsNoneAtTheEmptyDaysMidnight() {
        QFETCH(QVariant, value);
        QTEST(dateSet(value), "set");
    }

    // A text of none with a blank before or after it is one as stored; what trimming it gives is one too.
    void theTrimOfATextOfNoneIsOne() {
        for (const QString& text : emptyDateTexts())
            QVERIFY2(emptyDateTexts().contains(text.trimmed()), qPrintable(u'\'' + text + u'\''));
    }

    // What is read as none is what every test of none stores, form for form.
    void eachTextOfNoneIsAFormTheTestsStore() {
        QStringList tested;
        for (const QVariant& none : test::storedEmptyDates())
            if (!none.isNull()) tested << none.toString();
        QStringList read = emptyDateTexts();
        tested.sort();
        read.sort();
        QCOMPARE(read, tested);
    }
};

TABLORA_TEST(EmptyDate)
#include "tst_EmptyDate.moc"
