#include "app/UserRights.h"
#include "app/frmLogOff.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/ShownWhole.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace tablora;

namespace {
void employees(test::Fixture& f) {
    const auto add = [&](const QString& id, const QString& password, const QString& dept, const QString& r1,
                         const QString& r2, const QString& last, const QString& first, const QString& position) {
        f.exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES (?, ?, ?, ?, ?)",
            {id, PasswordCipher("E", kPasswordKey, password), dept, r1, r2});
        f.exec(
            "INSERT OR IGNORE INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, Position) VALUES (?, "
            "?, ?, ?)",
            {id, last, first, position});
    };
    add("1001", "PHARMA", "15", "A", "S", "SANTIAGO", "ROBERTO", "CHIEF PHARMACIST");
    add("1002", "DISPENSE", "15", "U", "U", "PASCUAL", "ANGELICA", "PHARMACIST");
    add("3001", "NURSE", "20", "U", "U", "GONZALES", "TERESA", "STAFF NURSE");
    f.exec(
        "INSERT INTO tbPharmaUserSettings (EmployeeID, canProcessRequest, canUnitDose) VALUES ('1001', 1, 1), ('1002', "
        "1, 0)");
}

const Prompt::Shown& lastShown() { return Prompt::shown().last(); }

void activate(QWidget* w) {
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}
}  // namespace

