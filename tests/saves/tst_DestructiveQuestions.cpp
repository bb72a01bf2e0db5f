/*
 * Opens one window at a time with something to lose, raises its question, and compares what stood
 * before with what stands after. Each entry of the question list carries a setup that, when
 * called, builds the window and returns a Destroyer: ask raises the question, state reads as text
 * what a Yes could change. The test clears Prompt, reads the state, queues a key or an answer,
 * calls ask and reads the state again. The queueing has to come before ask, because the question
 * is already answered when ask returns.
 */
#include "saves/EntryWindows.h"
#include "saves/SaveScenes.h"

#include "app/frmLogOff.h"
#include "platform/AppError.h"
#include "support/TestRegistry.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace tablora;
using namespace tablora::test::entry;

namespace {

// A question whose Yes deletes, cancels, revokes or removes, as the pharmacist meets it: the window and its
// rows, the press that asks it, and what a Yes would destroy.
struct Destroyer {
    // Declared first so that it is destroyed last: members go in reverse order, so the window is
    // released while its fixture still stands.
    std::shared_ptr<test::Fixture> fixture;
    std::shared_ptr<QWidget> window;
    // Returns only after the question has been answered, so the answer or key must already be
    // queued in Prompt.
    std::function<void()> ask;
    // Read once before ask and once after. Two equal lists mean that nothing was destroyed, so
    // whatever a Yes changes must show in it.
    std::function<QStringList()> state;
};
using Setup = std::function<Destroyer()>;

// Each line the window shows: item, quantity, amount and mark.
QStringList linesOf(const EntryLines& lines) {
    // A line with code 100001, quantity 2, amount 20.00 and mark value 1 reads "100001 2 20.00 1".
    // The mark is included so that a command which only marks a line, and leaves its figures
    // alone, still changes the list.
    QStringList shown;
    // Lines are numbered from 1. Blank ones are skipped, so a cleared line drops out of the list.
    for (int row = 1; row < lines.Rows(); ++row) {
        const EntryLine& l = lines.line(row);
        if (!l.isBlank())
            shown << QStringList{l.itemCode.trimmed(), l.text(EntryField::Issued), l.text(EntryField::Amount),
                                 QString::number(int(l.mark))}
                         .join(u' ');
    }
    return shown;
}

// The window's first line entered, the grid on it, and the command pressed.
Destroyer onTheLine(const Opener& open, const char* command,
                    const std::function<QStringList(const EntryWindow&)>& more = {}) {
    // The window is opened with default stocks. EntryWindow is copied into the state function
    // below, so what it shares stays alive as long as the Destroyer does.
    const EntryWindow w = open({});
    // A line loaded from a request keeps its item unless the window lets the product be chosen; an
    // empty line needs one typed before it can take a quantity.
    if (w.choosesProduct || w.line().itemCode.trimmed().isEmpty()) w.item(w.first);
    w.quantity("2");
    w.grid->setCurrentCell(0, w.quantityColumn);
    auto* button = w.widget->findChild<QPushButton*>(QLatin1String(command));
    EntryLines* lines = w.lines;
    QWidget* window = w.widget.get();
    // The button, lines and window are captured as plain pointers; the shared window in the
    // Destroyer keeps them valid, also after the window has been closed.
    return {w.fixture, w.widget, [button] { test::click(button); },
            [lines, window, more, w] {
                // Lines first, then open or closed, then the extra rows. The middle entry is what
                // a Yes to an exit question changes, even when the lines stay in memory.
                QStringList state = linesOf(*lines);
                state << (window->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
                if (more) state << more(w);
                return state;
            }};
}

// Server rows as item=status. A NULL status reads like an empty one: item 100001 gives "100001="
// for both. The fixed order keeps two readings of unchanged rows equal.
QStringList wardRows(const EntryWindow& w) {
    QStringList rows;
    Recordset rs = w.fixture->db().open(
        "SELECT ItemID, ISNULL(RecordStatus, '') AS RecordStatus FROM STATION..tbNurseCommunicationFile "
        "ORDER BY CommunicationID");
    for (; !rs.eof(); rs.MoveNext()) rows << rs.text("ItemID") + u'=' + rs.text("RecordStatus");
    return rows;
}

// The same reading for take-home items, in the order of their own key.
QStringList homeMeds(const EntryWindow& w) {
    QStringList rows;
    Recordset rs = w.fixture->db().open(
        "SELECT ItemID, ISNULL(RecordStatus, '') AS RecordStatus FROM STATION..tbNurseHomeMeds ORDER BY HomeMedsID");
    for (; !rs.eof(); rs.MoveNext()) rows << rs.text("ItemID") + u'=' + rs.text("RecordStatus");
    return rows;
}

// Only a row count: it moves when a request row is added or deleted. Changes to the lines
// themselves are seen through linesOf.
QStringList stationRequest(const EntryWindow& w) {
    return {QString::number(w.fixture->count("tbPharmaCommunication"))};
}

// Close pressed on a window with its line unsaved.
Destroyer closedUnsaved(const Opener& open) {
    // The command name only fills a place here: ask is replaced below, so Save is not pressed and
    // the line stays unsaved.
    Destroyer d = onTheLine(open, "cmdSave");
    auto* close = d.window->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    d.ask = [close] { test::click(close); };
    return d;
}

// Another patient's number typed into the window's find box and entered, the line unsaved.
Destroyer anotherPatient(const Opener& open) {
    Destroyer d = onTheLine(open, "cmdSave");
    auto* find = d.window->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    // setText replaces whatever the box held, and Return is what enters the number; the window
    // must be active first for the box to take the focus.
    d.ask = [find] {
        QApplication::setActiveWindow(find->window());
        find->setFocus();
        find->setText(QStringLiteral("2026000999"));
        QTest::keyClick(find, Qt::Key_Return);
    };
    return d;
}

// One question to be tested. The text is compared as a beginning, so an entry may stop before a
// part that varies, such as a charge slip's number.
struct Question {
    const char* name;
    Setup setup;
    QString text;
    Prompt::Buttons buttons = Prompt::Buttons::YesNo;
};

const QString kDeleteRequest = QStringLiteral("Are you sure to delete the request?");
const QString kCancelRequest = QStringLiteral("Are you sure to cancel the request?");
// The two spaces after the full stop belong to the compared text.
const QString kUnsaved = QStringLiteral("You have unsaved entry.  Do you wish to exit?");

QList<Question> questions() {
    const auto line = [](const Opener& open, const char* command,
                         const std::function<QStringList(const EntryWindow&)>& more = {}) {
        // Only a closure is returned, so building the list opens no window; each one opens when
        // its own row runs.
        return [open, command, more] { return onTheLine(open, command, more); };
    };
    return {
        {"manual in-patient: cancel a line", line(manualInpatient, "cmdClearRow"), kDeleteRequest},
        {"manual out-patient: cancel a line", line(manualOutpatient, "cmdClearRow"),
         QStringLiteral("Are you sure to delete this request?")},
        {"manual in-patient: another patient looked up", [] { return anotherPatient(manualInpatient); },
         QStringLiteral("The lines entered for ")},
        {"manual in-patient: closed unsaved", [] { return closedUnsaved(manualInpatient); }, kUnsaved},
        {"company in-patient: cancel a line", line(companyInpatient, "cmdClearRow"), kDeleteRequest},
        {"company out-patient: cancel a line", line(companyOutpatient, "cmdClearRow"), kDeleteRequest},
        {"company in-patient: another patient found", [] { return anotherPatient(companyInpatient); },
         QStringLiteral("The lines entered will be cleared before another patient is found. Continue?")},
        {"employee: cancel a line", line(employee, "cmdClearRow"), kDeleteRequest},
        {"ward request: cancel", line(wardRequest, "cmdCancel", wardRows), kCancelRequest},
        {"ward request: delay", line(wardRequest, "cmdDelay", wardRows),
         QStringLiteral("Are you sure to delay this item?")},
        {"ward request out-patient (E.R.): cancel", line(visitRequest, "cmdCancel", wardRows), kCancelRequest},
        {"ward request: closed unsaved", [] { return closedUnsaved(wardRequest); }, kUnsaved},
        {"take-home: cancel", line(takeHome, "cmdCancel", homeMeds), kCancelRequest},
        {"unit dose: by-pass", line(unitDose, "cmdCancel"), QStringLiteral("Are you sure to by pass the request?")},
        {"unit dose: discontinue", line(unitDose, "cmdDiscontinue"),
         QStringLiteral("Are you sure to discontinue the drug?")},
        {"unit dose: closed unsaved", [] { return closedUnsaved(unitDose); },
         QStringLiteral("Data will not be saved, do you wish to exit?")},
        {"cash assessment: cancel a line", line(cashAssessment, "cmdClearRow"), kDeleteRequest},
        {"stand-alone sale: cancel a line", line(standAloneSale, "cmdClearRow"), kDeleteRequest},
        {"replacement: cancel a line", line(cashReplacement, "cmdClearRow"), kDeleteRequest},
        {"return in-patient: cancel a line", line(returnInpatient, "cmdClearRow"), kDeleteRequest},
        {"return out-patient: cancel a line", line(returnOutpatient, "cmdClearRow"), kDeleteRequest},
        {"station return: remove an item", line(stationReturn, "cmdRemoveItem", stationRequest),
         QStringLiteral("Delete this item?"), Prompt::Buttons::OkCancel},
        {"station return: cancel the whole request", line(stationReturn, "cmdClearRow", stationRequest),
         QStringLiteral("Cancel whole request?"), Prompt::Buttons::OkCancel},
        {"lock screen over unsaved lines: exit the program",
         [] {
             // Unsaved lines lie under the lock screen, so their loss would show as well as the
             // program's end.
             Destroyer d = onTheLine(manualInpatient, "cmdSave");
             auto lock = std::make_shared<frmLogOff>();
             lock->setUnlocked(true);
             d.ask = [lock] {
                 // Queued before exec, which does not return until the dialog is done: the Esc in
                 // the employee box is what raises the exit question.
                 Prompt::queueDialog([lock](QDialog*) {
                     lock->txtEmplNo->setFocus();
                     QTest::keyClick(lock->txtEmplNo, Qt::Key_Escape);
                 });
                 Prompt::exec(lock.get());
             };
             // The earlier state function is copied into the capture before d.state is
             // overwritten, so the new one calls the old and not itself.
             d.state = [lines = d.state] {
                 return lines() << (programEndRequested() ? QStringLiteral("program ended")
                                                          : QStringLiteral("program running"));
             };
             return d;
         },
         QStringLiteral("Are you sure to exit this program?")},
        {"main window: revoke an assessment",
         [] {
             // A scene brings its own state reader, so no entry line is typed here. The plain
             // window pointer stays valid through scene.window, which the Destroyer shares.
             test::Scene scene = test::assessmentRevoked();
             auto* main = static_cast<frmPharma*>(scene.window.get());
             return Destroyer{scene.fixture, scene.window, [main] { main->toolButton(18)->trigger(); }, scene.shown};
         },
         QStringLiteral("Are you sure to revoke this request?\r\n\r\nAssessment No.: PH000125")},
        {"surcharge list: revoke a surcharge",
         [] {
             test::Scene scene = test::surchargeRevoked();
             auto* list = scene.window.get();
             auto* revoke = list->findChild<QPushButton*>(QStringLiteral("cmdRevoke"));
             return Destroyer{scene.fixture, scene.window, [revoke] { test::click(revoke); }, scene.shown};
         },
         QStringLiteral("Revoke Chargeslip #: "), Prompt::Buttons::OkCancel},
    };
}

}  // namespace

// The data table passes both types through Qt's meta-type system. The macro specialises a template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Prompt::Buttons)

// No request, line or document is destroyed by Enter alone: every question whose Yes destroys has No (or
// Cancel) as its default button, and Esc answers it too. Its words and buttons stay as they are, and Yes
// still destroys.
class DestructiveQuestions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not once for the whole function.
    void init() { resetAnswers(); }

