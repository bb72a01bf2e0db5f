/*
 * Takes the program from launch to its main window. Main makes the settings private, takes the
 * single-instance lock, signs the user in, checks the database, loads the hospital's settings and
 * connects the shared components, in that order, since each stage leans on the ones before it.
 * Before the sign-in a failure ends the program; after it, failedStart closes the splash and Main
 * returns without a main window. The main window's factory and the lock's name are held here and
 * have to be set before Main runs.
 */
#include "app/Startup.h"
#include "app/HospitalSettings.h"
#include "app/UnsettledSave.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmSplash.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/PrintSpool.h"
#include "platform/Prompt.h"
#include "platform/RunState.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "suite/CashDateService.h"
#include "suite/CashInvoiceService.h"
#include "suite/CashNumberService.h"
#include "suite/ChargeSlipPicker.h"
#include "suite/CompanyPicker.h"
#include "suite/CompanyService.h"
#include "suite/ConnectionSettings.h"
#include "suite/DispenserPicker.h"
#include "suite/DispenserService.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DosagePicker.h"
#include "suite/DosageService.h"
#include "suite/DrugPicker.h"
#include "suite/DrugService.h"
#include "suite/GenericDrugPicker.h"
#include "suite/InpatientPicker.h"
#include "suite/IssuedMedsService.h"
#include "suite/OptionsService.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientPickerNoPrevious.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QWidget>

