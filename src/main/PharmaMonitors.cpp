/*
 * Polls the database on named timers and turns the answers into coloured badges, counts, a pulsing
 * button and two talking assistants. The constructor builds the timers and then wires them, so the
 * window's labels, buttons and menu actions must exist by then. Detector ticks run a check and
 * switch blink timers through the "Enabled" property; a check that fails leaves the display as it
 * was. Blinking depends on the colour kept in a widget's "BackColor" property, and lblPendingRed
 * holds the one that the pending and Vantel badges copy. Clicks on badges and double clicks on
 * assistants lead on to tree branches, dialogs or stock reports.
 */
#include "main/PharmaMonitors.h"
#include "app/GridUtils.h"
#include "app/clsPharmaSwitches.h"
#include "app/frmLogOff.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/AlertColours.h"
#include "main/Assistant.h"
#include "main/MonitorTimer.h"
#include "main/dialogs/frmClearPatient.h"
#include "main/dialogs/frmDischargeNotice.h"
#include "main/dialogs/frmRequestVantel.h"
#include "main/frmPharma.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/IdleTime.h"
#include "platform/Prompt.h"
#include "reports/engine/frmView.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

namespace tablora {

using namespace alerts;

namespace {

const QString kPH = QStringLiteral("PH");

// Gives the colour in style sheet form; bgr() unpacks the number into its red, green and blue
// parts first.
QString rgb(unsigned colour) {
    const QColor c = bgr(colour);
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Reads the remembered number, not the style sheet. A widget that was never coloured gives 0,
// because a missing property converts to 0.
unsigned backColour(const QWidget* w) { return w->property("BackColor").toUInt(); }

// Keeps the property and the style sheet in step. The blink handlers work out their next colour
// from the property, so a colour set through the style sheet alone would be lost to them.
void setBackColour(QWidget* w, unsigned colour) {
    w->setProperty("BackColor", colour);
    // A text colour has to be in "ForeColor" before this call; a later change shows at the next
    // repaint. Without one the text is pale yellow.
    const unsigned fore = w->property("ForeColor").isValid() ? w->property("ForeColor").toUInt() : kPaleYellow;
    w->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(rgb(colour), rgb(fore)));
}

void setOn(QTimer* t, bool on) { t->setProperty("Enabled", on); }

// Runs one monitor check; nothing when the check itself failed, so the display stays as it was.
template <typename T>
std::optional<T> tryCheck(const std::function<T()>& check) {
    // Stays empty when the check throws, which callers must keep apart from false: false switches
    // an alert off, empty changes nothing. The result type cannot be deduced from a lambda, so
    // callers write it out, as in tryCheck<bool>.
    std::optional<T> result;
    ignoreErrors([&] { result = check(); });
    return result;
}

// Arguments are passed by position, in the order of the list.
Recordset call(const char* procedure, const QVariantList& args = {}) {
    return db().call(QString::fromLatin1(procedure), args);
}

// Clicks on the badges, which are labels.
class BadgeClicks : public QObject {
public:
    // Watches the keys of the map, so they must be existing objects. The parent owns the filter,
    // which is why the creator keeps no pointer to it.
    BadgeClicks(QObject* parent, QHash<QObject*, std::function<void()>> actions)
        : QObject(parent), m_actions(std::move(actions)) {
        for (QObject* o : m_actions.keys()) o->installEventFilter(this);
    }

protected:
    // Acts on the release of the left button and passes other events on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (auto it = m_actions.constFind(watched); it != m_actions.constEnd()) {
                (*it)();
                // Consumes the release, so the label does not handle the same click as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Filled once by the constructor; an object added later would have no event filter installed.
    QHash<QObject*, std::function<void()>> m_actions;
};

}  // namespace

// The window is the parent, so the monitors are destroyed with it. Timers come first because
// wireMonitors looks them up by name.
PharmaMonitors::PharmaMonitors(frmPharma& window) : QObject(&window), m_window(window) {
    buildTimers();
    wireMonitors();
}

void PharmaMonitors::buildTimers() {
    struct Spec {
        const char* name;
        int interval;
        bool on;
    };
    // Name, interval in milliseconds and starting state. Detectors run slowly and blinkers fast:
    // tmrCriticalStocks checks once in 60000 ms, while tmrBlinkCritical repaints at 100 ms and
    // starts off until a check finds something.
    static const Spec specs[] = {{"timerDetect", 10000, true},
                                 {"timerB", 250, false},
                                 {"TimerOut", 10000, true},
                                 {"TimerOutB", 250, true},
                                 {"TimerER", 1000, true},
                                 {"TimerERB", 250, true},
                                 {"tmrDetectVantel", 10000, true},
                                 {"tmrVantelB", 250, true},
                                 {"tmrCash", 5000, false},
                                 {"tmrCashBlink", 1000, false},
                                 {"tmrCriticalStocks", 60000, true},
                                 {"tmrBlinkCritical", 100, false},
                                 {"tmrExpiringDrugs", 60000, true},
                                 {"tmrBlinkExpire", 100, false},
                                 {"tmrNotice", 60000, true},
                                 {"tmrMerlin", 20000, false},
                                 {"tmrPeedyNotice", 10000, true},
                                 {"tmrPeedy", 20000, false},
                                 {"TimerColor", 1000, true},
                                 {"TimerAutoLock", 1000, false},
                                 {"Timer1", 60000, true},
                                 {"Timer2", 50, false},
                                 {"timerComm", 500, false}};
    for (const Spec& s : specs) {
        auto* t = new MonitorTimer(this);
        // The name is also the key in m_timers and is case-sensitive: "timerDetect" but
        // "TimerOut".
        t->setObjectName(QString::fromLatin1(s.name));
        t->setInterval(s.interval);
        t->setProperty("Enabled", s.on);
        m_timers.insert(t->objectName(), t);
    }
}

// An unknown name gives a null pointer, and the callers use the result unchecked, so a renamed
// timer must be changed in the table and at every lookup.
QTimer* PharmaMonitors::timer(const QString& name) const { return m_timers.value(name); }

// Searches the whole widget tree of the window and gives null when no label has that name.
QLabel* PharmaMonitors::alertLabel(const QString& name) const { return m_window.findChild<QLabel*>(name); }

// Colours are set before the ticks are connected, since the first blink already reads the stored
// colour back.
void PharmaMonitors::wireMonitors() {
    for (const char* name : {"lblPendingBlue", "lblPendingBlueIn", "lblPendingBlueOut", "lblPendingBlueER",
                             "lblVantelBlue", "lblCashPatient", "lblCriticalStocks", "lblExpiringDrugs"})
        setBackColour(alertLabel(QString::fromLatin1(name)), kNavy);
    // The alert badges start alike; lblPendingRed is the one whose colour then advances and is
    // copied by the others.
    for (const char* name :
         {"lblPendingRed", "lblPendingBlackIn", "lblPendingBlackOut", "lblPendingBlackER", "lblVantel"})
        setBackColour(alertLabel(QString::fromLatin1(name)), kDarkRed);
    for (const char* name : {"lblCountInReq", "lblCountOutReq", "lblCashNum"}) {
        // Set ahead of the background, because setBackColour writes both colours into the style
        // sheet at once.
        alertLabel(QString::fromLatin1(name))->setProperty("ForeColor", kWhite);
        setBackColour(alertLabel(QString::fromLatin1(name)), kRed);
    }
    // Gets no text colour here, so it is drawn with the "ForeColor" it already has or else pale
    // yellow.
    setBackColour(alertLabel(QStringLiteral("lblCountOutReqER")), kRed);

    Agent1 = new Assistant(QStringLiteral("merlin"), &m_window);
    agtPeedy = new Assistant(QStringLiteral("peedy"), &m_window);
    connect(Agent1, &Assistant::DblClick, this, &PharmaMonitors::Agent1_DblClick);
    connect(agtPeedy, &Assistant::DblClick, this, &PharmaMonitors::agtPeedy_DblClick);

    // tmrPeedy and tmrMerlin go straight to the announcers: they check nothing themselves and
    // repeat the message until tmrPeedyNotice_Timer or tmrNotice_Timer switches them off.
    const QList<std::pair<const char*, void (PharmaMonitors::*)()>> ticks{
        {"timerDetect", &PharmaMonitors::timerDetect_Timer},
        {"TimerOut", &PharmaMonitors::TimerOut_Timer},
        {"TimerER", &PharmaMonitors::TimerER_Timer},
        {"TimerColor", &PharmaMonitors::TimerColor_Timer},
        {"tmrDetectVantel", &PharmaMonitors::tmrDetectVantel_Timer},
        {"tmrPeedyNotice", &PharmaMonitors::tmrPeedyNotice_Timer},
        {"tmrPeedy", &PharmaMonitors::AnnouncePendingRequests},
        {"tmrNotice", &PharmaMonitors::tmrNotice_Timer},
        {"tmrMerlin", &PharmaMonitors::AnnounceDischargeNotice},
        {"tmrCash", &PharmaMonitors::tmrCash_Timer},
        {"tmrCashBlink", &PharmaMonitors::tmrCashBlink_Timer},
        {"tmrCriticalStocks", &PharmaMonitors::tmrCriticalStocks_Timer},
        {"tmrExpiringDrugs", &PharmaMonitors::tmrExpiringDrugs_Timer},
        {"Timer1", &PharmaMonitors::Timer1_Timer},
        {"Timer2", &PharmaMonitors::Timer2_Timer},
        {"TimerAutoLock", &PharmaMonitors::TimerAutoLock_Timer}};
    // Errors in a tick are ignored, so a database failure does not bring up a message at every
    // interval. The handler is copied into the lambda because the list is gone when the timer
    // fires.
    for (const auto& [name, handler] : ticks)
        connect(timer(QString::fromLatin1(name)), &QTimer::timeout, this,
                [this, handler = handler] { ignoreErrors([&] { (this->*handler)(); }); });
    // These four repaint from lblPendingRed instead of keeping a cycle of their own, so the badges
    // flash in the same colour. TimerColor advances it once in 1000 ms and the copies run every
    // 250 ms, so a badge lags by about a quarter of a second at most.
    const QList<std::pair<const char*, const char*>> copies{{"timerB", "lblPendingBlackIn"},
                                                            {"TimerOutB", "lblPendingBlackOut"},
                                                            {"TimerERB", "lblPendingBlackER"},
                                                            {"tmrVantelB", "lblVantel"}};
    for (const auto& [name, target] : copies)
        connect(timer(QString::fromLatin1(name)), &QTimer::timeout, this,
                [this, target = QString::fromLatin1(target)] { ignoreErrors([&] { copyAlertColour(target); }); });
    connect(timer(QStringLiteral("tmrBlinkCritical")), &QTimer::timeout, this,
            [this] { ignoreErrors([this] { blinkStock(QStringLiteral("lblCriticalStocks")); }); });
    connect(timer(QStringLiteral("tmrBlinkExpire")), &QTimer::timeout, this,
            [this] { ignoreErrors([this] { blinkStock(QStringLiteral("lblExpiringDrugs")); }); });

    // Wraps a click so that its errors are reported under the given location, unlike the ticks
    // above. Location and body are held by value, as the click comes long after this method has
    // returned.
    const auto handler = [](const char* location, std::function<void()> body) {
        return [location = QString::fromLatin1(location), body = std::move(body)] {
            reportAndEnd(QStringLiteral("prjTablora.frmPharma.") + location, [&](ErrorScope& scope) {
                scope.line(100);
                body();
            });
        };
    };
    // The cash and Vantel badges need no wrapper, because their click methods call reportAndEnd
    // themselves. The stock badges pass the report number to openStockReport: 81 for critical
    // stocks, 82 for expiring drugs.
    new BadgeClicks(this, {{alertLabel(QStringLiteral("lblPendingBlackIn")),
                            handler("lblPendingBlackIn_Click", [this] { mnuInpatient_Click(); })},
                           {alertLabel(QStringLiteral("lblPendingBlackOut")),
                            handler("lblPendingBlackOut_Click", [this] { mnuOutPatient_Click(); })},
                           {alertLabel(QStringLiteral("lblPendingBlackER")),
                            handler("lblPendingBlackER_Click", [this] { mnuERPatient_Click(); })},
                           {alertLabel(QStringLiteral("lblCashPatient")), [this] { lblCashPatient_Click(); }},
                           {alertLabel(QStringLiteral("lblVantel")), [this] { lblVantel_Click(); }},
                           {alertLabel(QStringLiteral("lblCriticalStocks")),
                            handler("lblCriticalStocks_Click", [this] { openStockReport(81); })},
                           {alertLabel(QStringLiteral("lblExpiringDrugs")),
                            handler("lblExpiringDrugs_Click", [this] { openStockReport(82); })}});
    // Menu entries share their handlers with the badges, so both ways open the same branch. The
    // action is spelled "mnuERpatient", with a small p, unlike the method.
    const QList<std::pair<const char*, void (PharmaMonitors::*)()>> shortcuts{
        {"mnuInpatient", &PharmaMonitors::mnuInpatient_Click},
        {"mnuOutPatient", &PharmaMonitors::mnuOutPatient_Click},
        {"mnuERpatient", &PharmaMonitors::mnuERPatient_Click}};
    for (const auto& [name, slot] : shortcuts) {
        QAction* a = m_window.menuAction(QString::fromLatin1(name));
        a->setProperty("wired", true);
        connect(a, &QAction::triggered, this, slot);
    }
}

// The load step's own ticks: stock checks where their switch is on, then the station returns.
void PharmaMonitors::startMonitors() {
    // Called directly because the timers would otherwise give their first answer after a full
    // interval of 60 seconds. A stock timer that is switched off is left out here too.
    if (timer(QStringLiteral("tmrCriticalStocks"))->isActive()) tmrCriticalStocks_Timer();
    if (timer(QStringLiteral("tmrExpiringDrugs"))->isActive()) tmrExpiringDrugs_Timer();
    Timer1_Timer();
    watchProgramInput();
}

// ---- Pending checks ------------------------------------------------------

bool PharmaMonitors::CheckPendingRequest(const QString& revenue) {
    // True when at least one row is pending. The count beside the badge is refreshed as a side
    // effect, so whoever calls this also updates the display.
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.CheckPendingRequest"));
    try {
        scope.line(100);
        const bool pending = call("PharmaCsr_Check_Communication_In", {revenue}).RecordCount() > 0;
        scope.line(102);
        // An error here fails the whole check, although the pending answer is already known; the
        // detector then leaves its badge unchanged and tries again at the next tick.
        CheckPendingRequestCount(revenue);
        return pending;
    } catch (...) {
        // No return follows, so raise() has to leave by throwing. The other checks that return a
        // value rely on this too.
        scope.raise();
    }
}

// The out-patient twin of CheckPendingRequest, with its own procedure and count label.
bool PharmaMonitors::CheckPendingRequest2(const QString& revenue) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.CheckPendingRequest2"));
    try {
        scope.line(100);
        const bool pending = call("PharmaCsr_Check_Communication_Out", {revenue}).RecordCount() > 0;
        scope.line(102);
        CheckPendingRequestCountOut(revenue);
        return pending;
    } catch (...) {
        scope.raise();
    }
}

