#include "app/AccountChecks.h"
#include "app/PatientChecks.h"
#include "cash/replacement/ReplacementReceipt.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "reports/ReportText.h"
#include "support/PreviousRelease.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace tablora;

namespace {

// The stamp of the folder's schema, and every row of every table of its files as text, table by table
// in the order of its rows.
QStringList everyRow(const QString& folder) {
    QStringList rows;
    const QString connection = QStringLiteral("everyRow");
    {
        QSqlDatabase files = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        for (const QString& name : databaseNames()) {
            files.setDatabaseName(QDir(folder).filePath(name + QStringLiteral(".db")));
            files.open();
            if (name == databaseNames().first()) {
                QSqlQuery stamp(QStringLiteral("PRAGMA user_version"), files);
                rows << (stamp.next() ? stamp.value(0).toString() : QString());
            }
            QSqlQuery tables(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                            "'sqlite%' ORDER BY name"),
                             files);
            while (tables.next()) {
                QSqlQuery row(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tables.value(0).toString()),
                              files);
                while (row.next()) {
                    QStringList values{name, tables.value(0).toString()};
                    for (int c = 0; c < row.record().count(); ++c) values << row.value(c).toString();
                    rows << values.join(u'|');
                }
            }
            files.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

}  // namespace

// The data folder the previous release wrote (test::previousReleaseFolder), opened by today's code.
class PreviousReleaseFolder : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PreviousReleaseStart> f;

private slots:
    void initTestCase() {
        test::useSourceReports();
        f = std::make_unique<test::PreviousReleaseStart>();
        QVERIFY(f->started());
    }
    void cleanupTestCase() { f.reset(); }

    // Opening it brings it up to this version's schema and changes none of its rows.
    void theUpgradeKeepsEveryRow() {
        const QString folder = test::previousReleaseFolder();
        QStringList before = everyRow(folder);
        QVERIFY(before.size() > 400);
        QVERIFY(!before.filter("OSCA-2019-1388-BATANGAS-SAN-ISIDRO-00001").isEmpty());
        {
            auto opened = Database::openEmbedded(folder, false);
            Database::EmbeddedOnly stamp(*opened);
            QVERIFY(schemaIsCurrent(*opened));
        }
        QStringList after = everyRow(folder);
        QVERIFY(before.takeFirst() != after.takeFirst());
        QCOMPARE(after, before);
    }

    // The senior's receipt OR0045120 of 12/11 (6 co-amoxiclav, 10 omeprazole; beside it the demo's
    // invoice SI000120 of 1 omeprazole, 8.70 less 1.74): on 12/12 two credit advices took back 2
    // co-amoxiclav and 4 omeprazole, and a replacement, whose lines that release wrote without the
    // senior mark or class, the 4 and 6 left (256.78 less 51.36). The logbook takes the replacement
    // back on its day, as it does the advices.
    void theSeniorLogbookTakesBackTheOldReplacement_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("totals");  // gross, discount, net
        QTest::newRow("the sale's day and the replacement's") << "12/11/2026"
                                                              << "12/12/2026"
                                                              << "8.70|1.74|6.96";
        QTest::newRow("the sale's day") << "12/11/2026"
                                        << "12/11/2026"
                                        << "403.30|80.66|322.64";
        QTest::newRow("the replacement's day") << "12/12/2026"
                                               << "12/12/2026"
                                               << "-394.60|-78.92|-315.68";
    }
    void theSeniorLogbookTakesBackTheOldReplacement() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, totals);
        const QString text = test::reportText(test::reportPeriod(62, start, end));
        QStringList printed;
        for (const char* label : {"Gross:", "Discount:", "Net:"})
            printed << QString::number(test::figures(text, QLatin1String(label)).value(0, -1e9), 'f', 2);
        QVERIFY2(printed.join(u'|') == totals, qPrintable(text));
    }

    // Nothing of the receipt is left to take back: the advices named the receipt's rows they took from,
    // and the replacement took the rest.
    void theReceiptIsTakenBackWhole() {
        ReplacementReceipt receipt;
        QCOMPARE(findReceiptToReplace("OR0045120", receipt), ReceiptLookup::TakenBack);
    }

    // Each return of the employee's slips nets to what its own slip charged: the 4 of 00001001 (10 %), and
    // the memo CM0000002 over 00001002 (10 %) and 00001003 (5 %), whose credit a share by gross would blend.
    void eachReturnNetsToItsOwnSlip_data() {
        QTest::addColumn<QString>("drug");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("returned");  // quantity and net, as the drug's report prints them
        QTest::newRow("a slip's own return") << "100001"
                                             << "00001001"
                                             << "-4 -8.21";
        QTest::newRow("the memo, at 10 %") << "100001"
                                           << "00001002"
                                           << "-10 -20.52";
        QTest::newRow("the memo, at 5 %") << "100011"
                                          << "00001003"
                                          << "-20 -179.17";
    }
    void eachReturnNetsToItsOwnSlip() {
        QFETCH(QString, drug);
        QFETCH(QString, slip);
        QFETCH(QString, returned);
        frmViewInputs in = test::reportPeriod(7, "12/12/2026", "12/12/2026");
        in.DrugCode = drug;
        in.Checked = true;
        in.LocationID = "20";
        in.ItemClassificationID = "%";
        in.PatientType = "ALL";
        in.IN_OR_OUT = 1;
        const QString text = test::reportText(in);
        QStringList lines;
        for (const QString& line : text.split(u'\n'))
            if (line.contains(slip) && line.simplified().endsWith(returned)) lines << line;
        QVERIFY2(lines.size() == 1, qPrintable(text));
    }

    // The account counts each slip net of its discount and of what came back with its share of it.
    void theEmployeesAccountCountsWhatWasKept() { QCOMPARE(GetChargesAccount("A0005"), Currency::fromText("12.31")); }

    // The discharge date each module left: the server's empty date and an empty text are no discharge.
    void theDischargeDatesReadByTheirForms_data() {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<bool>("discharged");
        QTest::newRow("none") << "2026000101" << false;
        QTest::newRow("1900-01-01") << "2026000103" << false;
        QTest::newRow("empty text") << "2026000104" << false;
        QTest::newRow("a day") << "2026000107" << true;
    }
    void theDischargeDatesReadByTheirForms() {
        QFETCH(QString, admission);
        QTEST(IsDischarged(admission), "discharged");
    }
};

TABLORA_TEST(PreviousReleaseFolder)
#include "tst_PreviousReleaseFolder.moc"