    void enterOrEscAloneDestroysNothing_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("question");
        QTest::addColumn<Prompt::Buttons>("buttons");
        QTest::addColumn<int>("key");  // 0: Yes (or OK) chosen
        // Three rows for each question, named like "employee: cancel a line, Esc". The first pair
        // is spelled out so that the type of the braced ones can be deduced. Neither real key has
        // the value 0, so 0 is free to mean Yes.
        for (const Question& q : questions())
            for (const auto& [key, name] :
                 {std::pair{int(Qt::Key_Return), "Enter"}, {int(Qt::Key_Escape), "Esc"}, {0, "Yes"}})
                QTest::addRow("%s, %s", q.name, name) << q.setup << q.text << q.buttons << key;
    }
    void enterOrEscAloneDestroysNothing() {
        QFETCH(Setup, setup);
        QFETCH(QString, question);
        QFETCH(Prompt::Buttons, buttons);
        QFETCH(int, key);
        const Destroyer d = setup();
        // Comes after the setup, so that messages shown while the window was being filled are not
        // taken for the question.
        Prompt::reset();
        const QStringList before = d.state();
        const bool yes = key == 0;
        // The button that destroys depends on the pair shown: OK beside Cancel, Yes beside No.
        const Prompt::Answer destroys = buttons == Prompt::Buttons::OkCancel ? Prompt::Answer::Ok : Prompt::Answer::Yes;
        if (yes)
            Prompt::queueAnswer(destroys);
        else
            Prompt::queueKey(key);
        d.ask();
        // The question is the first message shown, over whatever window asks it.
        const QList<Prompt::Shown>& shown = Prompt::shown();
        // Entries of other kinds are passed over, since the question may be raised from a dialog
        // that is itself shown through Prompt.
        const auto first = std::find_if(shown.begin(), shown.end(),
                                        [](const Prompt::Shown& p) { return p.kind == QLatin1String("message"); });
        QVERIFY2(first != shown.end(), "nothing was asked");
        const Prompt::Shown& asked = *first;
        QVERIFY2(asked.text.startsWith(question), qPrintable(asked.text));
        QCOMPARE(int(asked.buttons), int(buttons));
        // The answer is optional and is dereferenced below, so it must be present first.
        QVERIFY(asked.answer.has_value());
        if (yes) {
            // Any difference will do, as each window destroys in its own way; the state before is
            // printed if nothing changed.
            QVERIFY2(d.state() != before, qPrintable(before.join(u',')));
            return;
        }
        // Enter and Esc must give the same harmless answer. For Enter this shows which button is
        // the default.
        QCOMPARE(int(*asked.answer),
                 int(buttons == Prompt::Buttons::OkCancel ? Prompt::Answer::Cancel : Prompt::Answer::No));
        QCOMPARE(d.state(), before);
    }
};

TABLORA_TEST(DestructiveQuestions)
#include "tst_DestructiveQuestions.moc"