bool PharmaMonitors::CheckPendingRequest3(const QString& revenue) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.CheckPendingRequest3"));
    try {
        scope.line(100);
        // With the separate ER switch off the answer is false without a database call, which turns
        // the ER badge quiet. Unlike the two checks above, this one leaves the count to
        // TimerER_Timer.
        if (!gSeparateER) return false;
        return call("PharmaCsr_Check_Communication_Out_ER", {revenue}).RecordCount() > 0;
    } catch (...) {
        scope.raise();
    }
}

namespace {
// Shows the count (and its box) or hides both at 0; true when the procedure gave a row.
bool refreshCount(const char* procedure, const QString& revenue, QLabel* label, QWidget* box) {
    // Without a row the label and box keep their last state. With one, a count of 3 shows "3", and
    // 0 hides both while the old text stays in the hidden label.
    Recordset rs = call(procedure, {revenue});
    if (rs.eof()) return false;
    const int count = rs.valueOr(QStringLiteral("reqCount"), 0).toInt();
    label->setVisible(count != 0);
    // The ER count passes no box, so null is allowed here.
    if (box) box->setVisible(count != 0);
    if (count != 0) label->setText(QString::number(count));
    return true;
}
}  // namespace

// Returns whether a row came back, not whether requests wait: a row with count 0 still gives true.
bool PharmaMonitors::CheckPendingRequestCount(const QString& revenue) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.CheckPendingRequestCount"));
    try {
        scope.line(100);
        return refreshCount("PharmaCsr_Check_Communication_In_Count", revenue,
                            alertLabel(QStringLiteral("lblCountInReq")),
                            m_window.findChild<QWidget*>(QStringLiteral("Picture4")));
    } catch (...) {
        scope.raise();
    }
}

