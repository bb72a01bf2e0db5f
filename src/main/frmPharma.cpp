/*
 * Runs the main window: start-up, activation, locking and closing, with the timers left to
 * PharmaMonitors and the commands to PharmaCommands. Form_Load() applies site, user and switch
 * settings to menus, labels and timers, then starts the monitors and sets m_loaded, after which
 * window activations are acted on. Form_Activate() asks for the first shift, checks the lock gate
 * and refreshes the work list. showLockScreen() conceals the open windows while the lock dialog
 * runs, then closes those the new user has no rights to. Closing asks for confirmation before
 * Form_Unload() writes the logout and ends the program.
 */
#include "main/frmPharma.h"
#include "app/AccountChecks.h"
#include "app/ActingRights.h"
#include "app/Messages.h"
#include "app/UnsettledSave.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmLogOff.h"
#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/IdleTime.h"
#include "main/PharmaCommands.h"
#include "main/PharmaMonitors.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "reports/engine/LeftPrintJobs.h"
#include "shared/clsPatient.h"
#include "suite/SessionLogin.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace tablora {

namespace {

// Records the state in a property; the QTimer is neither started nor stopped here. That is why
// Form_Load() makes these calls before startMonitors().
void setTimerOn(QTimer* t, bool on) { t->setProperty("Enabled", on); }

}  // namespace

frmPharma::frmPharma(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmPharma"));
    setWindowTitle(QStringLiteral("Tablora"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(10.5);
    setFont(f);
    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildPanes();
    // Both get a reference to this window, so they are created after the menus, bars and panes
    // they may work on.
    m_monitors = new PharmaMonitors(*this);
    m_commands = new PharmaCommands(*this);
    // What a command of the list acts on: the list shown and its selected row.
    describeSaves(this, [this] {
        SavedDocument document;
        if (const QTreeWidgetItem* node = treCategory->currentItem()) document.kind = node->text(0).trimmed();
        const int row = flexMSHList->Row();
        QStringList cells;
        // Joins the first four cells of the row and skips blank ones: "101", "", "B", "7" becomes
        // "101, B, 7". On the header row, or past the last row, the loop does not run and the
        // party stays empty.
        for (int c = 0; row >= 1 && row < flexMSHList->Rows() && c < qMin(4, flexMSHList->Cols()); ++c)
            if (const QString cell = flexMSHList->TextMatrix(row, c).trimmed(); !cell.isEmpty()) cells << cell;
        document.party = cells.join(QStringLiteral(", "));
        return document;
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmPharma.Form_KeyDown"), [this](ErrorScope& scope) {
            scope.line(100);
            // close() goes through closeEvent(), so Escape still asks before the program ends.
            close();
        });
    });
    // F5 looks drugs up for whoever may: the key follows the menu entry.
    auto* inquiry = new QShortcut(QKeySequence(Qt::Key_F5), this);
    inquiry->setContext(Qt::WindowShortcut);
    // trigger() does nothing on a disabled action, so the key cannot open the inquiry when the
    // menu entry is disabled.
    connect(inquiry, &QShortcut::activated, this, [this] { menuAction(QStringLiteral("mnuDrugsInquiry"))->trigger(); });
}

frmPharma::~frmPharma() = default;

// A menu action of that name is tried first, then a child widget. A name that matches neither is
// passed over silently, so a misspelt name shows up as a setting without effect.
void frmPharma::setVisibleNamed(const QString& name, bool visible) {
    if (QAction* a = menuAction(name))
        a->setVisible(visible);
    else if (QWidget* w = findChild<QWidget*>(name))
        w->setVisible(visible);
}

