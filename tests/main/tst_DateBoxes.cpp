/*
 * Types dates into the date boxes of the dialogs by real mouse and key events, then checks the
 * date held, the text shown and the messages Prompt recorded. A table of dialogs is crossed with a
 * table of typings, and refusal() works out for each pair which message, if any, must come.
 * Further tests follow a typed date into the report window's inputs and into a query's rows, press
 * Esc halfway, and scan the sources for boxes made directly. Each test that opens a window makes
 * its Fixture first, so the window goes before the fixture does.
 */
#include "cash/cardtransactions/frmCardTransactions.h"
#include "cash/cashreport/frmCashReport.h"
#include "platform/ListGrid.h"
#include "platform/Prompt.h"
#include "reports/dialogs/frmAuditTrail.h"
#include "reports/dialogs/frmDispReport.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/dialogs/frmLocDateRange.h"
#include "reports/dialogs/frmPDEA.h"
#include "reports/dialogs/frmPostedDrugs.h"
#include "reports/dialogs/frmReportDateRange.h"
#include "reports/dialogs/frmReportEcart.h"
#include "reports/dialogs/frmReportFilter.h"
#include "reports/dialogs/frmReports.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/dialogs/frmStationDate.h"
#include "reports/dialogs/frmStockCard.h"
#include "reports/engine/frmView.h"
#include "returns/station/frmListPharmaCommunication.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDateEdit>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace tablora;

namespace {

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

// Puts off building the dialog until the returned function is called, because the table outlives
// each test while a dialog must be built under that test's Fixture. maker<frmReports>(1) builds a
// new frmReports(1) on each call.
template <typename Dialog, typename... Args>
DialogMaker maker(Args... args) {
    // Captured by copy: the arguments are gone once maker() returns, and the function is called
    // long after that.
    return [=] { return std::make_unique<Dialog>(args...); };
}

// Every dialog with a date box, by its name, and what its boxes are called in their messages.
struct DateDialog {
    // Hands over a new dialog on each call; the caller owns it.
    DialogMaker make;
    // In the order findChildren gives the boxes, since the test pairs caption i with box i.
    QStringList captions;
};
// Built on the first call and kept for the whole run. A dialog listed here is tried with each
// typing of the data table, and its captions must be as many as its date boxes or the test stops.
const QMap<QString, DateDialog>& dialogs() {
    const QStringList range{"Starting Date", "Ending Date"};
    static const QMap<QString, DateDialog> all{
        {"frmAuditTrail", {maker<frmAuditTrail>(), {"From", "To"}}},
        {"frmCardTransactions", {maker<frmCardTransactions>(), range}},
        {"frmCashReport", {maker<frmCashReport>(), {"Report Date"}}},
        {"frmDispReport", {maker<frmDispReport>(), range}},
        {"frmEmployeeReport", {maker<frmEmployeeReport>(), range}},
        {"frmListPharmaCommunication", {maker<frmListPharmaCommunication>(), {"Date"}}},
        {"frmLocDateRange", {maker<frmLocDateRange>(83), range}},
        {"frmPDEA", {maker<frmPDEA>(), range}},
        {"frmPostedDrugs", {maker<frmPostedDrugs>(), {"Start", "End"}}},
        {"frmReportDateRange", {maker<frmReportDateRange>(1), range}},
        {"frmReportEcart", {maker<frmReportEcart>(), {"Start Date", "End Date"}}},
        {"frmReportFilter", {maker<frmReportFilter>(), range}},
        {"frmReports", {maker<frmReports>(1), {"Report Date"}}},
        {"frmReportsRange", {maker<frmReportsRange>(1), range}},
        {"frmStationDate", {maker<frmStationDate>(), {"Date"}}},
        {"frmStockCard", {maker<frmStockCard>(), {"From", "To"}}},
    };
    return all;
}

// A box some option shows or enables, as the option leaves it.
void reachable(QWidget* box, const QWidget* dialog) {
    // Climbs from the box through its parents, because a widget stays disabled or hidden while a
    // parent is. The dialog itself is left alone, and the box must lie inside it, as the walk ends
    // only there.
    for (QWidget* w = box; w != dialog; w = w->parentWidget()) {
        w->setEnabled(true);
        w->show();
    }
}

// Types into a box as a pharmacist does: a click into it (which puts the typing at the month), then the
// keys, "\b" a Backspace.
void typeDate(QDateEdit* box, const QString& keys) {
    // The line edit inside the box covers its text, so the click goes there, while the keys below
    // go to the box itself.
    auto* text = box->findChild<QLineEdit*>();
    // Measured from the line edit's own size, so the click lands near the right end of the text
    // area at half height whatever the dialog's layout.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 10, text->height() / 2));
    for (const QChar key : keys)
        if (key == u'\b')
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, QString(key));
}

