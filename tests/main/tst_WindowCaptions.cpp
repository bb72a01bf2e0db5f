#include "MainWindowDriver.h"
#include "app/mdlMain.h"
#include "main/ProcessingWindows.h"
#include "main/frmPharma.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "suite/DoctorService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/OutpatientService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

using namespace tablora;

namespace {

// A label shows an access key ("&Shift") or a doubled ampersand ("Name && Desc.") as typed unless it
// has a buddy: such captions found in a window, as "window: caption".
QStringList literalAmpersands(QWidget* window) {
    static const QRegularExpression accessKey(QStringLiteral("&\\S"));
    QStringList found;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() || label->textFormat() == Qt::RichText) continue;
        if (accessKey.match(label->text()).hasMatch())
            found << window->objectName() + QStringLiteral(": ") + label->text();
    }
    return found;
}

struct Inspection {
    QStringList windows, literal;
    void operator()(QWidget* window) {
        windows << window->objectName();
        literal << literalAmpersands(window);
    }
    // Runs a command; the window it opens, modal or not, is inspected and closed.
    void open(const std::function<void()>& command) {
        const QWidgetList before = QApplication::topLevelWidgets();
        Prompt::queueDialog([this](QDialog* d) { (*this)(d); });
        command();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!before.contains(top) && top->isVisible()) {
                (*this)(top);
                top->close();
            }
        Prompt::reset();
    }
};

}  // namespace

class WindowCaptions : public QObject {
    Q_OBJECT
private slots:
    // Every window the menus and the toolbar open, and every window the work queue hands a patient to.
    void captionsWithAccessKeysHaveABuddy() {
        test::Fixture f;
        f.exec(
            "INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose, canManualPosting, "
            "canReturned, "
            "canCorrection, canViewPostedMeds, canDrugInquiry, canVerification, canViewReport) "
            "VALUES ('1001', 1, 1, 1, 1, 1, 1, 1, 1, 1)");
        f.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, PHCSRIdleTime) VALUES ('HOSPITAL', 300)");
        // A supervisor, who may open every window.
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES ('1001', ?, '15', 'A', 'S')",
            {PasswordCipher("E", kPasswordKey, "pharma")});
        gCurrentUser->PasswordDeptCode = "15";
        QVERIFY(gCurrentUser->signIn("1001", "pharma", nullptr));
        gClientCode = "ZOB";
        gDrug = new DrugService;
        gOutpatient = new OutpatientService;
        gDoctor = new DoctorService;
        gDrugList = new DrugPicker;
        f.connect({gDrug, gOutpatient, gDoctor, gDrugList});
        frmPharma w;
        test::openMainWindow(w);
        Inspection inspection;
        for (QAction* entry : w.findChildren<QAction*>()) {
            // The lock screen stays out: closing it unanswered would end the run.
            const QString name = entry->objectName();
            const bool command = name.startsWith(QLatin1String("mnu")) || name.startsWith(QLatin1String("tbrPharma_"));
            if (!entry->isEnabled() || !command || (entry->menu() && !name.startsWith(QLatin1String("tbrPharma_"))) ||
                name == QLatin1String("mnuLogOff") || name == QLatin1String("tbrPharma_12"))
                continue;
            inspection.open([entry] { entry->trigger(); });
        }
        for (const char* window :
             {"frmCommEntry", "frmCommEntryOP", "frmCommEntryPres", "frmUDEntry", "frmEntryCash", "frmPostReturn"})
            inspection.open([window] { processingWindow(QString::fromLatin1(window))({}); });
        QCOMPARE(inspection.literal, QStringList());
        for (const char* named : {"frmReports", "frmReportsRange", "frmCashReport", "frmStockCard", "frmUserSetting",
                                  "frmAuditTrail", "frmCashEntry"})
            QVERIFY2(inspection.windows.contains(QString::fromLatin1(named)), named);
    }
};

TABLORA_TEST(WindowCaptions)
#include "tst_WindowCaptions.moc"