namespace tablora {

namespace {
// Read at the end of Main; while it is empty, gMainForm stays null and no window is shown.
MainWindowFactory g_factory;
QString g_lockName = QStringLiteral("tablora");
std::unique_ptr<SingleInstance> g_instance;
std::unique_ptr<frmSplash> g_splash;
// The splash is destroyed first and the lock given up last, so another start cannot take the lock
// while this run's splash still exists.
const ClearedWithRun g_cleared([] {
    g_splash.reset();
    g_instance.reset();
});

void information(const QString& text) { Prompt::message(text, QStringLiteral("Tablora"), Prompt::Icon::Information); }

// Needs g_splash, so Main may call it only once the splash has been made.
void failedStart() {
    g_splash->close();
    gExitRequested = false;
}

// Every save writes its mark in Tablora's own tables: a server without them is told before anything is saved.
bool hasPharmacyTables(Database& connection) {
    // The list mixes two forms: a bare name is a missing table, a name with a dot a missing column
    // of a table.
    const QStringList missing = missingPharmacyTables(connection);
    if (missing.isEmpty()) return true;
    const QString script = QStringLiteral("db/server/PharmacyTables.sql");
    QStringList tables, columns;
    // With "tbA" and "tbB.ColX" missing, the first goes to tables and the second to columns, and
    // the message holds both sentences, joined by a blank.
    for (const QString& m : missing) (m.contains(u'.') ? columns : tables) << m;
    QStringList told;
    // The catalogue lists a table only to a login with a right on it: one unseen may stand all the same.
    if (!tables.isEmpty())
        told << QStringLiteral(
                    "The hospital's server lacks %1, or the login has no right on %2: ask the database "
                    "administrator to run %3, which makes Tablora's tables and grants their rights to "
                    "the role TabloraPharmacy, and to make the login a member of that role in each "
                    "database.")
                    .arg(tables.join(QStringLiteral(", ")),
                         tables.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"), script);
    if (!columns.isEmpty())
        told << QStringLiteral("The hospital's server lacks %1: ask the database administrator to run %2.")
                    .arg(columns.join(QStringLiteral(", ")), script);
    Prompt::message(told.join(u' '), QStringLiteral("Tablora"), Prompt::Icon::Critical);
    return false;
}
}  // namespace

void setMainWindowFactory(MainWindowFactory factory) { g_factory = std::move(factory); }
// Has no effect on a lock Main has already made.
void setInstanceLockName(const QString& name) { g_lockName = name; }
// Null until Main has made the splash. The pointer is only lent: g_splash keeps ownership, also
// after the splash is closed.
frmSplash* splashForm() { return g_splash.get(); }

// Connects the shared components one after another with the signed-in user's connection string and
// stops at the first that refuses. True only when the whole series connected.
bool InitComponents() {
    frmSplash& splash = *g_splash;
    // The array copies the pointers as they stand now, so gDrugList must have been chosen before
    // this call.
    SuiteComponent* const series[] = {
        gPatient,    gDrug,           gInpatientList, gDosage,         gDrugList,   gDosageList,
        gCompany,    gCompanyList,    gDoctor,        gDoctorList,     gOutpatient, gOutpatientListNoPrevious,
        gIssuedMeds, gChargeSlipList, gOptions,       gOutpatientList, gDispenser,  gDispenserList,
        gCashDate,   gCashInvoice,    gCashNumbers};
    bool all = false;
    try {
        int connected = 0;
        for (SuiteComponent* component : series) {
            if (!component->InitConnection(gCurrentUser->SQLConnection()->connectionString())) break;
            splash.pb->setValue(splash.pb->value() + 1);
            ++connected;
        }
        // The number of entries in the series above. Whoever adds or removes a component must
        // change it too, or the test never holds and the program no longer starts.
        all = connected == 21;
        gOptions->GetOptions();
        // An option that is not a number converts to 0.
        gCommRefreshMinutes = toInt16(gOptions->CommunicationTimer().toDouble());
        gSeniorDiscountPercent = toInt16(gOptions->SeniorCitizenDiscount().toDouble());
    } catch (const AppError& e) {
        // The number ahead of the error is the progress bar's value, which shows how far the
        // series had come.
        Prompt::message(QString::number(splash.pb->value()) + u' ' + e.description(), QStringLiteral("Tablora"));
    }
    return all;
}

void Main() {
    // Patients' files and the server's password are the user's alone, also where an earlier version left them open.
    keepNewFilesPrivate();
    QString foreign;
    // Has to come before the connection settings are loaded below. On failure `foreign` holds the
    // reason, which opens the message.
    if (!makeSettingsPrivate(&foreign)) {
        Prompt::message(foreign + QStringLiteral(" Tablora keeps its settings only in a folder of the user's own."),
                        QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        // The code after this relies on endProgram not returning.
        endProgram();
    }
    gStockCardInventoryTypes = QStringLiteral("A");
    gStockCardLocationID = QStringLiteral("21");
    registerDLLS();

    const ConnectionSettings source = ConnectionSettings::load();
    // The lock is made from the name and the data source: the connection string for ODBC, the data
    // folder otherwise.
    g_instance = std::make_unique<SingleInstance>(
        g_lockName, source.kind == ConnectionSettings::Kind::Odbc ? source.odbcConnection : source.folder);
    if (!g_instance->acquire()) {
        // The lock can be refused for two reasons: another run holds it, which leaves this text
        // empty, or the text says what else stood in the way.
        const QString notALock = g_instance->notALock();
        if (notALock.isEmpty())
            information(QStringLiteral("Tablora program already loaded."));
        else
            Prompt::message(notALock, QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        endProgram();
    }
    // Both clean-ups wait until the lock is held, so a second start that is turned away removes
    // nothing the running program may be using.
    sweepLeftSpools();
    Database::removeLeftUpgradedCopies();

    gFirstShiftPrompt = true;
    gShiftChanged = false;
    // Set before ShowMain, which runs the sign-in.
    gCurrentUser->PasswordDeptCode = QStringLiteral("15");
    gCurrentUser->ShowMain();
    QCoreApplication::processEvents();

    g_splash = std::make_unique<frmSplash>();
    g_splash->show();
    // Paints at once instead of waiting for the event loop, which the steps below do not return to
    // in between.
    g_splash->repaint();

    // Tested before the connection is dereferenced below.
    if (!gCurrentUser->Connected()) {
        information(QStringLiteral("Unable to connect to server. Please contance EDP personell for assistance."));
        return failedStart();
    }

    Database& connection = *gCurrentUser->SQLConnection();
    watchLostConnections();
    // A save waits up to four minutes behind another workstation's posting; a look-up only briefly.
    connection.setCommandTimeout(240);
    connection.setDefaultDatabase(QStringLiteral("INVENTORY"));
    gDataReadOnly = connection.isReadOnly();
    // The earlier release is asked about first because its message says more; at most one of the
    // two is shown. Neither stops the start, as records can still be read.
    if (connection.isEarlierRelease())
        Prompt::message(QStringLiteral("The data folder %1 was made by an earlier release of Tablora and cannot be "
                                       "written to. Its records and reports can be looked at as this release reads "
                                       "them, but nothing can be saved, and the folder is left as it was; call IT "
                                       "support.")
                            .arg(QDir::toNativeSeparators(connection.folder())),
                        QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    else if (gDataReadOnly)
        Prompt::message(QStringLiteral("The data folder %1 cannot be written to. Records can be looked at, but "
                                       "nothing can be saved; call IT support.")
                            .arg(QDir::toNativeSeparators(connection.folder())),
                        QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    // Comes before the earlier runs are settled, because the marks their saves left are kept in
    // these tables.
    if (!hasPharmacyTables(connection)) return failedStart();
    settleEarlierRuns();

    // Only remembered here: the settings and switches are still loaded, and the start is given up
    // just before the components are connected.
    bool hostMissing = false;
    Recordset host = connection.open(QStringLiteral("Select Host_ID() [HostID]"));
    if (host.eof() || host.value(QStringLiteral("HostID")).isNull()) {
        Prompt::message(QStringLiteral("No Host ID was detected!  Please refer to your EDP staff."),
                        QStringLiteral("OH! NO!"), Prompt::Icon::Critical);
        hostMissing = true;
    } else {
        // The server returns HOST_ID() as fixed-width text, so its padding is cut off.
        gHostID = host.text(QStringLiteral("HostID")).trimmed();
    }

    LoadHospitalInfo();
    LoadSwitches();
    // The cast gives both branches one pointer type, as the two pickers are different classes.
    // InitComponents connects whichever is chosen here.
    gDrugList = gByGeneric ? static_cast<SuiteComponent*>(new GenericDrugPicker) : new DrugPicker;

    if (hostMissing) return failedStart();
    if (!InitComponents()) {
        information(QStringLiteral("Important component was unable to connect to server.;") +
                    QStringLiteral("Please contact EDP personell for assistance."));
        return failedStart();
    }
    // Loaded a second time, now with the components connected; only this call's answer can stop
    // the start.
    if (!LoadHospitalInfo()) return failedStart();
    LoadDiscountTypes();
    LoadHospitalFlags();

    // Copied before the factory runs, so the main window can already read the user while it is
    // being built.
    gUserCode = gCurrentUser->EmployeeCode;
    gUserName = gCurrentUser->EmployeeName;
    gUserPosition = gCurrentUser->Position;
    gMainForm = g_factory ? g_factory() : nullptr;
    g_splash->close();
    if (gMainForm) gMainForm->show();
    gExitRequested = false;
}

}  // namespace tablora
