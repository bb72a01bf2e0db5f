#pragma once
#include "database/Recordset.h"
#include "main/WorkQueue.h"

#include <QMainWindow>
#include <QMap>
#include <QVector>
#include <array>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tablora {

class Assistant;
class FlexGrid;
class frmLogOff;

// The main window: the run lasts as long as it is open. The category tree
// shows the work queue, the patient list the patients of the chosen category,
// and a double-click hands the patient to the window that processes it.
class frmPharma : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPharma(QWidget* parent = nullptr);
    ~frmPharma() override;

    // Life of the window.
    void Form_Load();
    void Form_Activate();
    // True when the window may close.
    bool Form_QueryUnload();
    void Form_Unload();

    // Menus and toolbar.
    QAction* menuAction(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QAction* toolButton(int index) const { return m_buttons.value(index - 1); }
    QLabel* statusPanel(int index) const { return m_panels.value(index - 1); }
    QTimer* timer(const QString& name) const;
    QAction *mnuPending = nullptr, *mnuAutoDispense = nullptr, *mnuProcessTranscription = nullptr;
    QAction *mnuSorted = nullptr, *mnuFIFO = nullptr, *mnuRefresh = nullptr, *mnuHelpSearch = nullptr;
    QMenu *mnuPopUp = nullptr, *mnuPopUp2 = nullptr;
    QToolBar* tbrPharma = nullptr;
    QToolBar* tbrAlerts = nullptr;

    // Panes.
    QGroupBox *fraCategory = nullptr, *fraList = nullptr;
    QTreeWidget* treCategory = nullptr;
    FlexGrid* flexMSHList = nullptr;
    QFrame* pictSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel *lblLocation = nullptr, *lblLocationBack = nullptr;
    QWidget* imgSplitter = nullptr;
    QFrame* fraSplitter = nullptr;

    // Work-queue tree.
    bool LoadTreeView();
    QTreeWidgetItem* node(const QString& key) const;
    QString nodeKey(const QTreeWidgetItem* item) const;
    // Acknowledges the badges and loads the current node's list; its commands follow that list.
    void treCategory_NodeClick(QTreeWidgetItem* clicked);
    void ClickTreeView();

    // Patient lists.
    bool LoadList(const QString& strStation, const QString& strSearch, int intOption, int intSorted,
                  const QString& strInOut);
    bool LoadUnitDoseList(const QString& strStationID, int intOption, int intSorted);
    bool LoadListER(const QString& strStation, const QString& strSearch, int intOption, int intSorted,
                    const QString& strInOut);
    bool LoadListAssessment(int intWhat, int intType, const QString& strSearchPatient);
    bool LoadTranscription(const QString& RevenueID, int intOption);
    void LoadPostReturns(const QString& key);
    void LoadPatientSearch(const QString& strSearchPatient);
    void ClearGrid();
    void sizeEmptyList();
    void adjustGrid();
    void Mark_Stat();
    int Sorted() const;
    int intListRow = 1;

    // Routing.
    void flexMSHList_DblClick();
    void mnuPending_Click();
    void mnuAutoDispense_Click();
    void mnuProcessTranscription_Click();
    void mnuTakeHome_Click();
    // The right-click pop-ups of the unit-dose and assessment lists.
    void showListPopup(const QPoint& at);

    // Menu and toolbar commands; the drop-down buttons' remembered choices (1 in-patient, 2 out-patient).
    void tbrPharma_ButtonClick(int index);
    void tbrPharma_ButtonMenuClick(int button, int item);
    void mnuChangeShift_Click();
    void mnuLogOff_Click();
    void mnuUserSetting_Click();
    void mnuChargeSlip_Click();
    // The drug pick-list of the location, to look drugs up (also F5).
    void mnuDrugsInquiry_Click();
    void mnuBarcodeSettings_Click();
    void mnuOptions_Click();
    void mnuPrinterSetup_Click();
    void mnuReprintAssess_Click();
    void mnuRevokeAssess_Click();
    void RevokeAssessment(const QString& strRefNum);
    void mnuRxOn_Click();
    void mnuRxOff_Click();
    // The Delete key of the list: switches the Rx mark of a unit-dose row.
    void flexMSHList_KeyDelete();
    // Button 18 only while an unpaid-assessment list shows rows.
    void updateRevokeButton();
    quint8 ManualPostingChoice = 1, PostReturnsChoice = 1, CorrectionChoice = 1, PostedListChoice = 1;
    // The signed-in user's nine rights, in the order of the rights table.
    std::array<bool, 9> userRights{};

    // Splitter.
    void AdjustControls();

    // Monitors: pending-request, package, cash, stock, station-return and
    // discharge-notice alerts, the assistants and the idle lock.
    bool CheckPendingRequest(const QString& revenue);
    bool CheckPendingRequest2(const QString& revenue);
    bool CheckPendingRequest3(const QString& revenue);
    bool CheckPendingRequestCount(const QString& revenue);
    bool CheckPendingRequestCountOut(const QString& revenue);
    void CheckPendingRequestCountOutER(const QString& revenue);
    bool WarningNotice(const QString& admission);
    bool CheckVantel_Request(const QString& date);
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
    QLabel* alertLabel(const QString& name) const;
    int IdleLimit() const { return m_idleLimit; }
    Assistant* Agent1 = nullptr;
    Assistant* agtPeedy = nullptr;

    // The first-activation shift prompt and the lock-screen gate.
    void promptFirstShift();
    bool passLockGate();
    // A processing window saved: the list loses what it took, without waiting for an activation.
    void reloadWorkList();
    // The run's lock screen; its Entered stays true unless the user leaves there.
    frmLogOff& LogOff();
    void showLockScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildPanes();
    void buildTimers();
    void wireMonitors();
    void startMonitors();
    void branchShortcut(const QString& key);
    void wireCommands();
    void wireMenuCommands();
    void mirrorToolbarEntries();
    bool unitDoseListShown() const;
    void setRxMark(bool on);
    void ReprintPrintAssessSlip(const QString& name, const QString& userId, const QString& refNum, int slipKind,
                                const QString& doctor);
    void applySiteSetup();
    void LoadUserSettings(const QString& userCode);
    void setLocation();
    // Enables a command only when its window is part of the program.
    void setCommandEnabled(QAction* action, bool enabled);
    void updateProcessingCommands();
    // "&Process Transcription Note" and its toolbar button, only while the notes' list shows rows.
    void enableTranscriptionCommand(bool enabled);
    bool bindList(Recordset& rs);
    void restoreListRow();
    workqueue::RowCell currentRow() const;
    // Opens a processing window; false when it does not exist yet.
    bool openProcessingWindow(const workqueue::WindowRoute& route, bool* cancelled);
    void setVisibleNamed(const QString& name, bool visible);
    void resizePanes();

    QVector<QAction*> m_buttons;
    QVector<QLabel*> m_panels;
    QMap<QString, QTimer*> m_timers;
    Recordset rsList, rsUnitDose;
    int m_idleLimit = 59;
    // A processing window is open or saved: the next activation reloads the work queue.
    bool m_reloadWorkList = false;
    frmLogOff* m_logOff = nullptr;
    int m_dragStartX = 0;
    bool m_dragging = false;
    bool m_loaded = false;
    bool m_emptyList = true;
    // The current node changed, and its list loaded, since the last click on the tree:
    // the click that made a node current loads nothing more.
    bool m_nodeJustChanged = false;
    // A processing window is open; the activation its closing brings runs after its result is known.
    bool m_processing = false;
    bool m_activationPending = false;
    int m_blinkStep = 0;
};

}  // namespace tablora