bool PharmaMonitors::CheckPendingRequestCountOut(const QString& revenue) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.CheckPendingRequestCountOut"));
    try {
        scope.line(100);
        return refreshCount("PharmaCsr_Check_Communication_Out_Count", revenue,
                            alertLabel(QStringLiteral("lblCountOutReq")),
                            m_window.findChild<QWidget*>(QStringLiteral("Picture5")));
    } catch (...) {
        scope.raise();
    }
}

void PharmaMonitors::CheckPendingRequestCountOutER(const QString& revenue) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.CheckPendingRequestCountOutER"));
    try {
        scope.line(100);
        refreshCount("PharmaCsr_Check_Communication_Out_Count_ER", revenue,
                     alertLabel(QStringLiteral("lblCountOutReqER")), nullptr);
    } catch (...) {
        scope.raise();
    }
}

bool PharmaMonitors::WarningNotice(const QString& admission) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.WarningNotice"));
    try {
        scope.line(100);
        // The rows themselves are not read; one row for the admission is enough for a warning.
        return call("Pharma_LoadDischargeNoticeWarning", {admission}).RecordCount() > 0;
    } catch (...) {
        scope.raise();
    }
}

bool PharmaMonitors::CheckVantel_Request(const QDate& day) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.CheckVantel_Request"));
    try {
        scope.line(100);
        // With package requests switched off no query is made, and the false answer makes the
        // detector hide the Vantel badge.
        if (!gPackageRequest) return false;
        return call("Pharma_CheckVantelRequest", {kPH, day}).RecordCount() > 0;
    } catch (...) {
        scope.raise();
    }
}

