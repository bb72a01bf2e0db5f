#include "database/Database.h"
#include "platform/AppError.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tablora;

// A data folder made by an earlier version opens with what this one needs.
class SchemaUpgrade : public QObject {
    Q_OBJECT
private slots:
    void anEarlierFolderGetsTheMissingColumnsAndTables() {
        QTemporaryDir folder;
        {
            auto db = Database::openEmbedded(folder.path(), false);
            const Database::SettingUp testRows(*db);
            db->execute(
                "INSERT INTO tbPharmaChargePrint (UserID, RefNum, IdNum, Description, Amount) "
                "VALUES ('WS1', 'C1', 'P1', 'KEPT LINE', 12.5)");
            // What an earlier version's folder lacked.
            Database::EmbeddedOnly earlier(*db);
            db->execute("ALTER TABLE tbPharmaChargePrint DROP COLUMN Station");
            db->execute("ALTER TABLE tbPharmaChargePrint DROP COLUMN DispenserID");
            db->execute("DROP TABLE BILLING.tbAssessmentNum");
            db->execute("PRAGMA main.user_version = 0");
        }
        auto db = Database::openEmbedded(folder.path(), false);
        const Database::SettingUp testRows(*db);
        db->execute("UPDATE tbPharmaChargePrint SET Station = 'NS1', DispenserID = '1002'");
        QCOMPARE(db->scalar("SELECT CONCAT(Description, ' ', Station, ' ', DispenserID) FROM tbPharmaChargePrint")
                     .toString(),
                 QString("KEPT LINE NS1 1002"));
        QCOMPARE(db->scalar("SELECT Amount FROM tbPharmaChargePrint").toDouble(), 12.5);
        QCOMPARE(db->scalar("SELECT count(*) FROM BILLING..tbAssessmentNum").toInt(), 0);
    }

    void anEarlierFolderLosesTheIndexesNewerOnesServe() {
        QTemporaryDir folder;
        const QString indexes =
            "SELECT group_concat(name, ',') FROM (SELECT name FROM %1.sqlite_master "
            "WHERE type = 'index' AND name IN (%2) ORDER BY name)";
        const QString inventory =
            "'ixInvStockCard_IdNum', 'ixInvStockCard_ItemLocDate', 'ixInvStockCard_PatientItem', "
            "'ixInvent_Location', 'ixInvent_LocationExpiry'";
        const QString station =
            "'ixNurseCommunicationFile_Status', 'ixNurseCommunicationFile_Pending', "
            "'ixNurseCommunicationFile_PendingPatients', 'ixNurseCommunicationFile_PendingQueue', "
            "'ixNurseDischargeNotice_Open', 'ixNurseDischargeNotice_Uncleared'";
        {
            auto db = Database::openEmbedded(folder.path(), false);
            const Database::SettingUp testRows(*db);
            // The indexes an earlier version made, and not yet the ones that replace them.
            Database::EmbeddedOnly earlier(*db);
            db->execute("DROP INDEX ixInvStockCard_PatientItem");
            db->execute("DROP INDEX ixInvent_LocationExpiry");
            db->execute("DROP INDEX STATION.ixNurseCommunicationFile_PendingQueue");
            db->execute("DROP INDEX STATION.ixNurseDischargeNotice_Uncleared");
            db->execute(
                "CREATE INDEX STATION.ixNurseDischargeNotice_Open ON tbNurseDischargeNotice(RevenueID, ClearDate)");
            db->execute("CREATE INDEX ixInvStockCard_IdNum ON tbInvStockCard(IdNum)");
            db->execute("CREATE INDEX ixInvStockCard_ItemLocDate ON tbInvStockCard(ItemID, LocationID, TransDate)");
            db->execute("CREATE INDEX ixInvent_Location ON tbInvent(LocationID, ItemStatus)");
            db->execute(
                "CREATE INDEX STATION.ixNurseCommunicationFile_Status "
                "ON tbNurseCommunicationFile(RecordStatus, RevenueID, InOut)");
            db->execute(
                "CREATE INDEX STATION.ixNurseCommunicationFile_Pending ON tbNurseCommunicationFile(RevenueID, InOut, "
                "IDNum, RecordStatus) WHERE RecordStatus IS NULL OR RecordStatus = '' OR RecordStatus = ' '");
            db->execute(
                "CREATE INDEX STATION.ixNurseCommunicationFile_PendingPatients ON tbNurseCommunicationFile(RevenueID, "
                "InOut, IDNum, StationID, RecordStatus, HospNum, RoomID, RequestDate, isStat) "
                "WHERE RecordStatus IS NULL OR RecordStatus = '' OR RecordStatus = ' '");
            db->execute("INSERT INTO tbInvStockCard (IdNum, ItemID) VALUES ('2026000101', '100001')");
            db->execute("PRAGMA main.user_version = 0");
        }
        auto db = Database::openEmbedded(folder.path(), false);
        const Database::SettingUp testRows(*db);
        Database::EmbeddedOnly sqliteCatalogue(*db);
        QCOMPARE(db->scalar(indexes.arg("main", inventory)).toString(),
                 QString("ixInvStockCard_PatientItem,ixInvent_LocationExpiry"));
        QCOMPARE(db->scalar(indexes.arg("STATION", station)).toString(),
                 QString("ixNurseCommunicationFile_PendingQueue,ixNurseDischargeNotice_Uncleared"));
        QCOMPARE(db->scalar("SELECT ItemID FROM tbInvStockCard WHERE IdNum = '2026000101'").toString(),
                 QString("100001"));
    }

