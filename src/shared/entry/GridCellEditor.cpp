#include "shared/entry/GridCellEditor.h"
#include "app/TypedText.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "shared/entry/EntryGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/EntrySave.h"
#include "shared/entry/LineStep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace tablora {

namespace {
// +1 for Tab, -1 for Shift+Tab, 0 for any other key; Ctrl+Tab and Alt+Tab are not the window's.
int tabStep(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    if (key->key() == Qt::Key_Backtab) return -1;
    if (key->key() != Qt::Key_Tab) return 0;
    return key->modifiers() & Qt::ShiftModifier ? -1 : 1;
}

// A key that types a character into a box: printable, and no command (Ctrl, Alt, Meta) with it. Space is the
// grid's own key (a window's double-click).
bool typesCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty() &&
           text.at(0).isPrint() && key->key() != Qt::Key_Space;
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return true;
    default: return false;
    }
}
}  // namespace

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UpDown"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    upButton = new QToolButton(this);
    upButton->setArrowType(Qt::UpArrow);
    downButton = new QToolButton(this);
    downButton->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {upButton, downButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(16);
        layout->addWidget(b);
    }
    setFixedWidth(16);
    connect(upButton, &QToolButton::clicked, this, &UpDownControl::UpClick);
    connect(downButton, &QToolButton::clicked, this, &UpDownControl::DownClick);
}

GridCellEditor::GridCellEditor(EntryGrid* view, const QString& windowName, QObject* parent)
    : QObject(parent), m_grid(view->grid()), m_lines(view->lines()), m_window(windowName) {
    FlexGrid* grid = m_grid;
    QWidget* host = grid->viewport();
    txtEntry = new QLineEdit(host);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; }"));
    // The grid and its open box are one stop of the window's tab order: Tab never lands in the box on its own.
    txtEntry->setFocusPolicy(Qt::ClickFocus);
    cmdEntry = new QPushButton(QStringLiteral("..."), host);
    cmdEntry->setObjectName(QStringLiteral("cmdEntry"));
    cmdEntry->setFixedWidth(22);
    cmdEntry->setFocusPolicy(Qt::NoFocus);
    UpDown = new UpDownControl(host);
    for (QWidget* w : {static_cast<QWidget*>(txtEntry), static_cast<QWidget*>(cmdEntry), static_cast<QWidget*>(UpDown)})
        w->hide();
    txtEntry->installEventFilter(this);
    grid->installEventFilter(this);

    typeCapitals(txtEntry);
    connect(cmdEntry, &QPushButton::clicked, this, [this] {
        // A look-up reads each of the item's facts once, however many checks ask for them.
        const ReadOnce step(db());
        emit lookupRequested();
    });
    connect(UpDown, &UpDownControl::UpClick, this, [this] {
        reportAndEnd(handler("UpDown_UpClick"), [this](ErrorScope& s) {
            s.line(100);
            spinUp();
        });
    });
    connect(UpDown, &UpDownControl::DownClick, this, [this] {
        reportAndEnd(handler("UpDown_DownClick"), [this](ErrorScope& s) {
            s.line(100);
            spinDown();
        });
    });
    connect(grid, &QTableWidget::cellClicked, this, [this] {
        reportAndEnd(handler("grdItemList_Click"), [this](ErrorScope& s) {
            s.line(100);
            clickBehaviour();
        });
    });
    connect(grid, &FlexGrid::EnterCell, this, [this] {
        reportAndEnd(handler("grdItemList_EnterCell"), [this](ErrorScope& s) {
            s.line(100);
            cellEntryBehaviour();
        });
    });
    connect(grid, &FlexGrid::KeyPress, this, [this](const QString& text) {
        if (text != QLatin1String("\r")) return;
        reportAndEnd(handler("grdItemList_KeyPress"), [this](ErrorScope& s) {
            s.line(100);
            clickBehaviour();
        });
    });
    connect(grid, &FlexGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        if (QAbstractButton* command = saveCommandOf(key, modifiers)) return saveByKey(command);
        reportAndEnd(handler("grdItemList_KeyDown"), [this, key](ErrorScope& s) {
            s.line(100);
            gridKeyDown(key);
        });
    });
    auto hideOnScroll = [this] { hideEditors(); };
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, hideOnScroll);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, hideOnScroll);
}