// Their detection starts again.
void PharmaMonitors::acknowledgePendingBadges() {
    // timerDetect_Timer and TimerOut_Timer switch themselves off after a hit, so without this step
    // no later request would light these badges. The ER timers are left alone because TimerER
    // keeps running.
    timer(QStringLiteral("timerB"))->setProperty("Enabled", false);
    timer(QStringLiteral("timerDetect"))->setProperty("Enabled", true);
    timer(QStringLiteral("TimerOutB"))->setProperty("Enabled", false);
    timer(QStringLiteral("TimerOut"))->setProperty("Enabled", true);
    for (const char* shown : {"lblPendingBlue", "lblPendingBlueIn", "lblPendingBlueOut"})
        alertLabel(QString::fromLatin1(shown))->setVisible(true);
    // Hiding lblPendingRed does not stop the colour cycle: TimerColor goes on changing its stored
    // colour, and the other badges can still copy it.
    for (const char* hidden : {"lblPendingRed", "lblPendingBlackIn", "lblPendingBlackOut"})
        alertLabel(QString::fromLatin1(hidden))->setVisible(false);
}

// ---- Detectors and colour cycles -----------------------------------------

namespace {
// Of the two stacked states exactly one is switched on, so the alert and quiet labels must be
// passed in this order.
void showAlert(QLabel* alert, QLabel* quiet, bool on) {
    alert->setVisible(on);
    quiet->setVisible(!on);
}
}  // namespace