    // The planner chooses among a table's indexes knowing its data once a run has used them;
    // a short run (a few statements) closes without writing them.
    void aFolderKeepsStatisticsOfTheTablesItsRunsRead() {
        QTemporaryDir folder;
        const QString statistics = "SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'tbInvStockCard'";
        const QString statisticsTable = "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'";
        {
            auto db = Database::openEmbedded(folder.path(), false);
            const Database::SettingUp testRows(*db);
            db->execute("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum) VALUES ('C0', 'I0', 'P0')");
            QCOMPARE(db->open("SELECT ItemID FROM tbInvStockCard WHERE RefNum = CAST(? AS VARCHAR(255))", {"C0"})
                         .RecordCount(),
                     1);
        }
        {
            auto db = Database::openEmbedded(folder.path(), false);
            const Database::SettingUp testRows(*db);
            Database::EmbeddedOnly sqliteCatalogue(*db);
            QCOMPARE(db->scalar(statisticsTable).toInt(), 0);
        }
        {
            auto db = Database::openEmbedded(folder.path(), false);
            const Database::SettingUp testRows(*db);
            UnitOfWork work(*db);
            for (int i = 0; i < 1200; ++i)
                db->execute("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum) VALUES (?, ?, ?)",
                            {QString("C%1").arg(i / 4), QString("I%1").arg(i % 7), QString("P%1").arg(i % 11)});
            work.commit();
            Database::EmbeddedOnly sqliteCatalogue(*db);
            QCOMPARE(db->scalar(statisticsTable).toInt(), 0);
            QCOMPARE(db->open("SELECT ItemID FROM tbInvStockCard WHERE RefNum = CAST(? AS VARCHAR(255))", {"C3"})
                         .RecordCount(),
                     4);
        }
        auto db = Database::openEmbedded(folder.path(), false);
        Database::EmbeddedOnly sqliteCatalogue(*db);
        QVERIFY(db->scalar(statistics).toInt() > 0);
    }

    void aCurrentFolderOpensUnchanged() {
        QTemporaryDir folder;
        const auto schemaOf = [](Database& db) {
            Database::EmbeddedOnly sqliteSchema(db);
            return db.scalar("SELECT group_concat(sql, ';') FROM sqlite_master").toString();
        };
        QString before;
        {
            auto db = Database::openEmbedded(folder.path(), true);
            before = schemaOf(*db);
        }
        auto db = Database::openEmbedded(folder.path(), true);
        QCOMPARE(schemaOf(*db), before);
        QVERIFY(db->scalar("SELECT count(*) FROM tbInvMaster").toInt() > 0);
    }

    // A folder a newer version made (a column or a table this one does not know) is refused, untouched.
    void aNewerVersionsFolderIsLeftAsItIs_data() {
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QString>("named");
        QTest::newRow("a column") << "ALTER TABLE tbPharmaChargePrint ADD COLUMN Tray TEXT"
                                  << "INVENTORY.tbPharmaChargePrint.Tray";
        QTest::newRow("a table") << "CREATE TABLE BILLING.tbNewLedger (Id INTEGER)"
                                 << "BILLING.tbNewLedger";
    }
    void aNewerVersionsFolderIsLeftAsItIs() {
        QFETCH(QString, newer);
        QFETCH(QString, named);
        QTemporaryDir folder;
        const auto fileStates = [&] {
            QStringList states;
            for (const QFileInfo& file : QDir(folder.path()).entryInfoList({"*.db"}, QDir::Files, QDir::Name))
                states << file.fileName() + ' ' + QString::number(file.size()) + ' ' +
                              file.lastModified().toString(Qt::ISODateWithMs);
            return states;
        };
        {
            auto db = Database::openEmbedded(folder.path(), false);
            Database::EmbeddedOnly sqlite(*db);
            db->execute(newer);
            db->execute("DROP INDEX ixPharmaChargePrint_Key");
            db->execute("PRAGMA main.user_version = 7");
        }
        const QStringList before = fileStates();
        QTest::qWait(20);
        try {
            Database::openEmbedded(folder.path(), false);
            QFAIL("opened");
        } catch (const AppError& e) {
            QCOMPARE(e.description(),
                     QString("The data folder %1 belongs to another version of Tablora: it holds %2, which this "
                             "version does not know. The folder was left as it is; open it with the version that "
                             "made it.")
                         .arg(QDir::toNativeSeparators(folder.path()), named));
        }
        QCOMPARE(fileStates(), before);
    }

    // A folder whose first file is no database gets no other file before the refusal.
    void aFolderWhoseFileIsNoDatabaseGetsNothingNew() {
        QTemporaryDir folder;
        QFile inventory(folder.filePath("INVENTORY.db"));
        QVERIFY(inventory.open(QIODevice::WriteOnly));
        inventory.write(QByteArray(4096, 'x'));
        inventory.close();
        try {
            Database::openEmbedded(folder.path(), false);
            QFAIL("opened");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains("not a database"), qPrintable(e.description()));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"INVENTORY.db"});
    }
};

TABLORA_TEST(SchemaUpgrade)
#include "tst_SchemaUpgrade.moc"