QString GridCellEditor::handler(const char* name) const {
    return QStringLiteral("prjTablora.") + m_window + u'.' + QLatin1String(name);
}

void GridCellEditor::configure(const QVector<int>& exempt, const QVector<Column>& columns, int firstColumn,
                               int lastColumn, int exemptSlots) {
    m_exempt = exempt;
    m_exemptSlots = exemptSlots;
    m_columns.clear();
    for (const Column& c : columns) m_columns.insert(c.column, c);
    m_firstColumn = firstColumn;
    m_lastColumn = lastColumn;
    restart();
    fitLookupColumns();
}

void GridCellEditor::fitLookupColumns() {
    // An item code of this many characters fits the box.
    const QString sample(8, u'0');
    QStyleOptionFrame frame;
    frame.initFrom(txtEntry);
    frame.lineWidth = txtEntry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, txtEntry);
    // The line edit keeps 2 pixels on both sides of its text, besides its margins.
    const QMargins margins = txtEntry->textMargins() + txtEntry->contentsMargins();
    const int text = txtEntry->fontMetrics().horizontalAdvance(sample) + 4 + margins.left() + margins.right();
    const int box = txtEntry->style()
                        ->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(text, txtEntry->height()), txtEntry)
                        .width();
    for (const Column& c : std::as_const(m_columns))
        if (c.kind == LookupButton) m_grid->widenTo(c.column, box + cmdEntry->width());
}

void GridCellEditor::restart() {
    FirstFocusPending = true;
    MoveRightPending = MoveLeftPending = MoveUpPending = MoveDownPending = false;
    PageUpPending = PageDownPending = UpRowAdjust = DownRowAdjust = false;
    BarcodeRow = 0;
}

bool GridCellEditor::ExcemptCol(int col) const {
    for (int i = 0; i < m_exemptSlots && i < m_exempt.size(); ++i)
        if (m_exempt[i] == col) return true;
    return false;
}

GridCellEditor::Kind GridCellEditor::kindOf(int col) const { return m_columns.value(col, {col, Plain, 0}).kind; }

int GridCellEditor::maxLengthOf(int col) const { return m_columns.value(col, {col, Plain, 0}).maxLength; }

GridCellEditor::Typing GridCellEditor::typingOf(int col) const { return m_columns.value(col, {col, Plain, 0}).typing; }

void GridCellEditor::hideEditors() {
    // Hiding the focused box would hand the focus on, and the grid takes that as Tab: one cell to the
    // right. The grid takes it back first, without running its focus moves in between.
    if (txtEntry->hasFocus() && m_grid->isEnabled()) {
        m_handingBack = true;
        m_grid->setFocus();
        m_handingBack = false;
    }
    if (!txtEntry->isHidden()) ++m_closings;
    // Also while the window is closed: a reopened window must not show the box on the last patient's cell.
    for (QWidget* w : {static_cast<QWidget*>(txtEntry), static_cast<QWidget*>(cmdEntry), static_cast<QWidget*>(UpDown)})
        if (!w->isHidden()) w->hide();
}

void GridCellEditor::acceptAndMoveRight() {
    txtEntry->clear();
    MoveRightPending = true;
    hideEditors();
    returnToGrid();
}

void GridCellEditor::returnToGrid() {
    if (!m_grid->isEnabled()) return;
    if (m_grid->hasFocus())
        focusBehaviour();
    else
        m_grid->setFocus();
}

bool GridCellEditor::rowVisible(int row) const {
    if (row < 1 || row >= m_grid->Rows()) return false;
    const QRect r = m_grid->visualRect(m_grid->model()->index(row - 1, 0));
    return m_grid->viewport()->rect().contains(r.topLeft()) && m_grid->viewport()->rect().contains(r.bottomLeft());
}