void PharmaMonitors::timerDetect_Timer() {
    // A failed check leaves badge and timers alone, and the next tick tries again.
    const auto hit = tryCheck<bool>([this] { return CheckPendingRequest(kPH); });
    if (!hit) return;
    showAlert(alertLabel(QStringLiteral("lblPendingBlackIn")), alertLabel(QStringLiteral("lblPendingBlueIn")), *hit);
    // After a hit the detector rests and the blinker takes over. The badge then stays lit until
    // acknowledgePendingBadges starts detection again, even if the requests are dealt with
    // meanwhile.
    if (*hit) {
        setOn(timer(QStringLiteral("timerDetect")), false);
        setOn(timer(QStringLiteral("timerB")), true);
    }
}

// Works like timerDetect_Timer: the first hit ends the polling until the badge is acknowledged.
void PharmaMonitors::TimerOut_Timer() {
    const auto hit = tryCheck<bool>([this] { return CheckPendingRequest2(kPH); });
    if (!hit) return;
    showAlert(alertLabel(QStringLiteral("lblPendingBlackOut")), alertLabel(QStringLiteral("lblPendingBlueOut")), *hit);
    if (*hit) {
        setOn(timer(QStringLiteral("TimerOut")), false);
        setOn(timer(QStringLiteral("TimerOutB")), true);
    }
}

// Keeps watching after a hit, so the badge returns to quiet once the requests are done.
void PharmaMonitors::TimerER_Timer() {
    const auto hit = tryCheck<bool>([this] { return CheckPendingRequest3(kPH); });
    if (!hit) return;
    showAlert(alertLabel(QStringLiteral("lblPendingBlackER")), alertLabel(QStringLiteral("lblPendingBlueER")), *hit);
    // The label is shown before its number is fetched. If the count then fails, the previous
    // number stays visible; a count of 0 hides the label again.
    alertLabel(QStringLiteral("lblCountOutReqER"))->setVisible(*hit);
    if (*hit) {
        // Not switched off on a miss; it then merely recolours a hidden label.
        setOn(timer(QStringLiteral("TimerERB")), true);
        ignoreErrors([this] { CheckPendingRequestCountOutER(kPH); });
    }
}

void PharmaMonitors::TimerColor_Timer() {
    QLabel* red = alertLabel(QStringLiteral("lblPendingRed"));
    // The next colour follows from the stored one, so no step counter is needed.
    setBackColour(red, nextAlertColour(backColour(red)));
}

void PharmaMonitors::copyAlertColour(const QString& name) {
    setBackColour(alertLabel(name), backColour(alertLabel(QStringLiteral("lblPendingRed"))));
}