class LockScreen : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void refusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("no number") << "  "
                                   << "PHARMA"
                                   << "You have not entered your Employee # yet." << int(Prompt::Icon::Information);
        QTest::newRow("no password") << "1001"
                                     << " "
                                     << "You have not entered your password." << int(Prompt::Icon::Information);
        QTest::newRow("unknown employee") << "9999"
                                          << "PHARMA"
                                          << "Invalid identification entry!" << int(Prompt::Icon::Exclamation);
        QTest::newRow("other department") << "3001"
                                          << "NURSE"
                                          << "Invalid identification entry!" << int(Prompt::Icon::Exclamation);
        QTest::newRow("wrong password") << "1001"
                                        << "PHARMAX"
                                        << "Invalid identification entry!" << int(Prompt::Icon::Exclamation);
        QTest::newRow("quote in the number") << "1001' OR '1'='1"
                                             << "PHARMA"
                                             << "Invalid identification entry!" << int(Prompt::Icon::Exclamation);
    }
    void refusals() {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, icon);
        test::Fixture f;
        employees(f);
        frmLogOff window;
        window.txtEmplNo->setText(number);
        window.txtPassword->setText(password);
        QVERIFY(!window.AllowEntry());
        QCOMPARE(lastShown().text, message);
        QCOMPARE(lastShown().title, QString("MESSAGE"));
        QCOMPARE(int(lastShown().icon), icon);
        QCOMPARE(gUserCode, QString("1001"));
        QCOMPARE(window.txtEmplNo->text(), number);
        // A refused identification leaves no password in the box.
        if (message == QLatin1String("Invalid identification entry!")) QCOMPARE(window.txtPassword->text(), QString());
        QCOMPARE(f.count("tbInvUserLog"), 0);
    }

    void anotherPharmacistTakesOver() {
        test::Fixture f("1001", "SANTIAGO, ROBERTO");
        employees(f);
        gUserPosition = "CHIEF PHARMACIST";
        frmLogOff window;
        QSignalSpy changed(&window, &frmLogOff::userChanged);
        window.txtEmplNo->setText("  1002 ");
        window.txtPassword->setText("dispense");
        QVERIFY(window.AllowEntry());
        QCOMPARE(gUserCode, QString("1002"));
        QCOMPARE(gUserName, QString("PASCUAL, ANGELICA"));
        QCOMPARE(gUserPosition, QString("PHARMACIST"));
        QCOMPARE(window.rights(), QString("UU"));
        QCOMPARE(changed.count(), 1);
        // The unlock is a sign-in: it writes the user's audit line.
        QCOMPARE(f.count("tbInvUserLog", "UserID = '1002' AND LogText = 'Login User : PASCUAL, ANGELICA'"), 1);
        // The sign-in component answers for the employee who unlocked.
        QCOMPARE(gCurrentUser->EmployeeCode, QString("1002"));
        QCOMPARE(gCurrentUser->EmployeeName, QString("PASCUAL, ANGELICA"));
        QCOMPARE(gCurrentUser->Position, QString("PHARMACIST"));
        QVERIFY(!signedInSupervisor());
        // The same user unlocking again refreshes the values.
        window.txtEmplNo->setText("1001");
        window.txtPassword->setText("pharma");
        QVERIFY(window.AllowEntry());
        QCOMPARE(gUserName, QString("SANTIAGO, ROBERTO"));
        QCOMPARE(window.rights(), QString("AS"));
        QCOMPARE(gCurrentUser->EmployeeCode, QString("1001"));
        QVERIFY(signedInSupervisor());
    }

    void unlockingAsAUserTypesThroughTheWindow() {
        test::Fixture f;
        employees(f);
        frmLogOff window;
        window.setUnlocked(false);
        Prompt::queueDialog([&](QDialog*) {
            activate(&window);
            window.txtEmplNo->setFocus();
            QTest::keyClicks(window.txtEmplNo, "1002");
            QTest::keyClick(window.txtEmplNo, Qt::Key_Return);
            QVERIFY(window.txtPassword->hasFocus());
            QTest::keyClicks(window.txtPassword, "dispense");
            QCOMPARE(window.txtPassword->text(), QString("DISPENSE"));
            QTest::keyClick(window.txtPassword, Qt::Key_Return);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
        QVERIFY(window.isUnlocked());
        QCOMPARE(gUserCode, QString("1002"));
        QVERIFY(!gExitRequested);
    }

    // The lock screen has no access keys: Alt with a letter types nothing into its boxes, which show what is
    // typed whole, as their captions are.
    void altKeysTypeNothing() {
        test::Fixture f;
        employees(f);
        frmLogOff window;
        QStringList cut;
        Prompt::queueDialog([&](QDialog*) {
            activate(&window);
            QVERIFY(window.txtEmplNo->hasFocus());
            QTest::keyClick(window.txtEmplNo, Qt::Key_R, Qt::AltModifier);
            QTest::keyClicks(window.txtEmplNo, "1002");
            QCOMPARE(window.txtEmplNo->text(), QString("1002"));
            QTest::keyClick(window.txtEmplNo, Qt::Key_Return);
            QTest::keyClick(window.txtPassword, Qt::Key_O, Qt::AltModifier);
            QTest::keyClicks(window.txtPassword, "dispense");
            QCOMPARE(window.txtPassword->text(), QString("DISPENSE"));
            cut = test::cutShortIn(window);
            QTest::keyClick(window.txtPassword, Qt::Key_Return);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    void everyLockStartsEmptyAndCentred() {
        test::Fixture f;
        employees(f);
        QWidget main;
        main.setGeometry(0, 0, 300, 200);
        main.show();
        frmLogOff window(&main);
        for (int lock = 1; lock <= 2; ++lock) {
            Prompt::queueDialog([&](QDialog*) {
                activate(&window);
                QCOMPARE(window.txtEmplNo->text(), QString());
                QCOMPARE(window.txtPassword->text(), QString());
                QVERIFY(window.txtEmplNo->hasFocus());
                QCOMPARE(window.frameGeometry().center(), main.screen()->availableGeometry().center());
                QTest::keyClicks(window.txtEmplNo, "1002");
                QTest::keyClick(window.txtEmplNo, Qt::Key_Return);
                QTest::keyClicks(window.txtPassword, "dispense");
                QTest::keyClick(window.txtPassword, Qt::Key_Return);
            });
            QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
            window.move(0, 0);
        }
    }

    void okPictureSignsIn() {
        test::Fixture f;
        employees(f);
        frmLogOff window;
        Prompt::queueDialog([&](QDialog*) {
            window.txtEmplNo->setText("1002");
            window.txtPassword->setText("WRONG");
            QTest::mouseClick(window.Image1[0], Qt::LeftButton);
            QVERIFY(window.isVisible());
            QCOMPARE(lastShown().text, QString("Invalid identification entry!"));
            window.txtPassword->setText("DISPENSE");
            QTest::mouseClick(window.Image1[0], Qt::LeftButton);
        });
        QCOMPARE(Prompt::exec(&window), int(QDialog::Accepted));
        QVERIFY(window.isUnlocked());
    }

    void escapeAsksBeforeExiting() {
        test::Fixture f;
        employees(f);
        frmLogOff window;
        window.setUnlocked(true);
        Prompt::queueDialog([&](QDialog*) {
            activate(&window);
            window.txtEmplNo->setFocus();
            Prompt::queueAnswer(Prompt::Answer::No);
            QTest::keyClick(window.txtEmplNo, Qt::Key_Escape);
            QVERIFY(window.isVisible());
            QVERIFY(window.isUnlocked());
            QCOMPARE(lastShown().text, QString("Are you sure to exit this program?"));
            QCOMPARE(lastShown().buttons, Prompt::Buttons::YesNo);
            QCOMPARE(lastShown().icon, Prompt::Icon::Question);
            Prompt::queueAnswer(Prompt::Answer::Yes);
            QTest::keyClick(window.txtEmplNo, Qt::Key_Escape);
        });
        Prompt::exec(&window);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.isUnlocked());
        QVERIFY(gExitRequested);
        QVERIFY(programEndRequested());
    }

    void animationOffersTheExit() {
        test::Fixture f;
        frmLogOff window;
        window.setUnlocked(true);
        Prompt::queueDialog([&](QDialog*) {
            Prompt::queueAnswer(Prompt::Answer::No);
            QTest::mouseClick(window.Animation1, Qt::LeftButton);
        });
        Prompt::exec(&window);
        QCOMPARE(lastShown().text, QString("Are you sure to exit this program?"));
        QVERIFY(window.isUnlocked());
        QVERIFY(!gExitRequested);
        QVERIFY(!programEndRequested());
    }

    // An inactive log-in opens neither the program nor the locked screen; the active one does.
    void anInactiveLogInSignsInNowhere_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("inactive") << "I" << false;
        QTest::newRow("active") << "A" << true;
        QTest::newRow("no status") << QString() << true;
    }
    void anInactiveLogInSignsInNowhere() {
        QFETCH(QString, status);
        QFETCH(bool, signsIn);
        test::Fixture f;
        employees(f);
        f.exec("UPDATE PASSWORD..tbPasswordMain SET Status = ? WHERE EmployeeId = '1002'",
               {status.isEmpty() ? QVariant() : QVariant(status)});
        gCurrentUser->PasswordDeptCode = "15";
        QString error;
        QCOMPARE(gCurrentUser->signIn("1002", "DISPENSE", &error), signsIn);
        QCOMPARE(error, signsIn ? QString() : QString("Invalid employee code or password. Please try again."));
        frmLogOff window;
        window.txtEmplNo->setText("1002");
        window.txtPassword->setText("DISPENSE");
        QCOMPARE(window.AllowEntry(), signsIn);
        QCOMPARE(gUserCode, QString(signsIn ? "1002" : "1001"));
    }

    void databaseErrorIsRaisedFromAllowEntry() {
        test::Fixture f;
        f.exec("DROP TABLE PASSWORD.tbPasswordMain");
        frmLogOff window;
        window.txtEmplNo->setText("1001");
        window.txtPassword->setText("PHARMA");
        try {
            window.AllowEntry();
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QString("frmLogOff.AllowEntry"));
        }
    }
};

TABLORA_TEST(LockScreen)
#include "tst_LockScreen.moc"
