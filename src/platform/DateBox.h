#pragma once
#include <QDate>
#include <QDateEdit>

namespace tablora {

// A date box that takes a date as a date picker does: shown "MM/dd/yyyy",
// with a calendar to pick from, and typed digits filling the month, the day
// and the year in turn ("12012025"). The focus coming in and the first click
// after it select the month, where a date is typed from; a click after that
// selects the part clicked. While a date is
// typed its parts go in whatever the box's earliest and latest days; those
// hold again once it is typed (the year's last digit, the focus leaving, Enter,
// an access key, any other key), and a day beyond them becomes the nearest.
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void startTyping();
    void endTyping();

    bool m_typing = false;
    bool m_clicked = false;  // clicked since the focus came in
    QDate m_earliest, m_latest;
};

}  // namespace tablora