// The form a box shows once it has taken a date, whatever was typed: 3-7-2025 stands as
// 03/07/2025.
QString shown(const QDate& day) { return day.toString("MM/dd/yyyy"); }

// What a box says of a typed text it does not take; empty when it takes the day.
QString refusal(const QDateEdit* box, const QString& caption, const QString& typed, const QDate& day,
                const QDate& kept) {
    // Names the date held before the typing, since a refused text must leave that date in place.
    // Each refusal ends with this sentence.
    const QString keeps = QStringLiteral(" It keeps %1.").arg(shown(kept));
    if (!day.isValid() && typed.isEmpty()) return "The " + caption + " box takes a date as MM/DD/YYYY." + keeps;
    // A text that is no date is quoted exactly as typed, so 2/29/2025 appears in the message
    // without padding.
    if (!day.isValid())
        return QStringLiteral("The %1 box takes a date as MM/DD/YYYY: \"%2\" is not one.").arg(caption, typed) + keeps;
    // No box takes a day the server's DATETIME cannot hold, whatever its own range.
    const bool serverKeeps = day >= QDate(1753, 1, 1) && day <= QDate(9999, 12, 31);
    // Both limits are inclusive and both must hold. In a box whose minimum is 09/14/1752, that
    // very day is still refused, as it comes before 1753; the message then gives the box's own
    // range all the same.
    if (serverKeeps && day >= box->minimumDate() && day <= box->maximumDate()) return {};
    return QStringLiteral("The %1 box takes dates from %2 to %3: %4 was not taken.")
               .arg(caption, shown(box->minimumDate()), shown(box->maximumDate()), shown(day)) +
           keeps;
}

// What the report window was given when the dialog opened it (WhatReport 0: not opened).
struct ReportOpened {
    // A copy, so it can still be read after the report window is gone.
    frmViewInputs sent;
    ReportOpened() {
        // The queued function keeps a pointer to this object, so make it before the command that
        // opens the report and keep it in place until that has run. The cast takes for granted
        // that the next dialog is a frmView.
        Prompt::queueDialog([this](QDialog* d) { sent = static_cast<frmViewInputs&>(*static_cast<frmView*>(d)); });
    }
};

}  // namespace

