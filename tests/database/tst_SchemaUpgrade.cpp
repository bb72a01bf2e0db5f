#include "database/Database.h"
#include "support/TestRegistry.h"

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
            db->execute("INSERT INTO tbPharmaChargePrint (UserID, RefNum, IdNum, Description, Amount) "
                        "VALUES ('WS1', 'C1', 'P1', 'KEPT LINE', 12.5)");
            // What an earlier version's folder lacked.
            db->execute("ALTER TABLE tbPharmaChargePrint DROP COLUMN Station");
            db->execute("ALTER TABLE tbPharmaChargePrint DROP COLUMN DispenserID");
            db->execute("DROP TABLE BILLING.tbAssessmentNum");
            Database::EmbeddedOnly pragma(*db);
            db->execute("PRAGMA main.user_version = 0");
        }
        auto db = Database::openEmbedded(folder.path(), false);
        db->execute("UPDATE tbPharmaChargePrint SET Station = 'NS1', DispenserID = '1002'");
        QCOMPARE(db->scalar("SELECT CONCAT(Description, ' ', Station, ' ', DispenserID) FROM tbPharmaChargePrint")
                     .toString(),
                 QString("KEPT LINE NS1 1002"));
        QCOMPARE(db->scalar("SELECT Amount FROM tbPharmaChargePrint").toDouble(), 12.5);
        QCOMPARE(db->scalar("SELECT count(*) FROM BILLING..tbAssessmentNum").toInt(), 0);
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
};

TABLORA_TEST(SchemaUpgrade)
#include "tst_SchemaUpgrade.moc"