void GridCellEditor::PutTextBox(int row, int col, int kind, int maxLength) {
    ErrorScope scope(handler("PutTextBox"));
    try {
        scope.line(100);
        if (row < 1 || row >= m_grid->Rows()) return;
        if (rowLocked && rowLocked(row)) return;
        scope.line(102);
        if (ExcemptCol(col)) return;
        scope.line(104);
        QWidget* companion = kind == LookupButton ? static_cast<QWidget*>(cmdEntry)
                             : kind == Spinner    ? static_cast<QWidget*>(UpDown)
                                                  : nullptr;
        const int w = companion ? companion->width() : 0;
        holdWidth(txtEntry, QStringLiteral("The ") + columnName(col), {maxLength});
        txtEntry->setText(barcodeMode ? m_grid->TextMatrix(row, m_grid->Col()) : m_grid->Text());
        m_opened = txtEntry->text();
        txtEntry->setReadOnly(typingOf(col) == Typing::ReadOnly);
        scope.line(106);
        const QRect cell = m_grid->visualRect(m_grid->model()->index(row - 1, col));
        txtEntry->setGeometry(cell.left(), cell.top(), qMax(10, cell.width() - w), cell.height());
        txtEntry->show();
        txtEntry->raise();
        if (companion) {
            companion->setGeometry(txtEntry->x() + txtEntry->width(), txtEntry->y(), w, txtEntry->height());
            companion->show();
            companion->raise();
        }
        scope.line(108);
        if (txtEntry->isEnabled() && txtEntry->isVisible()) {
            txtEntry->setFocus();
            txtEntry->selectAll();
        }
    } catch (...) {
        scope.raise();
    }
}

void GridCellEditor::clickBehaviour() {
    if (m_grid->Rows() < 2) return;
    hideEditors();
    int r = m_grid->Row();
    if (UpRowAdjust) {
        if (!rowVisible(m_grid->Row())) r = m_grid->Row() + 1;
        UpRowAdjust = false;
    }
    if (DownRowAdjust) {
        if (m_grid->Row() + 1 <= m_grid->Rows() - 1 && !rowVisible(m_grid->Row() + 1)) r = m_grid->Row() - 1;
        DownRowAdjust = false;
    }
    const int c = m_grid->Col();
    if (c != switchColumn && !ExcemptCol(c)) openOn(r, c);
}

void GridCellEditor::cellEntryBehaviour() {
    if (m_grid->Rows() < 2) return;
    if (barcodeMode) BarcodeRow = qint16(m_grid->Row());
    clickBehaviour();
    emit cellEntered();
}

void GridCellEditor::moveRight() {
    const int c = m_grid->Col();
    if (c < m_lastColumn) {
        for (int next = c + 1; next <= m_lastColumn; ++next)
            if (!ExcemptCol(next)) {
                m_grid->setCol(next);
                break;
            }
    } else {
        // setCurrentCell counts from 0, so the next line is index Row().
        if (m_grid->Row() < m_grid->Rows() - 1)
            m_grid->setCurrentCell(m_grid->Row(), m_firstColumn);
        else
            m_grid->setCol(m_firstColumn);
    }
    clickBehaviour();
}

void GridCellEditor::moveLeft() {
    const int c = m_grid->Col();
    if (c > 0)
        for (int next = c - 1; next >= m_firstColumn; --next)
            if (!ExcemptCol(next)) {
                m_grid->setCol(next);
                break;
            }
    clickBehaviour();
}

void GridCellEditor::focusBehaviour() {
    if (FirstFocusPending) {
        FirstFocusPending = false;
        clickBehaviour();
    }
    if (MoveRightPending) {
        MoveRightPending = false;
        moveRight();
    }
    if (MoveLeftPending) {
        MoveLeftPending = false;
        moveLeft();
    }
    if (MoveUpPending) {
        MoveUpPending = false;
        if (m_grid->Row() > 1) m_grid->setRow(m_grid->Row() - 1);
    }
    if (MoveDownPending) {
        MoveDownPending = false;
        if (m_grid->Row() < m_grid->Rows() - 1) m_grid->setRow(m_grid->Row() + 1);
    }
    if (PageUpPending) {
        PageUpPending = false;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &key);
    }
    if (PageDownPending) {
        PageDownPending = false;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &key);
    }
    emit focusHandled();
}

void GridCellEditor::spinUp() {
    // Whole units; a box beyond the largest quantity stays as it is.
    const double number = leadingNumber(txtEntry->text());
    const double whole = halfEvenSpin ? roundHalfEven(number, 0) : std::floor(number);
    const QString next = plainNumber(whole + 1);
    const int width = maxLengthOf(m_grid->Col());
    if (whole + 1 <= kMaxQuantity && (width <= 0 || next.size() <= width)) spunTo(next);
}