// Keeps watching after a hit, so the badge hides again once no package request waits.
void PharmaMonitors::tmrDetectVantel_Timer() {
    // The day comes from the server, so a wrong station clock does not matter. It is fetched
    // inside the check, so that a failure there also leaves the badge as it was.
    const auto hit = tryCheck<bool>([this] { return CheckVantel_Request(GetServerDate().date()); });
    if (!hit) return;
    // The surrounding picture goes with the badge; without a request the whole block disappears,
    // quiet label included.
    m_window.findChild<QWidget*>(QStringLiteral("picVantel"))->setVisible(*hit);
    showAlert(alertLabel(QStringLiteral("lblVantel")), alertLabel(QStringLiteral("lblVantelBlue")), *hit);
    if (*hit) setOn(timer(QStringLiteral("tmrVantelB")), true);
}

void PharmaMonitors::tmrCash_Timer() {
    // The number of rows is the number shown, so this check yields an int and not a bool.
    const auto rows = tryCheck<int>([] { return call("Pharma_AssessmentList", {QStringLiteral("1")}).RecordCount(); });
    if (!rows) return;
    QLabel* count = alertLabel(QStringLiteral("lblCashNum"));
    setOn(timer(QStringLiteral("tmrCashBlink")), *rows > 0);
    if (*rows > 0) {
        count->setText(QString::number(*rows));
        count->setVisible(true);
    } else {
        // Blinking can stop on either colour, so the badge is set back to navy; otherwise it could
        // stay dark red with nothing waiting.
        setBackColour(alertLabel(QStringLiteral("lblCashPatient")), kNavy);
        count->setVisible(false);
    }
}

void PharmaMonitors::tmrCashBlink_Timer() {
    QLabel* cash = alertLabel(QStringLiteral("lblCashPatient"));
    // Swaps between the two colours, judged by the one stored at the last tick.
    setBackColour(cash, toggleColour(backColour(cash), kDarkRed, kNavy));
}

namespace {
// Shared by both stock monitors: a hit starts the blink timer, a miss stops it. The check must
// return true when something needs attention.
void stockCheck(PharmaMonitors& w, const std::function<bool()>& check, const char* blinkTimer, const char* label) {
    const auto hit = tryCheck<bool>(check);
    if (!hit) return;
    setOn(w.timer(QString::fromLatin1(blinkTimer)), *hit);
    // Done after the blink timer is off, so that no later blink leaves the badge red.
    if (!*hit) setBackColour(w.alertLabel(QString::fromLatin1(label)), kNavy);
}
}  // namespace

void PharmaMonitors::tmrCriticalStocks_Timer() {
    stockCheck(
        *this,
        [] {
            // One row is enough, hence top 1. An item exactly at its minimum counts: 5 on hand
            // with a minimum of 5 is a hit, 6 is not. A null in either quantity does not match.
            return !db().open(QStringLiteral(" Select top 1 itemid From tbinvent where LocationID = '20' "
                                             " and OnHand <= MinStockLevel and ItemStatus = 0  "))
                        .eof();
        },
        "tmrBlinkCritical", "lblCriticalStocks");
}

void PharmaMonitors::tmrExpiringDrugs_Timer() {
    // A single row from the procedure is enough to start the blinking.
    stockCheck(
        *this, [] { return !call("sp_inv_PharmaExpiringDrugs").eof(); }, "tmrBlinkExpire", "lblExpiringDrugs");
}

// Both stock badges use this; the name tells which label is swapped between deep red and navy.
void PharmaMonitors::blinkStock(const QString& name) {
    QLabel* label = alertLabel(name);
    setBackColour(label, toggleColour(backColour(label), kDeepRed, kNavy));
}

void PharmaMonitors::Timer1_Timer() {
    const auto waiting = tryCheck<bool>([] { return call("Pharma_ConfirmReturnMeds").RecordCount() > 0; });
    if (!waiting) return;
    // Timer2 does the pulsing, so this check merely switches it on or off.
    setOn(timer(QStringLiteral("Timer2")), *waiting);
    if (!*waiting) {
        QWidget* button = m_window.findChild<QWidget*>(QStringLiteral("cmdCommunication"));
        // An invalid value removes the property, and the empty style sheet gives the button back
        // its normal look instead of freezing it in the middle of a pulse.
        button->setProperty("BackColor", QVariant());
        button->setStyleSheet(QString());
    }
}