void frmPharma::Form_Load() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.Form_Load"), [this](ErrorScope& scope) {
        scope.line(100);
        applySiteSetup();
        scope.line(102);
        SaveLoginLog();
        // Printouts an earlier run gave up on are cancelled before any new one is printed.
        settleLeftPrintJobs();
        scope.line(104);
        intListRow = 1;
        m_listPatient.reset();
        // The list is loaded below by LoadTreeView(), so the first activation need not reload it.
        m_reloadWorkList = false;
        m_monitors->setIdleLimit(workqueue::IdleTime());
        scope.line(106);
        LoadTreeView();
        // Form_Activate() closes the window when the gate is locked, so the workstation has to
        // count as unlocked before the first activation is handled. The call also creates the lock
        // dialog.
        LogOff().setUnlocked(true);
        scope.line(108);
        // The site rules below come after the user's settings, so where both touch the same entry,
        // the site rule decides.
        m_commands->LoadUserSettings(gUserCode);
        scope.line(110);
        setLocation();
        const bool kovira = gClientCode == QLatin1String("KOVIRA");
        setVisibleNamed(QStringLiteral("mnuIncomeTransdate"), gClientCode == QLatin1String("QVX"));
        setVisibleNamed(QStringLiteral("mnuSOAL"), gClientCode == QLatin1String("TRUV"));
        if (PharmaSwitches().IsKeelmarHospital()) toolButton(16)->setVisible(false);
        mnuAutoDispense->setVisible(gClientCode == QLatin1String("TEZOL"));
        toolButton(2)->setVisible(false);
        mnuFIFO->setChecked(false);
        mnuProcessTranscription->setEnabled(false);
        toolButton(14)->setEnabled(false);
        setVisibleNamed(QStringLiteral("mnuCompany"), gCompanyMarkup);
        if (!gShowAntibioticColor) setVisibleNamed(QStringLiteral("mnuAntibiotic"), false);
        scope.line(112);
        // Label and timer of a feature that is off are dealt with together, so no timer is left
        // enabled for labels nobody sees. The package request block further down does the same.
        if (!gSeparateER) {
            setTimerOn(m_monitors->timer(QStringLiteral("TimerER")), false);
            setTimerOn(m_monitors->timer(QStringLiteral("TimerERB")), false);
            for (const char* n : {"lblPendingBlackER", "lblPendingBlueER", "Picture3"})
                setVisibleNamed(QString::fromLatin1(n), false);
        }
        if (gClientCode == QLatin1String("NAZET"))
            for (const char* n : {"mnuDIRIP", "mnuInSummary", "mnuDIROut", "mnuDCSRep"})
                setVisibleNamed(QString::fromLatin1(n), true);
        if (kovira) {
            for (const char* n : {"mnuIPDOPD", "mnuConsumption1", "mnuTotalDailyOutPut", "mnuSummReturns",
                                  "mnuFirstDoseReport", "mnuPackageRequest", "sep103", "mnuAdmissionListDateRange"})
                setVisibleNamed(QString::fromLatin1(n), true);
            setVisibleNamed(QStringLiteral("mnuAdmissionList"), false);
            menuAction(QStringLiteral("mnuDischarge"))->setText(QStringLiteral("Discharge List Report"));
        }
        if (!gPackageRequest) {
            setTimerOn(m_monitors->timer(QStringLiteral("tmrDetectVantel")), false);
            setTimerOn(m_monitors->timer(QStringLiteral("tmrVantelB")), false);
            for (const char* n : {"lblVantel", "lblVantelBlue", "picVantel"})
                setVisibleNamed(QString::fromLatin1(n), false);
        }
        if (gClientCode == QLatin1String("KEJ"))
            menuAction(QStringLiteral("mnuEmployeesMeds"))->setText(QStringLiteral("Sister's Medicines"));
        if (gClientCode == QLatin1String("RAQU") || gClientCode == QLatin1String("KEJ"))
            setVisibleNamed(QStringLiteral("mnuMonCash"), true);
        if (gClientCode == QLatin1String("BOLVY") || gClientCode == QLatin1String("ZOB")) {
            setVisibleNamed(QStringLiteral("mnuFastClassification"), false);
            setVisibleNamed(QStringLiteral("mnuNotFastMovingClassification"), false);
        }
        setVisibleNamed(QStringLiteral("mnuTabulatedIncomeReport"), gClientCode == QLatin1String("ZOB"));
        setVisibleNamed(QStringLiteral("mnuDIRCashSalesSIRange"), PharmaSwitches().PharmacyCashStandAlone());
        // Hides the menu's own entry; the menu object stays and can still be popped up.
        mnuPopUp2->menuAction()->setVisible(false);
        scope.line(114);
        // Runs after the last setTimerOn() call of the set-up, so the monitors start with the
        // final Enabled values.
        m_monitors->startMonitors();
        // Set last: event() ignores activations until then, so Form_Activate() does not run on a
        // half-prepared window.
        m_loaded = true;
    });
}