void GridCellEditor::spinDown() {
    const double number = leadingNumber(txtEntry->text());
    const bool lowers = halfEvenSpin ? number >= 1 : roundHalfEven(number, 0) > 0;
    if (lowers) spunTo(plainNumber(number - 1));
}

void GridCellEditor::spunTo(const QString& number) {
    txtEntry->setText(number);
    // A number spun to is the pharmacist's own, as one typed.
    txtEntry->setModified(true);
}

QString GridCellEditor::columnName(int col) const { return m_grid->TextMatrix(0, col).trimmed().toLower(); }

bool GridCellEditor::refusesTypedText(int col) const {
    // A cell's own text, opened and left as it was, passes as stored.
    if (typingOf(col) != Typing::Text || !txtEntry->isModified()) return false;
    return !acceptTypedText(txtEntry->text(), columnName(col), maxLengthOf(col));
}

void GridCellEditor::commit() {
    // A typing step reads each look-up once: the item's rows, the switches, the server's date.
    const ReadOnce step(db());
    const int c = m_grid->Col();
    if (refusesTypedText(c)) return;
    const quint64 asked = Prompt::asked();
    const quint64 closings = m_closings;
    const auto found = m_commits.constFind(c);
    if (found != m_commits.constEnd())
        (*found)(txtEntry->text());
    else
        emit lookupRequested();
    // A question answered without the value taken (a Cancel, a No, a list left unchosen): the box shows what
    // its line holds. A refusal alone keeps what was typed, to be corrected.
    if (m_closings == closings && Prompt::asked() != asked) showCell();
}

void GridCellEditor::setQuantityCommit(int column, Commit commit) {
    m_quantityColumns.insert(column);
    setCommit(column, std::move(commit));
}

bool GridCellEditor::holdsEntry() const {
    return txtEntry->isVisible() && (txtEntry->isModified() || txtEntry->text() != m_opened);
}

bool GridCellEditor::mayLeaveBox() {
    if (!holdsEntry() || !m_quantityColumns.contains(m_grid->Col())) return true;
    bool readable = true;
    reportAndEnd(handler("txtEntry_LostFocus"), [this, &readable](ErrorScope& s) {
        s.line(100);
        readable = typedQuantity(txtEntry->text()).has_value();
    });
    if (!readable && txtEntry->isEnabled()) txtEntry->setFocus();
    return readable;
}

void GridCellEditor::boxLeft(const QFocusEvent* event) {
    // The grid taking the keyboard back, a message or another window, and a command (Save takes what is
    // typed itself) leave the box as it is.
    const Qt::FocusReason reason = event->reason();
    if (m_handingBack || (reason != Qt::MouseFocusReason && reason != Qt::TabFocusReason &&
                          reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason))
        return;
    QWidget* to = QApplication::focusWidget();
    if (to == nullptr || to == m_grid || m_grid->isAncestorOf(to) || qobject_cast<QAbstractButton*>(to) ||
        to->window() != txtEntry->window())
        return;
    // Once the focus has settled: a message shown inside the focus change would lose it again.
    QMetaObject::invokeMethod(
        txtEntry,
        [this] {
            QWidget* now = QApplication::focusWidget();
            if (now == nullptr || now == txtEntry || m_grid->isAncestorOf(now) || now->window() != txtEntry->window())
                return;
            mayLeaveBox();
        },
        Qt::QueuedConnection);
}

bool GridCellEditor::commitTypedEntry(LineCommand command) {
    // The box as it was opened holds nothing of the pharmacist's: a box that shows anything else is what the
    // command takes, or refuses.
    if (!holdsEntry()) return true;
    const int row = m_grid->Row();
    const EntryField field = m_lines->columns().value(m_grid->Col()).field;
    const EntryLine before = m_lines->isLine(row) ? m_lines->line(row) : EntryLine();
    const int rows = m_lines->Rows();
    const quint64 closings = m_closings;
    const quint64 told = Prompt::told();
    const QString typed = txtEntry->text();
    commit();
    if (m_closings == closings) {
        // A column that refuses without a word at Enter (a code not found) leaves a command to say why it stopped.
        if (Prompt::told() == told)
            Prompt::message(untakenEntryText(row, columnName(m_grid->Col()), typed, command), kProgramTitle,
                            Prompt::Icon::Exclamation);
        return false;
    }
    if (m_lines->Rows() == rows && m_lines->isLine(row) && !changedBeyondItsBox(before, m_lines->line(row), field))
        return true;
    // What posts, prints or is written is what the pharmacist saw: the changed line first.
    if (m_lines->isLine(row)) m_grid->scrollTo(m_grid->model()->index(row - 1, qMax(0, m_grid->Col())));
    Prompt::message(changedLineText(*m_lines, row, command), kProgramTitle, Prompt::Icon::Exclamation);
    return false;
}