void PharmaMonitors::Timer2_Timer() {
    QWidget* button = m_window.findChild<QWidget*>(QStringLiteral("cmdCommunication"));
    button->setProperty("BackColor", communicationPulse(m_blinkStep));
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(rgb(communicationPulse(m_blinkStep))));
    // Runs through steps 0 to 11 and back to 0. At 50 ms a step one full pulse takes 600 ms. The
    // step is kept when the pulse stops, so the next one carries on from there.
    m_blinkStep = (m_blinkStep + 1) % 12;
}

// ---- Announcers ----------------------------------------------------------

void PharmaMonitors::AnnouncePendingRequests() {
    // Whatever an earlier round is still saying is stopped before the message starts again.
    agtPeedy->StopAll();
    agtPeedy->Show();
    agtPeedy->Play(QStringLiteral("announce"));
    agtPeedy->Speak(QStringLiteral("Hi i'm Peedy. You have pending requests!"));
    // The double click it asks for is handled by agtPeedy_DblClick.
    agtPeedy->Speak(QStringLiteral("To process requests, double click me!"));
    agtPeedy->Play(QStringLiteral("idle1_1"));
}

void PharmaMonitors::AnnounceDischargeNotice() {
    // Same sequence as for pending requests, with the other assistant; the double click leads to
    // Load_Discharge_Notice.
    Agent1->StopAll();
    Agent1->Show();
    Agent1->Play(QStringLiteral("announce"));
    Agent1->Speak(QStringLiteral("You have a discharge notice!"));
    Agent1->Speak(QStringLiteral("Double Click on the wizard."));
    Agent1->Play(QStringLiteral("idle1_1"));
}

void PharmaMonitors::tmrPeedyNotice_Timer() {
    // Switch 14 turned on silences the assistant. If the switch cannot be read, the announcements
    // go on.
    const auto silenced = tryCheck<bool>([] { return GetPharmaSwitch(QStringLiteral("14")); });
    if (silenced.value_or(false)) return;
    QTimer* notice = timer(QStringLiteral("tmrPeedyNotice"));
    // The timer pauses while the checks and the announcement run. There is no early return below,
    // so the last line switches it on again.
    setOn(notice, false);
    // All three checks run even when the first one hits, and the first two refresh their counts on
    // the way, also while their own detectors rest after a hit.
    const std::optional<bool> checks[] = {tryCheck<bool>([this] { return CheckPendingRequest(kPH); }),
                                          tryCheck<bool>([this] { return CheckPendingRequest2(kPH); }),
                                          tryCheck<bool>([this] { return CheckPendingRequest3(kPH); })};
    // A failed check must not pass for "nothing pending". With in-patient false, out-patient
    // failed and ER false, any is false and failed is true, so the assistant stays as it is; one
    // hit is enough to announce despite a failure.
    bool any = false, failed = false;
    for (const auto& c : checks) {
        any = any || c.value_or(false);
        failed = failed || !c;
    }
    QTimer* repeat = timer(QStringLiteral("tmrPeedy"));
    if (any) {
        // The repeat timer is off during the announcement, so a repeat cannot cut into it.
        setOn(repeat, false);
        AnnouncePendingRequests();
        setOn(repeat, true);
    } else if (!failed) {
        setOn(repeat, false);
        agtPeedy->Hide();
    }
    setOn(notice, true);
}

void PharmaMonitors::tmrNotice_Timer() {
    QTimer* notice = timer(QStringLiteral("tmrNotice"));
    // Paused for the check and switched on again at the end, which Load_Discharge_Notice relies
    // on.
    setOn(notice, false);
    const auto count = tryCheck<int>([] {
        Recordset rs = call("Pharma_LoadDischargeNoticeCount", {kPH});
        return rs.value(QStringLiteral("RecCount")).toInt();
    });
    QTimer* repeat = timer(QStringLiteral("tmrMerlin"));
    // Three outcomes: a positive count announces, 0 hides the assistant and stops the repeats, and
    // a failed check changes neither.
    if (count && *count > 0) {
        setOn(repeat, false);
        AnnounceDischargeNotice();
        setOn(repeat, true);
    } else if (count) {
        setOn(repeat, false);
        Agent1->Hide();
    }
    setOn(notice, true);
}

// ---- Idle lock -----------------------------------------------------------