namespace {
// At WEKARO the panel names the server's role, read from the connection settings (TestServer,
// LiveServer), to everyone but user "8"; elsewhere it names the server.
QString serverPanelText(const QString& server, const QString& site, const QString& user) {
    if (site != QLatin1String("WEKARO") || user == QLatin1String("8")) return server;
    // An unset address matches nothing, even when the server name is empty too. With TestServer
    // set to "alpha", a server called "ALPHA" gives "TEST SERVER"; one that matches neither
    // setting gives "SERVER". The test server is compared first and wins if both settings are
    // equal.
    const auto is = [&](const char* key) {
        const QString address = GetSetting(QStringLiteral("Tablora"), QStringLiteral("Connection"),
                                           QString::fromLatin1(key));
        return !address.isEmpty() && address.compare(server, Qt::CaseInsensitive) == 0;
    };
    if (is("TestServer")) return QStringLiteral("TEST SERVER");
    if (is("LiveServer")) return QStringLiteral("LIVE SERVER");
    return QStringLiteral("SERVER");
}
}  // namespace

// The per-site and per-switch set-up that comes before the audit line.
void frmPharma::applySiteSetup() {
    const QString& site = gClientCode;
    setVisibleNamed(QStringLiteral("mnuSI"), PharmaSwitches().PharmacyCashStandAlone());
    setVisibleNamed(QStringLiteral("mnuListOfCorrectedItems"), site == QLatin1String("GUFA"));
    setVisibleNamed(QStringLiteral("mnuMonthlyperItem"), GetPharmaSwitch(QStringLiteral("32")));
    setVisibleNamed(QStringLiteral("mnuBarcodeSettings"), true);
    setVisibleNamed(QStringLiteral("mnuSurcharge"), site == QLatin1String("ZOB"));
    // Without a signed-in user object the server name is empty, and the panel text is built from
    // that.
    statusPanel(2)->setText(serverPanelText(gCurrentUser ? gCurrentUser->ServerName : QString(), site, gUserCode));
    setTimerOn(m_monitors->timer(QStringLiteral("TimerAutoLock")), site != QLatin1String("BOLVY"));
    setVisibleNamed(QStringLiteral("mnuChargeSlip"), site == QLatin1String("BOLVY") || site == QLatin1String("ZOB"));
    if (site == QLatin1String("TEZOL")) {
        setVisibleNamed(QStringLiteral("pctCash"), true);
        setTimerOn(m_monitors->timer(QStringLiteral("tmrCash")), true);
    }
    setVisibleNamed(QStringLiteral("mnuStockCard"), site == QLatin1String("TEZOL") || site == QLatin1String("BOLVY") ||
                                                        site == QLatin1String("ZOB") || site == QLatin1String("VOPA"));
    if (site == QLatin1String("TEZOL"))
        for (const char* n :
             {"mnuCensus", "mnuPHICList", "mnuEmployeeMedicines", "mnuCardTransactions", "mnuSeniorCash", "mnuDCSRep"})
            setVisibleNamed(QString::fromLatin1(n), false);
    // Each switch drives its label and its timer from the same value, so the two cannot disagree.
    const bool critical = GetPharmaSwitch(QStringLiteral("7")), expiring = GetPharmaSwitch(QStringLiteral("8"));
    setVisibleNamed(QStringLiteral("lblCriticalStocks"), critical);
    setTimerOn(m_monitors->timer(QStringLiteral("tmrCriticalStocks")), critical);
    setVisibleNamed(QStringLiteral("lblExpiringDrugs"), expiring);
    setTimerOn(m_monitors->timer(QStringLiteral("tmrExpiringDrugs")), expiring);
}

