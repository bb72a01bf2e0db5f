#pragma once
#include <QDate>
#include <QDateEdit>

namespace tablora {

// A date box: shown "MM/dd/yyyy", with a calendar to pick from. A date is
// typed as text and read whole when the typing ends (Tab, Enter, an access
// key, the focus leaving, a step or the calendar): "12012025", "12/1/2025" or
// "12/01/2025", months and days of one or two digits, a year of four. A text
// that is no day of the calendar, or a day outside the box's earliest and
// latest (at the widest the days the server keeps, ServerDays.h), is refused
// with a message naming the box and its range; the box keeps the date
// it had and the focus, and what the refusal ended (a button's access key or
// click, Enter) does not happen. Esc drops what was typed. Typing from the
// month (where the focus coming in and the first click put it) types the
// date whole; typing over another part changes that part.
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);

    // What the box is called in its messages: its accessible name, else the
    // text of the caption whose buddy it is.
    QString caption() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    void startTyping();
    // Takes the typed date, or tells why not and shows the date kept; false when refused.
    bool endTyping();
    void dropTyping();
    // Hands an event to the text as a plain line of text, which the date's sections do not follow.
    void typeIntoText(QEvent* event);
    void refuse(const QString& problem);

    bool m_typing = false;
    bool m_clicked = false;  // clicked since the focus came in
};

}  // namespace tablora
