#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tablora {

class EntryGrid;
class EntryLines;
class FlexGrid;

// What a command does with the lines it takes, as it is told when taking the open box stopped it.
enum class LineCommand { Save, Print };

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

// The in-cell editor of every entry grid: one entry box laid over the cell
// being edited, with a "..." button or an up-down control beside it, and the
// moves asked for inside the box that the grid carries out when it next
// receives the focus. A window configures it by tables: the columns it never
// opens on, the companion and maximum length of the others, the span of
// columns Enter walks through, and what a commit does in each column.
class GridCellEditor : public QObject {
    Q_OBJECT
public:
    enum Kind { Plain = 0, LookupButton = 1, Spinner = 2 };
    // What typing does in a column's box: any character (upper-cased), only
    // digits and the point, no character (the look-up fills it; Delete still
    // works), or nothing at all. A free text stored as typed (a remark) takes
    // any character too, and what a person typed is committed only once the
    // server keeps it whole.
    enum class Typing { Any, Number, None, ReadOnly, Text };
    struct Column {
        int column;
        Kind kind;
        int maxLength;  // 0: no limit; what a person types or pastes, never what the cell shows
        Typing typing = Typing::Any;
    };
    using Commit = std::function<void(const QString& text)>;

    // Edits the cells of the lines the view shows; windowName names the handlers in error reports ("frmCommEntry").
    GridCellEditor(EntryGrid* view, const QString& windowName, QObject* parent = nullptr);

    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    UpDownControl* UpDown = nullptr;

    // The window's tables. Only the first `exemptSlots` exempt columns count.
    void configure(const QVector<int>& exempt, const QVector<Column>& columns, int firstColumn, int lastColumn,
                   int exemptSlots = 29);
    // What Enter (or a double-click in the box) does in a column; without
    // one, the companion button's look-up runs.
    void setCommit(int column, Commit commit) { m_commits[column] = std::move(commit); }
    // A line's quantity cell: besides its commit, the keyboard leaving the box (Tab, Shift+Tab, a click
    // elsewhere) is refused with the box's message while it holds a quantity that cannot be read.
    void setQuantityCommit(int column, Commit commit);
    // A column never edited besides the exempt ones (the discount switch).
    int switchColumn = -1;
    // Rows on which the editor stays closed (a cancelled line).
    std::function<bool(int row)> rowLocked;
    // For a window whose Close drops its lines without asking: Esc anywhere in
    // it, the box and the grid included, only gives the focus to that button.
    // Otherwise Esc in the box closes the window as its own Esc does, and the
    // window's guard asks about unsaved lines.
    void escapeFocuses(QAbstractButton* closeButton);
    // The window's save commands. Their access key, pressed in the box or the grid while the command is
    // disabled (Qt then hands the key on), takes what is typed as Save would; the command then saves once that
    // enabled it, or the pharmacist is told why nothing was saved (saveBlocked's words, where the window has them).
    void setSaveButtons(const QList<QAbstractButton*>& buttons) { m_saveButtons = buttons; }
    std::function<QString()> saveBlocked;
    // The up arrow rounds halves to even before adding one; the down arrow
    // takes one only from 1 or more.
    bool halfEvenSpin = false;
    // Barcode-check mode: the editor's text is read from BarcodeRow's cell.
    bool barcodeMode = false;
    qint16 BarcodeRow = 0;

    bool FirstFocusPending = true;
    bool MoveRightPending = false, MoveLeftPending = false, MoveUpPending = false, MoveDownPending = false;
    bool PageUpPending = false, PageDownPending = false, UpRowAdjust = false, DownRowAdjust = false;