// Called at load and again at each handled activation, so the global location and both labels are
// worked out afresh each time.
void frmPharma::setLocation() {
    // A satellite keeps the location its site gives satellites ("256" at KOVIRA).
    gLocationID = workqueue::workstationLocation(gClientCode, IsSatelliteLocation());
    lblLocation->setText(workqueue::locationTitle(gLocationID));
    lblLocationBack->setText(lblLocation->text());
}

void frmPharma::promptFirstShift() {
    // Paints the main window now, because the modal dialog below holds up the rest of the
    // activation.
    repaint();
    gShift = 0;
    frmShift dialog(this, true);
    // The dialog's closing activates this window again inside this very activation.
    m_processing = true;
    // The destructor clears both flags even if the dialog throws; a flag left set would make
    // event() put off all later activations. The activation noted meanwhile is dropped, since the
    // running Form_Activate() goes on with the same work.
    struct Done {
        frmPharma* w;
        ~Done() { w->m_processing = w->m_activationPending = false; }
    } done{this};
    Prompt::exec(&dialog);
    keepShiftAnswer(dialog.answer());
    const QString caption = workqueue::shiftCaption(gShift, workqueue::programVersion());
    // An empty caption leaves the window title as it is.
    if (!caption.isEmpty()) setWindowTitle(caption);
}

void frmPharma::reloadWorkList() {
    if (!m_reloadWorkList) return;
    // Cleared before the reload, so an activation arriving during ClickTreeView() does not start a
    // second one.
    m_reloadWorkList = false;
    ClickTreeView();
    if (flexMSHList->isEnabled()) flexMSHList->setFocus();
}

bool frmPharma::passLockGate() { return LogOff().isUnlocked(); }

namespace {
// A locked workstation shows no patient: every window is out of sight until the lock screen closes. A window
// waiting for its answer (shown modally) would end if hidden: a blank cover hides what it shows instead.
class OutOfSight {
public:
    OutOfSight(QMainWindow& main, const QWidget& lock) : m_panes(main.centralWidget()) {
        m_panes->hide();
        // Walks all top-level windows of the application except the main window, the lock dialog
        // and those already invisible, which must not be shown at the end.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == &main || w == &lock || !w->isVisible()) continue;
            if (w->isModal()) {
                auto* cover = new QWidget(w);
                // A plain child widget paints no background of its own, so without this the
                // contents would show through the cover.
                cover->setAutoFillBackground(true);
                cover->setGeometry(w->rect());
                cover->show();
                cover->raise();
                m_covers << cover;
            } else {
                w->hide();
                m_hidden << w;
            }
        }
    }
    ~OutOfSight() {
        // Shown again, a window keeps the rights of the command that opened it.
        const ActingRights::Paused paused;
        // The lists hold QPointers, which turn null when a window is destroyed during the lock, so
        // deleted windows are skipped. Windows in m_closed are left out because a closed window
        // may still exist and would otherwise be shown again.
        for (const QPointer<QWidget>& cover : std::as_const(m_covers)) delete cover;
        for (const QPointer<QWidget>& w : std::as_const(m_hidden))
            if (w && !m_closed.contains(w)) w->show();
        m_panes->show();
    }
    OutOfSight(const OutOfSight&) = delete;
    OutOfSight& operator=(const OutOfSight&) = delete;

