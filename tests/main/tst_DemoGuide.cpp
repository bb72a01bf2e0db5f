#include "MainWindowDriver.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/WorkQueue.h"
#include "main/frmPharma.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace tablora;

namespace {

QString guide() {
    QFile file(test::sourceFolder() + QStringLiteral("/db/demo/README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// The demo's guide says what the demo database holds and where its windows are.
class DemoGuide : public QObject {
    Q_OBJECT
private slots:
    void pendingLinesAreCountedAsTheyAre() {
        // "| `2026000101` | name | where | 5 ward request lines; ..." or "| ... | 3 lines, one stat |"
        static const QRegularExpression row(
            QStringLiteral("^\\| `(\\d{10}B?)` \\|[^|]*\\|[^|]*\\| (\\d+) (?:ward request )?lines"),
            QRegularExpression::MultilineOption);
        std::unique_ptr<Database> demo = Database::openEmbedded(QString(), true);
        QStringList counted;
        for (auto m = row.globalMatch(guide()); m.hasNext();) {
            const auto found = m.next();
            const int pending = demo->scalar(
                                        "SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = CAST(? "
                                        "AS VARCHAR(255)) AND "
                                        "RevenueID = 'PH' AND ISNULL(LTRIM(RTRIM(RecordStatus)), '') = ''",
                                        {found.captured(1)})
                                    .toInt();
            QCOMPARE(found.captured(1) + ": " + found.captured(2), found.captured(1) + ": " + QString::number(pending));
            counted << found.captured(1);
        }
        QVERIFY2(counted.contains("2026000101") && counted.contains("2026000046B"), qPrintable(counted.join(", ")));
    }

    void theStockCardSitesAreNamed() {
        static const QRegularExpression sentence(
            QStringLiteral("\"Stock Card\" is shown at sites ([A-Z0-9, and]+) only"));
        const auto found = sentence.match(guide());
        QVERIFY(found.hasMatch());
        const QStringList named = found.captured(1).split(QRegularExpression(QStringLiteral(",\\s*|\\s+and\\s+")));
        for (const char* site : {"", "TEZOL", "BOLVY", "ZOB", "VOPA", "KOVIRA", "QVX", "TRUV"}) {
            test::Fixture f;
            gClientCode = site;
            frmPharma w;
            test::openMainWindow(w);
            QVERIFY2(w.menuAction("mnuStockCard")->isVisible() == named.contains(QString::fromLatin1(site)), site);
        }
    }

    void theUnitDoseSitesAreNamed() {
        static const QRegularExpression sentence(
            QStringLiteral("\"Unit-Dose\" in the category tree, which\\s+shows only at sites ([A-Z0-9, and]+):"));
        const auto found = sentence.match(guide());
        QVERIFY(found.hasMatch());
        const QStringList named = found.captured(1).split(QRegularExpression(QStringLiteral(",\\s*|\\s+and\\s+")));
        for (const char* site : {"", "TEZOL", "HOQ", "BOLVY", "ZOB", "VOPA"}) {
            workqueue::TreeOptions options;
            options.clientCode = QString::fromLatin1(site);
            Recordset noStations;
            bool unitDose = false;
            for (const workqueue::TreeNode& node : workqueue::treeNodes(options, noStations))
                unitDose |= node.text == "Unit-Dose";
            QVERIFY2(unitDose == named.contains(options.clientCode), site);
        }
    }
};

TABLORA_TEST(DemoGuide)
#include "tst_DemoGuide.moc"