void GridCellEditor::showCell() {
    if (txtEntry->isHidden()) return;
    txtEntry->setText(barcodeMode ? m_grid->TextMatrix(m_grid->Row(), m_grid->Col()) : m_grid->Text());
    m_opened = txtEntry->text();
    txtEntry->setModified(false);
    if (txtEntry->isEnabled() && txtEntry->isVisible()) {
        txtEntry->setFocus();
        txtEntry->selectAll();
    }
}

void GridCellEditor::escapeFocuses(QAbstractButton* closeButton) {
    m_closeButton = closeButton;
    // Esc pressed anywhere in the window reaches it unless a control took it.
    closeButton->window()->installEventFilter(this);
}

void GridCellEditor::focusCloseButton() {
    if (m_closeButton->isEnabled()) m_closeButton->setFocus();
}

void GridCellEditor::leaveGrid(bool next) {
    // The window's order runs from the grid: the grid takes the focus back quietly and the Tab as its own.
    m_handingBack = true;
    m_grid->setFocus();
    m_handingBack = false;
    QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(m_grid, &tab);
}

void GridCellEditor::gridKeyDown(int key) {
    if (key == Qt::Key_Space) return emit spacePressed();
    // A Tab no other control took opens nothing.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return;
    // The window's filter gives the focus to Close; the box stays shut.
    if (key == Qt::Key_Escape && m_closeButton) return;
    // Shift, Ctrl and their kin start no edit; the next key does.
    if (isModifierKey(key)) return;
    clickBehaviour();
}

