/*
 * Tests the approval window against seeded employees: GetPassword is called directly for who is
 * accepted, and the window is driven by mouse and keys for what approver() holds afterwards.
 * Prompt::exec runs the window modally, so those tests queue their steps with Prompt::queueDialog
 * first and check the outcome once exec returns. Each test builds its own fixture and seeds it
 * through supervisors().
 */
#include "app/frmDeletePassword.h"
#include "app/mdlMain.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "support/Fixture.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {
// Seeds employees so that a refusal can be put down to one condition. S02 shares department 15 and
// the first right code with 1001 but has X as the second; S03 has the right codes A and S but
// department 20; S04 matches S01 except for its status.
void supervisors(test::Fixture& f) {
    const auto add = [&](const QString& id, const QString& password, const QString& dept, const QString& r1,
                         const QString& r2) {
        // The password is stored enciphered with kPasswordKey, while the tests enter the plain
        // one.
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, PasswordCipher("E", kPasswordKey, password), dept, r1, r2});
    };
    add("S01", "Secret1", "00", "A", "S");
    add("S02", "Secret2", "15", "A", "X");
    add("1001", "pharma", "15", "A", "S");
    add("1002", "dispense", "15", "U", "U");
    add("S03", "Secret3", "20", "A", "S");
    add("S04", "Secret4", "00", "A", "S");
    // The inserts name no Status, so the other employees keep the column's default and S04 alone
    // is set to I.
    f.exec("UPDATE PASSWORD..tbPasswordMain SET Status = 'I' WHERE EmployeeId = 'S04'");
}
}  // namespace

