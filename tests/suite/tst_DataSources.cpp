// Two connection strings reach the same data as the driver reads them: the server (and its port) and the
// database, whatever the case of keywords and names, their order, the password or the login; the
// embedded files by their folder.
#include "suite/ConnectionSettings.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

class DataSources : public QObject {
    Q_OBJECT
private slots:
    void theSameDataIsTheSameDataSource_data() {
        QTest::addColumn<QString>("noted");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("same");
        const QString server = QStringLiteral(
            "DRIVER={FreeTDS};SERVER=sql01.hospital.local;PORT=1433;"
            "DATABASE=INVENTORY;UID=pharmacy");
        QTest::newRow("as written") << server << server << true;
        QTest::newRow("keywords and names in another case, another order")
            << server << "driver={FreeTDS};database=inventory;uid=pharmacy;port=1433;server=SQL01.HOSPITAL.LOCAL"
            << true;
        QTest::newRow("with its password") << server << server + ";PWD={s;cret}" << true;
        QTest::newRow("another login") << server << QString(server).replace("UID=pharmacy", "UID=cashier") << true;
        QTest::newRow("another server") << server
                                        << QString(server).replace("sql01.hospital.local", "sql02.hospital.local")
                                        << false;
        QTest::newRow("another port") << server << QString(server).replace("PORT=1433", "PORT=1434") << false;
        QTest::newRow("the port after the server, as another driver writes it")
            << server
            << "Driver={ODBC Driver 18 for SQL Server};Server=tcp:sql01.hospital.local,1433;"
               "Database=INVENTORY;UID=pharmacy"
            << true;
        QTest::newRow("another port after the server")
            << server
            << "Driver={ODBC Driver 18 for SQL Server};Server=tcp:sql01.hospital.local,1434;"
               "Database=INVENTORY"
            << false;
        QTest::newRow("no port and the default port") << server << QString(server).remove("PORT=1433;") << false;
        QTest::newRow("another database") << server << QString(server).replace("INVENTORY", "TRAINING") << false;
        QTest::newRow("a DSN and the server it names") << "DSN=HOSPITAL;UID=pharmacy" << server << false;
        QTest::newRow("the same folder, written otherwise")
            << "Provider=Tablora.Embedded;Data Source=/srv/pharmacy"
            << "PROVIDER=TABLORA.EMBEDDED; data source=/srv/pharmacy/" << true;
        QTest::newRow("another folder") << "Provider=Tablora.Embedded;Data Source=/srv/pharmacy"
                                        << "Provider=Tablora.Embedded;Data Source=/srv/Pharmacy" << false;
        QTest::newRow("a folder and a server") << "Provider=Tablora.Embedded;Data Source=/srv/pharmacy"
                                               << "SERVER=/srv/pharmacy" << false;
    }
    void theSameDataIsTheSameDataSource() {
        QFETCH(QString, noted);
        QFETCH(QString, now);
        QFETCH(bool, same);
        QCOMPARE(ConnectionSettings::sameDataSource(noted, now), same);
        QCOMPARE(ConnectionSettings::sameDataSource(now, noted), same);
    }
};

TABLORA_TEST(DataSources)
#include "tst_DataSources.moc"