bool GridCellEditor::eventFilter(QObject* watched, QEvent* event) {
    // A box the window opened while loading, hidden, is where the pharmacist types once the window shows: the
    // grid takes the keyboard as by Tab, at once, before the window is even active, so keys typed as it opens
    // reach the box however long the load took. A window the system shows again (restored) keeps its focus.
    if (watched == m_grid && event->type() == QEvent::Show && !event->spontaneous() && !txtEntry->isHidden() &&
        m_grid->isEnabled()) {
        takeKeyboardAtShow();
        return false;
    }
    if (watched == m_grid && event->type() == QEvent::FocusIn) {
        if (m_handingBack) return false;
        reportAndEnd(handler("grdItemList_GotFocus"), [this](ErrorScope& s) {
            s.line(100);
            focusBehaviour();
        });
        // The grid gives the focus to its open box, which still holds what was typed, however the focus came
        // but by a click (which opens the box on the cell clicked): Tab, a save or a patient's load.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && txtEntry->isVisible() && !txtEntry->hasFocus())
            txtEntry->setFocus(reason);
        return false;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress && typesCharacter(static_cast<QKeyEvent*>(event)))
        return typeIntoCell(static_cast<QKeyEvent*>(event));
    if (m_closeButton && watched == m_closeButton->window() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        focusCloseButton();
        return true;
    }
    if (watched != txtEntry) return false;
    if (event->type() == QEvent::FocusIn) {
        // The window activated after keys were typed into its box keeps them as typed, not selected for the next.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason && txtEntry->isModified())
            return false;
        // After a click into the box has placed its cursor; a key handed in from the grid has typed over it already.
        m_selectPending = true;
        QMetaObject::invokeMethod(
            txtEntry,
            [this] {
                if (std::exchange(m_selectPending, false)) txtEntry->selectAll();
            },
            Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        boxLeft(static_cast<QFocusEvent*>(event));
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        reportAndEnd(handler("txtEntry_DblClick"), [this](ErrorScope& s) {
            s.line(100);
            commit();
        });
        return true;
    }
    if (event->type() == QEvent::KeyPress) return boxKeyPress(static_cast<QKeyEvent*>(event));
    return false;
}

void GridCellEditor::takeKeyboardAtShow() {
    reportAndEnd(handler("grdItemList_GotFocus"), [this](ErrorScope& s) {
        s.line(100);
        focusBehaviour();
    });
    QWidget* keyboard = txtEntry->isHidden() ? static_cast<QWidget*>(m_grid) : txtEntry;
    if (keyboard->isEnabled() && keyboard->window()->focusWidget() != keyboard)
        keyboard->setFocus(Qt::OtherFocusReason);
}

bool GridCellEditor::typeIntoCell(QKeyEvent* key) {
    // A key the box left unused comes on to the grid, which takes it as its own.
    if (m_handingKey) return false;
    reportAndEnd(handler("grdItemList_KeyDown"), [this](ErrorScope& s) {
        s.line(100);
        clickBehaviour();
    });
    // A cell the box does not open on takes the key as the grid does. The box is the window's focus before the
    // window is active too: a key typed as it opens is the box's.
    if (!txtEntry->isVisible() || txtEntry->window()->focusWidget() != txtEntry) return false;
    m_selectPending = false;
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    const QScopedValueRollback<bool> handing(m_handingKey, true);
    QApplication::sendEvent(txtEntry, &typed);
    return true;
}

bool GridCellEditor::refusesCharacter(const QKeyEvent* key) const {
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    switch (typingOf(m_grid->Col())) {
    case Typing::Any:
    case Typing::Text: return false;
    case Typing::Number: return !(text.at(0).isDigit() || text.at(0) == u'.');
    case Typing::None:
    case Typing::ReadOnly: return true;
    }
    return false;
}

QAbstractButton* GridCellEditor::saveCommandOf(int key, Qt::KeyboardModifiers modifiers) const {
    if (modifiers != Qt::AltModifier) return nullptr;
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
    for (QAbstractButton* b : m_saveButtons)
        if (b->isVisibleTo(b->window()) && QKeySequence::mnemonic(b->text()) == pressed) return b;
    return nullptr;
}

void GridCellEditor::saveByKey(QAbstractButton* command) {
    bool taken = false;
    reportAndEnd(handler("txtEntry_KeyPress"), [this, &taken](ErrorScope& s) {
        s.line(100);
        taken = commitTypedEntry();
    });
    // A refused value stays in the box: its commit has said why.
    if (!taken) return;
    if (command->isEnabled()) return command->click();
    const QString why = saveBlocked ? saveBlocked() : QString();
    Prompt::message(
        QStringLiteral("Nothing was saved. ") + (why.isEmpty() ? QStringLiteral("No line is complete yet.") : why),
        QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
}

bool GridCellEditor::boxKeyPress(QKeyEvent* key) {
    if (key->key() == Qt::Key_Escape) {
        if (m_closeButton)
            focusCloseButton();
        else if (auto* dialog = qobject_cast<QDialog*>(txtEntry->window()))
            dialog->reject();
        return true;
    }
    if (QAbstractButton* command = saveCommandOf(key->key(), key->modifiers())) {
        saveByKey(command);
        return true;
    }
    // Tab moves on in the window's order as from the grid; the box stays open with what was typed, uncommitted.
    // A quantity it cannot read keeps the keyboard, told, as Enter would.
    if (const int step = tabStep(key); step != 0 && m_grid->isEnabled()) {
        if (mayLeaveBox()) leaveGrid(step > 0);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        reportAndEnd(handler("txtEntry_KeyPress"), [this](ErrorScope& s) {
            s.line(100);
            commit();
        });
        return true;
    }
    // A scanner's Shift belongs to the text: the box keeps it, the grid never sees it.
    if (isModifierKey(key->key())) return true;
    if (refusesCharacter(key)) return true;
    if (m_grid->Rows() <= 1) return false;
    bool* flag = nullptr;
    switch (key->key()) {
    case Qt::Key_Home: flag = &MoveLeftPending; break;
    case Qt::Key_End: flag = &MoveRightPending; break;
    case Qt::Key_Up:
        flag = &MoveUpPending;
        UpRowAdjust = true;
        break;
    case Qt::Key_Down:
        flag = &MoveDownPending;
        DownRowAdjust = true;
        break;
    case Qt::Key_PageUp: flag = &PageUpPending; break;
    case Qt::Key_PageDown: flag = &PageDownPending; break;
    default: return false;
    }
    *flag = true;
    hideEditors();
    returnToGrid();
    return true;
}

}  // namespace tablora
