#pragma once
#include <QObject>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace tablora {

class FlexGrid;

// Up-down control beside the entry box: its clicks change the box's number.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);
    QToolButton* upButton = nullptr;
    QToolButton* downButton = nullptr;
signals:
    void UpClick();
    void DownClick();
};

// The in-cell editor of a line grid: one entry box laid over the cell being
// edited, with a "..." button or an up-down control beside it, the tables of
// enterable columns, and the moves asked for inside the box that the grid
// carries out when it next receives the focus. The owning window handles the
// commit (Enter or a double-click in the box) and the "..." button.
class GridCellEditor : public QObject {
    Q_OBJECT
public:
    enum Kind { Plain = 0, LookupButton = 1, Spinner = 2 };

    // windowName names the handlers in error reports ("frmCommEntry").
    GridCellEditor(FlexGrid* grid, const QString& windowName, QObject* parent = nullptr);

    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;

    // Columns the editor never opens on (the first `exemptSlots` slots count).
    QVector<int> ExcemptColList;
    int exemptSlots = 29;
    QVector<double> EntryControlKind;
    QVector<qint16> EntryMaxLength;
    // A column never edited besides the exempt ones (the discount switch).
    int switchColumn = -1;
    // Rows on which the editor stays closed (a cancelled line).
    std::function<bool(int row)> rowLocked;
    // Barcode-check mode: the editor's text is read from BarcodeRow's cell.
    bool barcodeMode = false;
    qint16 BarcodeRow = 0;

    bool FirstFocusPending = true;
    bool MoveRightPending = false, MoveLeftPending = false, MoveUpPending = false, MoveDownPending = false;
    bool PageUpPending = false, PageDownPending = false, UpRowAdjust = false, DownRowAdjust = false;

    // Sizes the tables for the grid's columns and clears the navigation state.
    void setUp(int columns);
    bool ExcemptCol(int col) const;
    void PutTextBox(int row, int col, int kind, int maxLength);
    // Hides the box, the button and the up-down control.
    void hideEditors();
    // The commit or look-up wrote a value: close the editor and move on.
    void acceptAndMoveRight();

    // Event behaviours.
    void clickBehaviour();
    void cellEntryBehaviour();
    void focusBehaviour();
    void spinUp();
    void spinDown();

signals:
    void commitRequested();
    void lookupRequested();
    // After a cell entry's click (the window refreshes its buttons).
    void cellEntered();
    // After the pending moves of a focus.
    void focusHandled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString handler(const char* name) const;
    bool rowVisible(int row) const;
    void moveRight();
    void moveLeft();
    FlexGrid* m_grid;
    QString m_window;
};

}  // namespace tablora
