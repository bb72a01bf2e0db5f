#pragma once
#include "database/Recordset.h"
#include "main/WorkQueue.h"

#include <QMainWindow>
#include <QVector>
#include <optional>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tablora {

class FlexGrid;
class PharmaCommands;
class PharmaMonitors;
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

    // Menu and toolbar commands.
    PharmaCommands& commands() const { return *m_commands; }

    // Splitter.
    void AdjustControls();

    // Timers, alerts, badges, assistants and the idle lock.
    PharmaMonitors& monitors() const { return *m_monitors; }

    // The first-activation shift prompt and the lock-screen gate.
    void promptFirstShift();
    bool passLockGate();
    // A processing window saved: the list loses what it took, without waiting for an activation.
    void reloadWorkList();
    // The run's lock screen; it stays unlocked unless the user leaves there.
    frmLogOff& LogOff();
    void showLockScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The commands drive the window's lists and routing as its own handlers do.
    friend class PharmaCommands;

    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildPanes();
    void applySiteSetup();
    void setLocation();
    void updateProcessingCommands();
    // "&Process Transcription Note" and its toolbar button, only while the notes' list shows rows.
    void enableTranscriptionCommand(bool enabled);
    bool bindList(Recordset& rs);
    // Selects the patient the list kept, wherever the new list puts it; nothing when the patient
    // is no longer listed, never the patient now on the remembered row.
    void restoreListRow();
    int listRowOf(const QString& patient) const;
    workqueue::RowCell currentRow() const;
    // Opens a processing window; false when it does not exist yet.
    bool openProcessingWindow(const workqueue::WindowRoute& route, bool* cancelled);
    void setVisibleNamed(const QString& name, bool visible);
    void resizePanes();

    QVector<QAction*> m_buttons;
    QVector<QLabel*> m_panels;
    Recordset rsList, rsUnitDose;
    // A processing window is open or saved: the next activation reloads the work queue.
    bool m_reloadWorkList = false;
    frmLogOff* m_logOff = nullptr;
    PharmaMonitors* m_monitors = nullptr;
    PharmaCommands* m_commands = nullptr;
    int m_dragStartX = 0;
    bool m_dragging = false;
    bool m_loaded = false;
    bool m_emptyList = true;
    // The patient the list keeps selected through its loads, by the admission or visit number of
    // column 1; none until a row of a list is first current, when a load selects row intListRow.
    std::optional<QString> m_listPatient;
    // The current node changed, and its list loaded, since the last click on the tree:
    // the click that made a node current loads nothing more.
    bool m_nodeJustChanged = false;
    // A processing window is open; the activation its closing brings runs after its result is known.
    bool m_processing = false;
    bool m_activationPending = false;
};

}  // namespace tablora