void PharmaMonitors::TimerAutoLock_Timer() {
    const qint64 seconds = idleSeconds(desktopIdleMilliseconds());
    // The counter display is optional; the lock works without it.
    if (QLabel* counter = m_window.findChild<QLabel*>(QStringLiteral("Label2")))
        counter->setText(QString::number(seconds));
    // The limit itself is still allowed: with a limit of 300, 300 idle seconds do not lock and 301
    // do.
    if (seconds <= m_idleLimit) return;
    frmLogOff& lock = m_window.LogOff();
    // A lock screen already open is not opened again.
    if (lock.isVisible() || lock.property("Locking").toBool()) return;
    // Set before the lock screen opens, because this timer ticks every second and a tick during
    // the opening would otherwise try to open it again.
    lock.setProperty("Locking", true);
    ignoreErrors([&] { m_window.showLockScreen(); });
    // Reached after a failed opening too, since errors are ignored above; otherwise the station
    // would not lock again.
    lock.setProperty("Locking", false);
}

// ---- Shortcuts, badge clicks and the assistants ----------------------------

void PharmaMonitors::branchShortcut(const QString& key) {
    // A tree without this branch makes the shortcut do nothing.
    QTreeWidgetItem* branch = m_window.node(key);
    if (!branch) return;
    branch->setExpanded(true);
    if (branch->childCount() > 0) {
        // The branch's own click below loads the list once.
        const QSignalBlocker quiet(m_window.treCategory);
        // The first child is highlighted while signals are blocked. Unblocked, the selection
        // change could load a list in addition to the one from the click below.
        m_window.treCategory->setCurrentItem(branch->child(0));
    }
    m_window.treCategory->setFocus();
    // Passes the branch, not the highlighted child, so the list belongs to the whole branch.
    m_window.treCategory_NodeClick(branch);
}

// Runs for the menu entry, the badge and the assistant's double click alike. The keys name tree
// nodes and must match them: "_1" here, "_2", "_8" and "_4" in the three methods below.
void PharmaMonitors::mnuInpatient_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuInpatient_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        branchShortcut(QStringLiteral("_1"));
    });
}

void PharmaMonitors::mnuOutPatient_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuOutPatient_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        branchShortcut(QStringLiteral("_2"));
    });
}

void PharmaMonitors::mnuERPatient_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.mnuERPatient_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        branchShortcut(QStringLiteral("_8"));
    });
}

void PharmaMonitors::lblCashPatient_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.lblCashPatient_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        branchShortcut(QStringLiteral("_4"));
    });
}

void PharmaMonitors::lblVantel_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.lblVantel_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        // Lives on the stack, so it is destroyed as soon as the modal call returns.
        frmRequestVantel window(&m_window);
        Prompt::exec(&window);
    });
}

void PharmaMonitors::openStockReport(int report) {
    frmView& view = frmView::instance();
    // The view is a shared instance and keeps its last report number, so the number is set before
    // each opening. It is narrowed to 16 bits; 81 and 82 fit.
    view.WhatReport = qint16(report);
    Prompt::exec(&view);
}

void PharmaMonitors::Load_Discharge_Notice() {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.Load_Discharge_Notice"));
    try {
        scope.line(100);
        const NoticeAnnouncer announcer{Agent1, timer(QStringLiteral("tmrNotice")), timer(QStringLiteral("tmrMerlin"))};
        // Keeps the periodic check from announcing while the dialogs are open.
        setOn(announcer.notice, false);
        scope.line(102);
        const std::optional<QString> admission = frmDischargeNotice::ask(announcer, &m_window);
        scope.line(104);
        // Without an admission the clearance dialog is skipped, but the check below still runs.
        if (admission) {
            frmClearPatient clearance(announcer, &m_window);
            clearance.IDNum = *admission;
            Prompt::exec(&clearance);
        }
        scope.line(106);
        // Checks at once instead of waiting up to 60 seconds, and switches tmrNotice on again,
        // which undoes the pause above.
        tmrNotice_Timer();
    } catch (...) {
        scope.raise();
    }
}

void PharmaMonitors::Agent1_DblClick() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.Agent1_DblClick"), [this](ErrorScope& scope) {
        scope.line(100);
        Load_Discharge_Notice();
    });
}

void PharmaMonitors::agtPeedy_DblClick() {
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.agtPeedy_DblClick"), [this](ErrorScope& scope) {
        scope.line(100);
        // Opens one branch at most, in the order in-patient, out-patient, ER: with requests in the
        // first two, the in-patient list opens. A failing check is reported here, not ignored as
        // in the ticks.
        if (CheckPendingRequest(kPH))
            mnuInpatient_Click();
        else if (CheckPendingRequest2(kPH))
            mnuOutPatient_Click();
        else if (gSeparateER && CheckPendingRequest3(kPH))
            mnuERPatient_Click();
        scope.line(102);
        // Checks again right away, so the assistant hides if nothing is pending any more.
        tmrPeedyNotice_Timer();
    });
}

}  // namespace tablora