class AccessCode : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so no test depends on an
    // earlier one having switched scripting on.
    void init() { Prompt::setScripted(true); }

    void supervisorCheck_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("department 00") << "S01"
                                       << "Secret1" << true;
        QTest::newRow("department 15") << "1001"
                                       << "pharma" << true;
        // Differs from the stored password in case only, so the comparison has to be
        // case-sensitive.
        QTest::newRow("other case") << "S01"
                                    << "SECRET1" << false;
        // One character short of the stored password: a matching beginning is not enough.
        QTest::newRow("wrong password") << "S01"
                                        << "Secret" << false;
        QTest::newRow("right code X") << "S02"
                                      << "Secret2" << false;
        QTest::newRow("not a supervisor") << "1002"
                                          << "dispense" << false;
        QTest::newRow("other department") << "S03"
                                          << "Secret3" << false;
        QTest::newRow("inactive supervisor") << "S04"
                                             << "Secret4" << false;
        // The quotes are part of the value: such an id has to match no employee, even though it
        // begins with a valid one.
        QTest::newRow("quote in the id") << "S01' OR '1'='1"
                                         << "anything" << false;
        QTest::newRow("quote in the password") << "S01"
                                               << "x' OR '1'='1" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    // The window is not shown here; QTEST compares the result with the row's "accepted" column.
    void supervisorCheck() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        test::Fixture f;
        supervisors(f);
        frmDeletePassword window;
        QTEST(window.GetPassword(id, password), "accepted");
    }

    void supervisorApproves() {
        test::Fixture f;
        supervisors(f);
        frmDeletePassword window;
        // At this height the note is hidden, which the first queued step checks.
        window.setHeightTwips(2400);
        Prompt::queueDialog([&](QDialog*) {
            QVERIFY(!window.shpNote->isVisible());
            // The blanks around the id have to be dropped, as approver() is expected to be plain
            // "S01".
            window.txtUserID->setText(" S01 ");
            window.txtPassword->setText("Secret1");
            QTest::mouseClick(window.cmdEnter, Qt::LeftButton);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
        QCOMPARE(window.approver(), std::optional<QString>("S01"));
        QVERIFY(Prompt::shownTexts().filter("Password not valid!").isEmpty());
    }

    // Whatever asks for it, the window shows its boxes at their full height and its captions whole, with the
    // focus in the ID box, where the code is typed at once.
    void shownWholeWhateverAsks_data() {
        QTest::addColumn<int>("heightTwips");
        QTest::newRow("an approval with the note") << 0;
        QTest::newRow("a save's approval") << 2400;
    }
    void shownWholeWhateverAsks() {
        QFETCH(int, heightTwips);
        test::Fixture f;
        supervisors(f);
        frmDeletePassword window;
        // Zero stands for leaving the window at its own height, the one with the note.
        if (heightTwips) window.setHeightTwips(heightTwips);
        // Both are filled while the window is open and checked after exec: a failed check inside
        // the queued steps would leave only the lambda, not the test.
        QWidget* focused = nullptr;
        QStringList cut;
        Prompt::queueDialog([&](QDialog*) {
            window.activateWindow();
            // The application has a focus widget only while one of its windows is active, so the
            // steps wait for that before asking for it.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            focused = QApplication::focusWidget();
            QTest::keyClicks(focused, "S01");
            QTest::keyClick(focused, Qt::Key_Return);
            // The focus widget is asked for again, because Return in the ID box is expected to
            // have moved the focus to the password box.
            QTest::keyClicks(QApplication::focusWidget(), "Secret1");
            // Measured before the click on Enter, which closes the window.
            cut = test::cutShortIn(window);
            QTest::mouseClick(window.cmdEnter, Qt::LeftButton);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
        QCOMPARE(focused, static_cast<QWidget*>(window.txtUserID));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
        QCOMPARE(window.approver(), std::optional<QString>("S01"));
    }

    // S02's password is correct, but its second right code is X: the refusal comes from the
    // rights, and the message is the same "Password not valid!".
    void wrongPasswordKeepsTheWindowOpen() {
        test::Fixture f;
        supervisors(f);
        frmDeletePassword window;
        Prompt::queueDialog([&](QDialog*) {
            QVERIFY(window.shpNote->isVisible());
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            window.txtUserID->setFocus();
            QTest::keyClicks(window.txtUserID, "S02");
            QTest::keyClick(window.txtUserID, Qt::Key_Return);
            QVERIFY(window.txtPassword->hasFocus());
            QTest::keyClicks(window.txtPassword, "Secret2");
            QTest::keyClick(window.txtPassword, Qt::Key_Return);
            QVERIFY(window.isVisible());
            QCOMPARE(Prompt::shown().last().text, QString("Password not valid!"));
            QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::Information);
            QCOMPARE(Prompt::shown().last().title, QString("Tablora"));
            // The focus stays in the password box and both texts are kept, so the user can correct
            // them without typing everything again.
            QVERIFY(window.txtPassword->hasFocus());
            QCOMPARE(window.txtUserID->text(), QString("S02"));
            QCOMPARE(window.txtPassword->text(), QString("Secret2"));
            // Ends the modal run, which the refusal left open; exec returns Rejected.
            QTest::keyClick(window.txtPassword, Qt::Key_Escape);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Rejected));
        QVERIFY(!window.approver());
    }

    // Uses one window twice, approving first and escaping second. If the approver were not reset,
    // the cancelled request would still carry the approval of S01.
    void escapeClearsThePreviousApproval() {
        test::Fixture f;
        supervisors(f);
        frmDeletePassword window;
        Prompt::queueDialog([&](QDialog*) {
            window.txtUserID->setText("S01");
            window.txtPassword->setText("Secret1");
            QTest::mouseClick(window.cmdEnter, Qt::LeftButton);
        });
        Prompt::exec(&window);
        // Shows that the first run did approve, without which the empty approver at the end would
        // prove nothing.
        QVERIFY(window.approver());
        Prompt::queueDialog([&](QDialog*) { QTest::keyClick(window.txtUserID, Qt::Key_Escape); });
        Prompt::exec(&window);
        QVERIFY(!window.approver());
    }
};

TABLORA_TEST(AccessCode)
#include "tst_AccessCode.moc"