// Every date box of the program keeps the date typed, in every form a pharmacist types it, or refuses it with
// a message naming the box: never another date.
class DateBoxes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row, not just once for the class.
    void init() { test::useSourceReports(); }

    // A row with a valid day may still be refused, as each box has its own range; only a row
    // without a day is refused by all of them.
    void everyDateBoxKeepsTheDateTyped_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");  // the text as it stands when the typing ends
        QTest::addColumn<QDate>("day");      // none: not a date
        // Month first: read the other way round, the same digits would give 12 January.
        QTest::newRow("digits") << "12012025"
                                << "12012025" << QDate(2025, 12, 1);
        QTest::newRow("m/d/yyyy") << "12/1/2025"
                                  << "12/1/2025" << QDate(2025, 12, 1);
        QTest::newRow("m/dd/yyyy") << "2/28/2025"
                                   << "2/28/2025" << QDate(2025, 2, 28);
        QTest::newRow("mm/dd/yyyy") << "02/28/2025"
                                    << "02/28/2025" << QDate(2025, 2, 28);
        QTest::newRow("m/d/yyyy, first of the month") << "2/1/2025"
                                                      << "2/1/2025" << QDate(2025, 2, 1);
        QTest::newRow("mm/dd/yyyy, end of November") << "11/30/2025"
                                                     << "11/30/2025" << QDate(2025, 11, 30);
        QTest::newRow("m/d/yyyy, first of March") << "3/1/2025"
                                                  << "3/1/2025" << QDate(2025, 3, 1);
        QTest::newRow("mm/d/yyyy") << "10/5/2025"
                                   << "10/5/2025" << QDate(2025, 10, 5);
        QTest::newRow("dashes") << "3-7-2025"
                                << "3-7-2025" << QDate(2025, 3, 7);
        QTest::newRow("leap day") << "2/29/2024"
                                  << "2/29/2024" << QDate(2024, 2, 29);
        QTest::newRow("leap day, digits") << "02292024"
                                          << "02292024" << QDate(2024, 2, 29);
        // The Backspace takes off the 6 and the 5 replaces it, so 2026 becomes 2025.
        QTest::newRow("backspace over the year") << "2/28/2026\b5"
                                                 << "2/28/2025" << QDate(2025, 2, 28);
        // Two Backspaces take off the 1 and the slash before it, leaving 12; the rest then makes
        // 12/9/2025.
        QTest::newRow("backspace over the day") << "12/1\b\b/9/2025"
                                                << "12/9/2025" << QDate(2025, 12, 9);
        for (int month = 1; month <= 12; ++month) {
            // The first of the next month less one day: February gives 1 March less a day, the
            // 28th, and December passes through 1 January 2026.
            const QDate last = QDate(2025, month, 1).addMonths(1).addDays(-1);
            QTest::addRow("last day of %s", qPrintable(last.toString("MMMM")))
                << last.toString("MMddyyyy") << last.toString("MMddyyyy") << last;
        }
        // Days their month lacks, a month 13, a day 32, a two-digit year and a slash too many.
        // 1212025 could be 1/21/2025 or 12/1/2025, so it must be refused rather than guessed.
        for (const char* typed : {"04312024", "4/31/2024", "06312025", "09312025", "11312025", "02302024", "2/29/2025",
                                  "13/01/2025", "12/32/2025", "1212025", "12/1/25", "12/01/2025/"})
            QTest::addRow("not a date: %s", typed) << typed << typed << QDate();
        // Nothing is left to quote, so this row expects the message without a quoted text.
        QTest::newRow("erased") << "\b"
                                << "" << QDate();
        // A real date, so the refusal speaks of the range and not of the form.
        QTest::newRow("before the calendar") << "1/1/1700"
                                             << "1/1/1700" << QDate(1700, 1, 1);
        QTest::newRow("the server's day before its first") << "12/31/1752"
                                                           << "12/31/1752" << QDate(1752, 12, 31);
        // The minimum a QDateEdit has unless it is given another, so here only the server's limit
        // calls for a refusal.
        QTest::newRow("the calendar's first day, not the server's") << "09141752"
                                                                    << "09141752" << QDate(1752, 9, 14);
        QTest::newRow("the server's first day") << "1/1/1753"
                                                << "1/1/1753" << QDate(1753, 1, 1);
        QTest::newRow("the server's last day") << "12/31/9999"
                                               << "12/31/9999" << QDate(9999, 12, 31);
        // Taken from the clock, so a box that ends at today must refuse it and one with a later
        // maximum must keep it.
        const QDate tomorrow = QDate::currentDate().addDays(1);
        QTest::newRow("tomorrow") << tomorrow.toString("M/d/yyyy") << tomorrow.toString("M/d/yyyy") << tomorrow;
    }
    void everyDateBoxKeepsTheDateTyped() {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QDate, day);
        for (auto it = dialogs().begin(); it != dialogs().end(); ++it) {
            test::Fixture f;
            const std::unique_ptr<QDialog> window = it->make();
            window->show();
            // Without an active window no box can have the focus, and the focus check below would
            // fail.
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            const QList<QDateEdit*> boxes = window->findChildren<QDateEdit*>();
            // Guards captions[i] below, and fails when a dialog gains or loses a date box.
            QCOMPARE(boxes.size(), it->captions.size());
            for (int i = 0; i < boxes.size(); ++i) {
                QDateEdit* box = boxes[i];
                const QString where = it.key() + "." + box->objectName() + ": ";
                reachable(box, window.get());
                const QDate kept = box->date();
                // Messages add up over the boxes of a dialog, so each box is judged by the count
                // from here. A late second message from the box before would also show up in it.
                const qsizetype told = Prompt::shown().size();
                typeDate(box, keys);
                // Leaving the box ends the typing; only then is the text taken or refused.
                QTest::keyClick(box, Qt::Key_Tab);
                const QString refused = refusal(box, it->captions[i], typed, day, kept);
                const QDate held = refused.isEmpty() ? day : kept;
                QVERIFY2(box->date() == held, qPrintable(where + box->text()));
                QCOMPARE(box->text(), shown(held));
                if (refused.isEmpty()) {
                    QVERIFY2(Prompt::shown().size() == told, qPrintable(where + Prompt::shownTexts().join('|')));
                    continue;
                }
                // Exactly one more: a refusal must not be told twice, once for the Tab and again
                // for the lost focus.
                QVERIFY2(Prompt::shown().size() == told + 1, qPrintable(where + "no message"));
                QCOMPARE(Prompt::shown().last().text, refused);
                QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::Exclamation);
                // The Tab must not carry the user on past a refused date.
                QVERIFY2(box->hasFocus(), qPrintable(where + "lost the focus"));
            }
        }
    }

    // What a date box holds is what reaches the report, however the typing ends: Enter, the command's access
    // key with the focus still in the box, or a click on the command. A date refused opens no report.
    void typedDatesReachTheReport_data() {
        QTest::addColumn<int>("reportType");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("code");  // 0: no report
        QTest::addColumn<QString>("startSent");
        QTest::addColumn<QString>("endSent");
        for (const char* ending : {"Enter", "access key", "click"}) {
            // Report type 1 must open the report window with code 54, and the dates must arrive
            // padded: 2/1/2025 as 02/01/2025.
            QTest::addRow("income, %s", ending) << 1 << "2/1/2025"
                                                << "2/28/2025" << ending << 54 << "02/01/2025"
                                                << "02/28/2025";
            QTest::addRow("Senior Citizen Logbook, %s", ending) << 4 << "2/29/2024"
                                                                << "12/1/2025" << ending << 62 << "02/29/2024"
                                                                << "12/01/2025";
            // Only the ending date is wrong, so a good starting date must not be enough to open
            // the report. The two empty texts are not compared.
            QTest::addRow("no such day, %s", ending) << 1 << "2/1/2025"
                                                     << "2/29/2025" << ending << 0 << ""
                                                     << "";
        }
    }
    void typedDatesReachTheReport() {
        QFETCH(int, reportType);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, ending);
        QFETCH(int, code);
        test::Fixture f;
        frmReportDateRange dialog(reportType);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        typeDate(dialog.dpStartDate, start);
        QTest::keyClick(dialog.dpStartDate, Qt::Key_Tab);
        // No Tab after this one: the focus stays in the box, so the ending under test is what has
        // to take the date.
        typeDate(dialog.dpEndDate, end);
        const QDate kept = dialog.dpEndDate->date();
        // Must stand before the ending, which may open the report at once.
        const ReportOpened opened;
        if (ending == "Enter")
            QTest::keyClick(dialog.dpEndDate, Qt::Key_Return);
        else if (ending == "access key")
            QTest::keyClick(dialog.dpEndDate, Qt::Key_G, Qt::AltModifier);
        else
            QTest::mouseClick(dialog.cmdGenerate, Qt::LeftButton);
        // An access key presses its button a moment later, as a click shows.
        if (code) QTRY_COMPARE(int(opened.sent.WhatReport), code);
        // Gives a report that should not open the time to do so, since a check made at once would
        // pass too early.
        QTest::qWait(200);
        QCOMPARE(int(opened.sent.WhatReport), code);
        if (code) {
            // QTEST compares with the data column of that name, which is why these two are not
            // fetched above.
            QTEST(opened.sent.StartDate, "startSent");
            QTEST(opened.sent.EndDate, "endSent");
            return;
        }
        QVERIFY(!Prompt::shownTexts().contains("frmView"));
        QCOMPARE(Prompt::shown().last().text, QStringLiteral("The Ending Date box takes a date as MM/DD/YYYY: "
                                                             "\"%1\" is not one. It keeps %2.")
                                                  .arg(end, shown(kept)));
        QCOMPARE(dialog.dpEndDate->date(), kept);
        // Waited for, as the focus may come back only after further events are handled.
        QVERIFY(QTest::qWaitFor([&] { return dialog.dpEndDate->hasFocus(); }));
    }

    // A leap day typed into the audit trail's period is the day its query lists.
    void aTypedLeapDayReachesTheQuery() {
        test::Fixture f;
        // One entry on each side of the leap day, so a period that slips by a day either way lists
        // a wrong or an extra row.
        f.exec(
            "INSERT INTO tbInvUserLog (UserID, Module, LogText, LogDate) VALUES "
            "('1001', 'Pharmacy', 'THE 28TH', '2024-02-28 10:00:00'), "
            "('1001', 'Pharmacy', 'THE LEAP DAY', '2024-02-29 10:00:00'), "
            "('1001', 'Pharmacy', 'THE 1ST', '2024-03-01 10:00:00')");
        frmAuditTrail window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClicks(window.txtUserID, "1001");
        typeDate(window.txtStartDate, "2/29/2024");
        QTest::keyClick(window.txtStartDate, Qt::Key_Tab);
        // Typed as digits where the start had slashes, and ended by the click on the command
        // instead of a Tab.
        typeDate(window.txtEndDate, "02292024");
        QTest::mouseClick(window.cmdShow, Qt::LeftButton);
        // The heading is row 0, so two rows mean one entry.
        QCOMPARE(window.grdList->Rows(), 2);
        QCOMPARE(window.grdList->TextMatrix(1, 1), QString("THE LEAP DAY"));
    }

    // Esc drops what was typed: the box shows its date again and says nothing.
    void escapeDropsTheTyping() {
        test::Fixture f;
        frmReportDateRange dialog(1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QDate kept = dialog.dpStartDate->date();
        typeDate(dialog.dpStartDate, "2/3");
        // Shows that the half-typed text really stood in the box; otherwise the checks after Esc
        // would prove nothing.
        QCOMPARE(dialog.dpStartDate->text(), QString("2/3"));
        QTest::keyClick(dialog.dpStartDate, Qt::Key_Escape);
        QCOMPARE(dialog.dpStartDate->text(), shown(kept));
        QCOMPARE(dialog.dpStartDate->date(), kept);
        QVERIFY(Prompt::shown().isEmpty());
    }

    // A date box is made one way, so that every box takes a typed date alike.
    void noWindowMakesADateBoxOfItsOwn() {
        QStringList found;
        // The white space may run over a line break, and the closing word boundary leaves longer
        // class names alone.
        static const QRegularExpression made(QStringLiteral("new\\s+Q(Date|DateTime)Edit\\b"));
        for (QDirIterator it(test::sourceFolder() + "/src", {"*.cpp", "*.h"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            // Files are gathered and named together at the end, so one run shows them all; a file
            // that cannot be opened fails the test instead of being passed over.
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (made.match(QString::fromUtf8(file.readAll())).hasMatch()) found << it.fileName();
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(", ")));
    }
};

// The class has Q_OBJECT in a .cpp, so its moc output has to be included at the end, after the
// class is complete.
TABLORA_TEST(DateBoxes)
#include "tst_DateBoxes.moc"
