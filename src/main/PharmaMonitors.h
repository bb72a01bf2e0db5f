#pragma once
#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>

class QLabel;
class QTimer;

namespace tablora {

class Assistant;
class frmPharma;

// The main window's monitors: pending-request, package, cash, stock, station-return and
// discharge-notice alerts, the badges they light, the assistants and the idle lock.
// Its timers are its own; the badges and panes it drives are the window's.
class PharmaMonitors : public QObject {
public:
    explicit PharmaMonitors(frmPharma& window);

    QTimer* timer(const QString& name) const;
    QLabel* alertLabel(const QString& name) const;
    // The load step's own ticks.
    void startMonitors();
    // A click on the tree acknowledges the in-patient and out-patient badges.
    void acknowledgePendingBadges();
    int IdleLimit() const { return m_idleLimit; }
    void setIdleLimit(int seconds) { m_idleLimit = seconds; }

    bool CheckPendingRequest(const QString& revenue);
    bool CheckPendingRequest2(const QString& revenue);
    bool CheckPendingRequest3(const QString& revenue);
    bool CheckPendingRequestCount(const QString& revenue);
    bool CheckPendingRequestCountOut(const QString& revenue);
    void CheckPendingRequestCountOutER(const QString& revenue);
    bool WarningNotice(const QString& admission);
    bool CheckVantel_Request(const QDate& day);
    void timerDetect_Timer();
    void TimerOut_Timer();
    void TimerER_Timer();
    void TimerColor_Timer();
    void copyAlertColour(const QString& badge);
    void tmrDetectVantel_Timer();
    void tmrPeedyNotice_Timer();
    void tmrNotice_Timer();
    void tmrCash_Timer();
    void tmrCashBlink_Timer();
    void tmrCriticalStocks_Timer();
    void tmrExpiringDrugs_Timer();
    void blinkStock(const QString& badge);
    void Timer1_Timer();
    void Timer2_Timer();
    void TimerAutoLock_Timer();
    void AnnouncePendingRequests();
    void AnnounceDischargeNotice();
    void Load_Discharge_Notice();
    void Agent1_DblClick();
    void agtPeedy_DblClick();
    void mnuInpatient_Click();
    void mnuOutPatient_Click();
    void mnuERPatient_Click();
    void lblCashPatient_Click();
    void lblVantel_Click();
    void openStockReport(int report);
    Assistant* Agent1 = nullptr;
    Assistant* agtPeedy = nullptr;

private:
    void buildTimers();
    void wireMonitors();
    void branchShortcut(const QString& key);

    frmPharma& m_window;
    QMap<QString, QTimer*> m_timers;
    int m_idleLimit = 59;
    int m_blinkStep = 0;
};

}  // namespace tablora
