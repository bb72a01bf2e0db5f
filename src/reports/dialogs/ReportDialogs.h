#pragma once
#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QWidget;

namespace tablora {

class ListGrid;
class Recordset;

// The pieces every report parameter dialog shares.

// A date picker on a day; a capped one allows no later day.
QDateEdit* reportDatePicker(QWidget* parent, const QString& name, const QDate& day, bool capped);
// A period that starts after it ends is refused with "Invalid report period...",
// its start box focused; a report of it would print nothing.
bool checkReportPeriod(QDateEdit* start, QDateEdit* end);
// A caption whose access key leads to its box ("&Shift"; "Name && Desc." shows one ampersand).
QLabel* reportCaption(QWidget* parent, const QString& text, QWidget* buddy);
// "MM/dd/yyyy", the text form the report window takes its periods in.
QString reportDateText(const QDate& day);
// The location row of the income reports: "Location" and its box "cboLocation"
// with "(ALL LOCATIONS)" and the pharmacy's locations, on the workstation's own at first.
QComboBox* addIncomeLocation(QGridLayout* grid, int row, QWidget* parent);
// Shows the row for a report code that covers the chosen location, hides it otherwise.
void showIncomeLocation(QComboBox* box, int code);
// Hands the report window the box's location (empty for all) when the code covers one.
void handOverLocation(const QComboBox* box, int code);
// Shows the report window modally with the hourglass until it closes.
void showReportWindow();
// Applies an opener's settings to a window: "Caption" and "<control>.Visible"
// or "<control>.Enabled" with "True"/"False". Other keys are the caller's.
void applyControlSettings(QWidget* window, const QMap<QString, QString>& settings);
// The opener's "ReportType" as a number (0 when absent).
int openerReportType(const QMap<QString, QString>& settings);
// Whether the opener asked for a window that does not wait ("Show=Modeless").
bool openerWantsModeless(const QMap<QString, QString>& settings);
// Shows every row and column of a result under one heading row (the field
// names); an empty result leaves the grid cleared.
void showResultInGrid(ListGrid* grid, const Recordset& rows);
// The keys of the windows with keyboard preview: in text boxes and pickers
// Enter moves to the next control, an apostrophe is dropped and letters are
// upper-cased; buttons keep their keys.
void installReportKeys(QWidget* window);
// A box checked as the focus leaves it: a refusal puts the focus back. An
// access key fires its button with the focus still in the box, so a command
// asks passes() first, which runs the same check then; a command whose box
// was left already goes on.
class BoxCheck : public QObject {
public:
    // check answers false to refuse; the focus may go to exempt (Cancel) unchecked.
    BoxCheck(QWidget* box, std::function<bool()> check, QWidget* exempt = nullptr);
    bool passes();
    // Whether every box passes, in their order; the first refusal stops.
    static bool allPass(const std::vector<BoxCheck*>& checks);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool run();
    QWidget* m_box;
    std::function<bool()> m_check;
    QWidget* m_exempt;
    bool m_running = false;
};
// Runs a command whose failure the user reads in a box while the window stays usable.
void runShowingError(const std::function<void()>& command);

}  // namespace tablora