    bool ExcemptCol(int col) const;
    Kind kindOf(int col) const;
    int maxLengthOf(int col) const;
    Typing typingOf(int col) const;
    void PutTextBox(int row, int col, int kind, int maxLength);
    // Opens the box on a cell with the column's own companion and length.
    void openOn(int row, int col) { PutTextBox(row, col, kindOf(col), maxLengthOf(col)); }
    // Hides the box, the button and the up-down control.
    void hideEditors();
    // The commit or look-up wrote a value: close the editor and move on.
    void acceptAndMoveRight();
    // A command that uses the lines was asked for: what the pharmacist typed into the open box goes through its
    // column's commit, as Enter would take it. False when the command stops there: the commit kept the box open
    // (it refused the value, or a question was answered No), or taking it changed more of its line than the box
    // (another quantity, item or price), which the pharmacist is shown before pressing the command again.
    bool commitTypedEntry(LineCommand command = LineCommand::Save);
    // The open box shows what its cell holds again, as it opened, with nothing of the pharmacist's in it: a
    // value refused or answered No is dropped for the line as it stands.
    void showCell();
    // The open box holds what the cell does not show: typed, spun or left by a look-up that took nothing.
    bool holdsEntry() const;
    // Clears the navigation state for a fresh load.
    void restart();

    // Event behaviours.
    void clickBehaviour();
    void cellEntryBehaviour();
    void focusBehaviour();
    void spinUp();
    void spinDown();

signals:
    void lookupRequested();
    // Space on a cell: the window's double-click.
    void spacePressed();
    // After a cell entry's click (the window refreshes its buttons).
    void cellEntered();
    // After the pending moves of a focus.
    void focusHandled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString handler(const char* name) const;
    bool rowVisible(int row) const;
    // The column as its heading names it ("remarks").
    QString columnName(int col) const;
    // A free text a person typed into the box, refused with a message unless the server keeps it whole.
    bool refusesTypedText(int col) const;
    void commit();
    // Runs the pending moves on the grid, giving it the focus when it has not.
    void returnToGrid();
    // The window shows with the box open: the grid's focus steps run, and the box (or the grid) is the window's
    // focus from then on, whether or not the window is active yet.
    void takeKeyboardAtShow();
    // Tab or Shift+Tab in the box: the focus goes to the control after (or before) the grid.
    void leaveGrid(bool next);
    // The keyboard leaves the open box: false, after telling why, when its quantity cannot be read.
    bool mayLeaveBox();
    // The box lost the keyboard to a control beside the grid: a quantity it cannot read calls it back.
    void boxLeft(const QFocusEvent* event);
    void gridKeyDown(int key);
    // A character typed on the grid opens the box on the current cell and is typed there, as the first of what
    // the pharmacist types; false when the cell takes no box.
    bool typeIntoCell(QKeyEvent* key);
    bool boxKeyPress(QKeyEvent* key);
    bool refusesCharacter(const QKeyEvent* key) const;
    // The save command whose access key this is, or none.
    QAbstractButton* saveCommandOf(int key, Qt::KeyboardModifiers modifiers) const;
    void saveByKey(QAbstractButton* command);
    void focusCloseButton();
    void spunTo(const QString& number);
    void moveRight();
    void moveLeft();
    // Widens the columns typed into beside a "..." button, so their box shows a whole item code.
    void fitLookupColumns();
    FlexGrid* m_grid;
    const EntryLines* m_lines;
    QString m_window;
    QVector<int> m_exempt;
    int m_exemptSlots = 29;
    QHash<int, Column> m_columns;
    QHash<int, Commit> m_commits;
    QSet<int> m_quantityColumns;
    // What the box showed as it opened: the cell's own text.
    QString m_opened;
    int m_firstColumn = 1;
    int m_lastColumn = 1;
    bool m_handingBack = false;
    // The box came by the focus and selects what it holds once the event that brought it is done.
    bool m_selectPending = false;
    bool m_handingKey = false;
    // How often the open box was closed: a commit that closed it took its value.
    quint64 m_closings = 0;
    QAbstractButton* m_closeButton = nullptr;
    QList<QAbstractButton*> m_saveButtons;
};

}  // namespace tablora
