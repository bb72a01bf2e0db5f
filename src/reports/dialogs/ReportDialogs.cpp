/*
 * Supplies the controls, checks and hand-over steps that report parameter windows have in common.
 * A window builds its pickers and location row, lets the opener's settings adjust them, then puts
 * its choices into the shared frmView instance before showReportWindow runs it. The location row
 * is shown and handed over by the same test on the report code, so the two agree. Two event
 * filters sit on the controls: one rewrites keystrokes, the other checks a box as the focus leaves
 * it.
 */
#include "reports/dialogs/ReportDialogs.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/AppError.h"
#include "platform/DateBox.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/frmView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace tablora {

QDateEdit* reportDatePicker(QWidget* parent, const QString& name, const QDate& day, bool capped) {
    auto* picker = new DateBox(parent);
    picker->setObjectName(name);
    // The cap is the starting day itself, so a capped picker opens on the latest day it allows.
    if (capped) picker->setMaximumDate(day);
    picker->setDate(day);
    return picker;
}

bool checkReportPeriod(QDateEdit* start, QDateEdit* end) {
    // Equal dates pass, so a period of a single day is valid.
    if (start->date() <= end->date()) return true;
    Prompt::message(QStringLiteral("Invalid report period..."), QStringLiteral("Tablora"));
    start->setFocus();
    return false;
}

QLabel* reportCaption(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QString reportDateText(const QDate& day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }

QComboBox* addIncomeLocation(QGridLayout* grid, int row, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cboLocation"));
    // The empty item data is what later tells the report window that no single location was
    // chosen.
    box->addItem(QStringLiteral("(ALL LOCATIONS)"), QString());
    for (Recordset rs = db().open(QStringLiteral("SELECT Location, LocationID FROM tbInvLocation ORDER BY Location"));
         !rs.eof(); rs.MoveNext())
        box->addItem(rs.text(QStringLiteral("Location")), rs.text(QStringLiteral("LocationID")));
    // findData answers -1 for a location that is not in the list, and qMax turns that into row 0,
    // all locations.
    box->setCurrentIndex(qMax(0, box->findData(gLocationID)));
    auto* label = new QLabel(QStringLiteral("Location"), parent);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

void showIncomeLocation(QComboBox* box, int code) {
    const bool shown = coversChosenLocation(qint16(code));
    box->setVisible(shown);
    // addIncomeLocation returns only the box, so its caption is found again through the buddy
    // link. This needs the box and label to keep a common parent.
    for (QLabel* label : box->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == box) label->setVisible(shown);
}

void handOverLocation(const QComboBox* box, int code) {
    // For a code that covers no location the report window's LocationID is left as it was.
    if (coversChosenLocation(qint16(code))) frmView::instance().LocationID = box->currentData().toString();
}

void showReportWindow() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Prompt::exec(&frmView::instance());
    QApplication::restoreOverrideCursor();
}

void applyControlSettings(QWidget* window, const QMap<QString, QString>& settings) {
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.key() == QLatin1String("Caption")) {
            window->setWindowTitle(it.value());
            continue;
        }
        // "cboLocation.Visible" splits into "cboLocation" and "Visible". A key such as
        // "ReportType" has no dot, so its property is empty and neither branch below applies even
        // if a control has that name.
        const QString control = it.key().section(u'.', 0, 0);
        const QString property = it.key().section(u'.', 1);
        QWidget* target = window->findChild<QWidget*>(control);
        if (!target) continue;
        // The case of "True" does not matter, and any other text counts as false.
        const bool on = it.value().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        if (property == QLatin1String("Visible"))
            target->setVisible(on);
        else if (property == QLatin1String("Enabled"))
            target->setEnabled(on);
    }
}

int openerReportType(const QMap<QString, QString>& settings) {
    return settings.value(QStringLiteral("ReportType")).toInt();
}

bool openerWantsModeless(const QMap<QString, QString>& settings) {
    return settings.value(QStringLiteral("Show")) == QLatin1String("Modeless");
}

void showResultInGrid(ListGrid* grid, const Recordset& rows) {
    if (rows.isEmpty())
        grid->clearLines();
    else
        grid->setLines(rows.fieldNames(), rows.rows());
}

namespace {

class ReportKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Answering false lets the key go on to the control; true swallows it.
        if (event->type() != QEvent::KeyPress || qobject_cast<QAbstractButton*>(watched)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The Tab is delivered at once and passes through this filter too, where it has no
            // text and goes on unchanged. Swallowing the real Enter keeps it from pressing the
            // dialog's default button.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &tab);
            return true;
        }
        if (key->text() == QLatin1String("'")) return true;
        // Alt together with Ctrl is let through, since AltGr arrives as that pair on Windows and
        // types ordinary characters.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // The access key of a disabled button types nothing either.
        if (edit && (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier)) return true;
        // Typing "a" inserts "A" and drops the original key; "A" and "7" are already their own
        // upper case and take the normal path. The insert replaces selected text just as typing
        // would.
        const QString upper = key->text().toUpper();
        if (!edit || key->text().isEmpty() || upper == key->text()) return false;
        edit->insert(upper);
        return true;
    }
};

}  // namespace

void installReportKeys(QWidget* window) {
    auto* keys = new ReportKeys(window);
    // Only controls that exist now get the filter, so call this after the window is fully built.
    for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(keys);
}

// The box is the parent, so the check is deleted along with it.
BoxCheck::BoxCheck(QWidget* box, std::function<bool()> check, QWidget* exempt)
    : QObject(box), m_box(box), m_check(std::move(check)), m_exempt(exempt) {
    box->installEventFilter(this);
}

bool BoxCheck::passes() { return !m_box->hasFocus() || run(); }

bool BoxCheck::allPass(const std::vector<BoxCheck*>& checks) {
    return std::all_of(checks.begin(), checks.end(), [](BoxCheck* check) { return check->passes(); });
}

bool BoxCheck::run() {
    // The check's own message or pick-list takes the focus from the box too.
    if (m_running) return true;
    // While the check runs, a nested call from a focus change answers true, so one refusal does
    // not raise a second message.
    m_running = true;
    const bool passed = m_check();
    m_running = false;
    return passed;
}

bool BoxCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_box || event->type() != QEvent::FocusOut) return false;
    // Another window taking the focus is not the user leaving the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    // Qt has already moved the focus when this event arrives, so focusWidget names the control
    // being entered.
    if (m_exempt && QApplication::focusWidget() == m_exempt) return false;
    // The focus change is still in progress here, so the return to the box is queued until it has
    // finished.
    if (!run()) QMetaObject::invokeMethod(m_box, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    return false;
}

void runShowingError(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        // An exception thrown inside showReportWindow skips its own restore and would leave the
        // hourglass on. With no override cursor set, this call does nothing.
        QApplication::restoreOverrideCursor();
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    }
}

}  // namespace tablora
