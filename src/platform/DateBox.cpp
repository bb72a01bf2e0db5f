#include "platform/DateBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace tablora {

namespace {

// A key that types into the date: a digit, a separator, or one that takes a character out.
bool typesDate(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
    const QString text = key->text();
    return text.size() == 1 && (text.at(0).isDigit() || QStringLiteral("/-.").contains(text.at(0)));
}

}  // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
}

void DateBox::startTyping() {
    if (std::exchange(m_typing, true)) return;
    m_earliest = minimumDate();
    m_latest = maximumDate();
    clearMinimumDate();
    clearMaximumDate();
}

void DateBox::endTyping() {
    if (std::exchange(m_typing, false)) setDateRange(m_earliest, m_latest);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    // Back from the calendar, the box keeps what it had selected.
    if (event->reason() == Qt::PopupFocusReason) return;
    m_clicked = false;
    setSelectedSection(MonthSection);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    // The text typed is read first, in the range it was typed in.
    QDateEdit::focusOutEvent(event);
    endTyping();
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease)
        setSelectedSection(std::exchange(m_clicked, true) ? currentSection() : MonthSection);
    return QDateEdit::eventFilter(watched, event);
}

bool DateBox::event(QEvent* event) {
    // An access key fires its button with the focus still here: the date it reads is in range.
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        endTyping();
    return QDateEdit::event(event);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    if (!typesDate(event)) {
        endTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    startTyping();
    const bool inYear = currentSection() == YearSection;
    QDateEdit::keyPressEvent(event);
    if (inYear && currentSection() == YearSection && sectionText(YearSection).size() == 4) endTyping();
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    // The calendar shows the days the box allows.
    endTyping();
    QDateEdit::mousePressEvent(event);
}

}  // namespace tablora