    // Whoever unlocked sees no window opened by a command they may not run.
    void closeWhatTheUserMayNotRun() {
        const ClosingForAnotherUser unasked;
        const auto mayRun = [](QWidget* w) { return signedInUserHolds(windowRights(w)); };
        for (const QPointer<QWidget>& w : std::as_const(m_hidden))
            if (w && !mayRun(w)) {
                m_closed << w.data();
                w->close();
            }
        for (const QPointer<QWidget>& cover : std::as_const(m_covers))
            if (cover && !mayRun(cover->window())) {
                // The window is fetched before the cover is deleted, as it is reached through the
                // cover. It needs no entry in m_closed, because a covered window was not hidden
                // and is not shown again.
                QWidget* w = cover->window();
                delete cover;
                w->close();
            }
    }

private:
    QWidget* m_panes;
    QList<QPointer<QWidget>> m_covers, m_hidden;
    // Plain pointers suffice: they are compared with live windows and not dereferenced.
    QList<QWidget*> m_closed;
};
}  // namespace

void frmPharma::showLockScreen() {
    frmLogOff& lock = LogOff();
    // Lives to the end of the function, so the windows come back after the rights check and the
    // menu change below.
    OutOfSight outOfSight(*this, lock);
    {
        // The inner block ends the pause as soon as the lock dialog closes, before the windows are
        // checked against the user's rights.
        const ActingRights::Paused paused;
        Prompt::exec(&lock);
    }
    outOfSight.closeWhatTheUserMayNotRun();
    // Case matters: rights containing "S" show the entry, rights with a small "s" alone hide it.
    setVisibleNamed(QStringLiteral("mnuIncomeSummary"), lock.rights().contains(u'S', Qt::CaseSensitive));
}

// Creates the dialog at the first call and returns the same one afterwards, so userChanged is
// connected once and the unlocked state is kept between locks. This window is its parent and owns
// it.
frmLogOff& frmPharma::LogOff() {
    if (!m_logOff) {
        m_logOff = new frmLogOff(this);
        // Whoever unlocks works with their own rights from then on.
        connect(m_logOff, &frmLogOff::userChanged, this, [this] { m_commands->LoadUserSettings(gUserCode); });
    }
    return *m_logOff;
}

void frmPharma::Form_Activate() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.Form_Activate"), [this](ErrorScope& scope) {
        scope.line(100);
        // The flag is cleared after the prompt, so if the prompt throws, the next activation asks
        // again. Activations during the prompt are held off by m_processing.
        if (gFirstShiftPrompt) {
            promptFirstShift();
            gFirstShiftPrompt = false;
        }
        scope.line(102);
        setLocation();
        scope.line(104);
        // Checked before the list is refreshed and the user's name is shown, so a locked
        // workstation loads no patient data here.
        if (!passLockGate()) {
            close();
            return;
        }
        reloadWorkList();
        statusPanel(1)->setText(gUserName);
        scope.line(106);
        // Calls the timer handlers directly, so notices are looked up at once instead of at the
        // next tick.
        m_monitors->tmrNotice_Timer();
        m_monitors->tmrPeedyNotice_Timer();
    });
}

bool frmPharma::Form_QueryUnload() {
    // An exit already requested is not questioned again.
    if (gExitRequested) return true;
    return Prompt::message(
               unsettledAtClose() + leftPrintJobsAtClose() + QStringLiteral("Are you sure to close this program?"),
               QStringLiteral("MESSAGE"), Prompt::Icon::Information, Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
}

void frmPharma::Form_Unload() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.Form_Unload"), [this](ErrorScope& scope) {
        scope.line(100);
        // The logout is written first, while the components are still there; the releases follow
        // and endProgram() comes last.
        SaveLogoutLog();
        scope.line(102);
        rsList = Recordset();
        rsUnitDose = Recordset();
        releaseComponents();
        clsPatient::releaseShared();
        endProgram();
    });
}

void frmPharma::closeEvent(QCloseEvent* event) {
    // Starts as false, so if the question fails before giving an answer, the window stays open.
    bool close = false;
    runUnhandled([&] { close = Form_QueryUnload(); });
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

bool frmPharma::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_loaded) {
        // While the shift prompt is up, an activation is noted instead of handled, which keeps
        // Form_Activate() from running inside itself. The event still reaches QMainWindow in
        // either case.
        if (m_processing)
            m_activationPending = true;
        else
            Form_Activate();
    }
    return QMainWindow::event(event);
}

}  // namespace tablora
