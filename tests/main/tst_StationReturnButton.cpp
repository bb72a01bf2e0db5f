#include "app/mdlMain.h"
#include "main/ProcessingWindows.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace tablora;

namespace {
struct Opened {
    QString window;
    QMap<QString, QString> properties;
};

struct Window {
    explicit Window(test::Fixture& f, bool postFromQueue) {
        for (const QString& name : {QStringLiteral("frmPostReturn"), QStringLiteral("frmListPharmaCommunication")})
            setProcessingWindow(name, [this, name](const QMap<QString, QString>& p) {
                opened.push_back({name, p});
                return false;
            });
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
        f.exec("INSERT INTO STATION..tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', ?)",
               {postFromQueue ? "1" : "0"});
        f.exec(
            "INSERT INTO tbPharmaCommunication (CreditMemo, ChargeSlip, ItemID, HospNum, IDNum, RevenueID, qtyi, qtyr, "
            "isPosted, RecordStatus, StationID, TransDate) VALUES ('NCM1', 'CS1', 'I01', 'H1', '2026000201', 'PC', 5, "
            "2, "
            "0, '', 'NS1', ?)",
            {f.db().serverNow().toString("yyyy-MM-dd hh:mm:ss")});
        gPatient = new PatientService;
        gPatient->InitConnection(gCurrentUser->SQLConnection()->connectionString());
        w = std::make_unique<frmPharma>();
        w->Form_Load();
        w->show();
    }
    void clickStationButton() { w->findChild<QToolButton*>("cmdCommunication")->click(); }
    std::unique_ptr<frmPharma> w;
    QVector<Opened> opened;
};
}  // namespace

class StationReturnButton : public QObject {
    Q_OBJECT
private slots:
    void opensTheConfirmationListWhereStationsReturnDirectly() {
        test::Fixture f;
        Window win(f, false);
        win.clickStationButton();
        QCOMPARE(win.opened.size(), 1);
        QCOMPARE(win.opened.first().window, QString("frmListPharmaCommunication"));
    }

    void leadsToTheReturnsToPostAndARowOpensIt() {
        test::Fixture f;
        Window win(f, true);
        win.clickStationButton();
        QVERIFY(win.opened.isEmpty());
        QCOMPARE(win.w->nodeKey(win.w->treCategory->currentItem()), QString("_7.1.1"));
        QCOMPARE(win.w->flexMSHList->TextMatrix(1, 2), QString("NCM1"));
        win.w->flexMSHList->setCurrentCell(0, 0);
        win.w->flexMSHList_DblClick();
        QCOMPARE(win.opened.size(), 1);
        QCOMPARE(win.opened.first().window, QString("frmPostReturn"));
        QCOMPARE(win.opened.first().properties.value("IDNum"), QString("2026000201"));
        QCOMPARE(win.opened.first().properties.value("CMSlip"), QString("NCM1"));
    }
};

TABLORA_TEST(StationReturnButton)
#include "tst_StationReturnButton.moc"
