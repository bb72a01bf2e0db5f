#include "app/UserSettingFixture.h"

#include "app/frmLogOff.h"
#include "app/frmUserSetting.h"
#include "app/mdlMain.h"
#include "platform/FlexGrid.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "suite/SessionLogin.h"
#include "support/AtTheLock.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

class UserSettingEditor : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void listsAndSearchesTheEmployees() {
        test::UserSettingFixture f;
        f.employees();
        frmUserSetting w;
        QCOMPARE(w.windowTitle(), QString("User Setting"));
        QCOMPARE(w.grdList->Rows(), 4);
        QCOMPARE(w.grdList->TextMatrix(1, 1), QString("1003"));
        QCOMPARE(w.grdList->TextMatrix(1, 2), QString("D'ANGELO, MARIA"));
        QCOMPARE(w.grdList->TextMatrix(0, 1), QString("Employee Code "));
        w.show();
        QTest::keyClicks(w.txtSearch, "pas");
        QCOMPARE(w.grdList->Rows(), 2);
        QCOMPARE(w.grdList->TextMatrix(1, 1), QString("1002"));
        QTest::keyClicks(w.txtSearch, "z");
        QCOMPARE(w.grdList->Rows(), 2);
        QCOMPARE(w.grdList->TextMatrix(1, 1), QString());
        QVERIFY(w.grdList->TextMatrix(0, 2).startsWith("Name"));
    }

    void sitesShowTheirOwnRights_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("income");
        QTest::addColumn<bool>("corrected");
        QTest::newRow("plain") << "" << false << false;
        QTest::newRow("TEZOL") << "TEZOL" << true << false;
        QTest::newRow("GUFA") << "GUFA" << false << true;
    }
    void sitesShowTheirOwnRights() {
        QFETCH(QString, site);
        test::UserSettingFixture f;
        gClientCode = site;
        frmUserSetting w;
        w.show();
        QTEST(w.chkIncomeReport->isVisible(), "income");
        QTEST(w.chkCanViewCorrected->isVisible(), "corrected");
    }

    void rightsRoundTrip_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("saved");
        QTest::newRow("plain") << ""
                               << "111101101"
                               << "101111101/11";
        QTest::newRow("TEZOL") << "TEZOL"
                               << "111101101"
                               << "101111101/01";
        QTest::newRow("GUFA") << "GUFA"
                              << "111101101"
                              << "101111101/10";
    }
    void rightsRoundTrip() {
        QFETCH(QString, site);
        QFETCH(QString, loaded);
        test::UserSettingFixture f;
        f.employees();
        gClientCode = site;
        frmUserSetting w;
        w.show();
        test::clickEmployee(w, "1002");
        QString shown;
        for (QCheckBox* b : {w.chkManualPosting, w.chkProcessRequest, w.chkUnitDose, w.chkReturned, w.chkCorrection,
                             w.chkViewPostedMeds, w.chkDrugInquiry, w.chkVerification, w.chkViewReport})
            shown += b->isChecked() ? "1" : "0";
        QCOMPARE(shown, loaded);
        QTest::mouseClick(w.chkProcessRequest, Qt::LeftButton);
        QTest::mouseClick(w.chkCorrection, Qt::LeftButton);
        w.chkIncomeReport->setChecked(false);
        w.chkCanViewCorrected->setChecked(false);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text, QString("Data successfully saved!"));
        QCOMPARE(Prompt::shown().last().title, QString("MESSAGE"));
        QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::None);
        QTEST(f.storedRights("1002"), "saved");
    }

    void saveWritesTheEmployeeShownNotTheCurrentRow() {
        test::UserSettingFixture f;
        f.employees();
        frmUserSetting w;
        w.show();
        test::clickEmployee(w, "1002");
        w.grdList->setFocus();
        w.grdList->setRow(test::rowOf(*w.grdList, "1003"));
        QCOMPARE(w.grdList->TextMatrix(w.grdList->Row(), 1), QString("1003"));
        w.chkVerification->setChecked(true);
        w.cmdSave_Click();
        QCOMPARE(f.storedRights("1002"), QString("111101111/11"));
        QCOMPARE(f.count("tbPharmaUserSettings", "EmployeeID = '1003'"), 0);
    }

    void nothingShownSavesNothing() {
        test::UserSettingFixture f;
        f.employees();
        frmUserSetting w;
        w.grdList->setRow(1);
        w.chkManualPosting->setChecked(true);
        w.cmdSave_Click();
        QVERIFY(Prompt::shown().isEmpty());
        QCOMPARE(f.count("tbPharmaUserSettings"), 1);
    }

    void employeeWithoutARowShowsNoRights() {
        test::UserSettingFixture f;
        f.employees();
        gClientCode = "GUFA";
        frmUserSetting w;
        w.show();
        test::clickEmployee(w, "1002");
        QVERIFY(w.chkCanViewCorrected->isChecked());
        test::clickEmployee(w, "1003");
        QVERIFY(!w.chkManualPosting->isChecked());
        QVERIFY(!w.chkViewReport->isChecked());
        QVERIFY(!w.chkCanViewCorrected->isChecked());
        w.chkDrugInquiry->setChecked(true);
        w.cmdSave_Click();
        QCOMPARE(f.storedRights("1003"), QString("000000100/00"));
    }

    void selectAllLeavesTheIncomeReport() {
        test::UserSettingFixture f;
        gClientCode = "TEZOL";
        frmUserSetting w;
        w.show();
        QTest::mouseClick(w.chkSelectAll, Qt::LeftButton);
        QVERIFY(w.chkManualPosting->isChecked() && w.chkViewReport->isChecked() && w.chkCanViewCorrected->isChecked());
        QVERIFY(!w.chkIncomeReport->isChecked());
        QTest::mouseClick(w.chkSelectAll, Qt::LeftButton);
        QVERIFY(!w.chkManualPosting->isChecked() && !w.chkCanViewCorrected->isChecked());
    }

    void failedSaveLeavesNothingHalfWritten() {
        test::UserSettingFixture f;
        f.employees();
        gClientCode = "TEZOL";
        f.exec(
            "CREATE TRIGGER trLockIncome BEFORE UPDATE OF canViewIncomeReport ON tbPharmaUserSettings "
            "BEGIN SELECT RAISE(ABORT, 'income report right is locked'); END");
        frmUserSetting w;
        w.show();
        test::clickEmployee(w, "1002");
        w.chkManualPosting->setChecked(false);
        w.chkIncomeReport->setChecked(false);
        w.cmdSave_Click();
        QCOMPARE(Prompt::shown().last().title, QString("Tablora"));
        QVERIFY(Prompt::shown().last().text.startsWith(
            "The save failed: income report right is locked\r\nNothing was saved."));
        QVERIFY(!w.chkManualPosting->isChecked());
        QVERIFY(Prompt::shownTexts().filter("Data successfully saved!").isEmpty());
        QCOMPARE(f.storedRights("1002"), QString("111101101/11"));
    }

    // Two supervisors edit 1002 at two workstations: the second, loaded before the first saved,
    // gives back nothing the first took away.
    void rightsChangedElsewhereSinceTheLoadAreRefusedAndShown_data() {
        QTest::addColumn<bool>("rowBefore");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a right cleared elsewhere") << true << "011101101/11";
        QTest::newRow("a row made elsewhere") << false << "100000000/00";
    }
    void rightsChangedElsewhereSinceTheLoadAreRefusedAndShown() {
        QFETCH(bool, rowBefore);
        QFETCH(QString, stored);
        test::UserSettingFixture f;
        f.employees();
        if (!rowBefore) f.exec("DELETE FROM tbPharmaUserSettings");
        // Two windows on one screen: each is clicked through its own buttons.
        frmUserSetting first, second;
        for (frmUserSetting* w : {&first, &second}) {
            w->show();
            w->grdList->setRow(test::rowOf(*w->grdList, "1002"));
            w->grdList_Click();
        }
        first.chkManualPosting->click();
        first.cmdSave->click();
        QCOMPARE(Prompt::shown().last().text, QString("Data successfully saved!"));
        second.chkVerification->click();
        second.cmdSave->click();
        QCOMPARE(Prompt::shown().last().text,
                 QString("The rights of this employee were changed at another workstation since they were shown. "
                         "Nothing was saved; the rights shown now are those stored."));
        QCOMPARE(Prompt::shown().last().title, QString("MESSAGE"));
        QCOMPARE(f.storedRights("1002"), stored);
        QCOMPARE(second.chkManualPosting->isChecked(), first.chkManualPosting->isChecked());
        QVERIFY(!second.chkVerification->isChecked());
        // Saved again on what it shows now, only the flag ticked is written.
        second.chkVerification->click();
        second.cmdSave->click();
        QCOMPARE(Prompt::shown().last().text, QString("Data successfully saved!"));
        QCOMPARE(f.storedRights("1002"), QString(stored).replace(7, 1, "1"));
    }

    // Another workstation takes the supervisor's mark, status or sign-in away as the save begins.
    void aSupervisorDemotedElsewhereSavesNoRights_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("mark cleared") << "UPDATE PASSWORD..tbPasswordMain SET Right_Code2 = NULL WHERE EmployeeId = "
                                         "'1001'";
        QTest::newRow("set inactive") << "UPDATE PASSWORD..tbPasswordMain SET Status = 'I' WHERE EmployeeId = '1001'";
        QTest::newRow("removed") << "DELETE FROM PASSWORD..tbPasswordMain WHERE EmployeeId = '1001'";
    }
    void aSupervisorDemotedElsewhereSavesNoRights() {
        QFETCH(QString, meanwhile);
        test::UserSettingFixture f;
        f.employees();
        frmUserSetting w;
        w.show();
        test::clickEmployee(w, "1002");
        QTest::mouseClick(w.chkSelectAll, Qt::LeftButton);
        const test::AtTheLock other(f, [&] { f.exec(meanwhile); });
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text,
                 QString("Only a supervisor may change the user rights. Nothing was saved."));
        QVERIFY(Prompt::shownTexts().filter("Data successfully saved!").isEmpty());
        QCOMPARE(f.storedRights("1002"), QString("111101101/11"));
    }

    // The supervisor leaves the editor open; the idle lock comes up over it and a pharmacist unlocks.
    void aPharmacistWhoUnlockedOverTheEditorCannotSaveRights() {
        test::UserSettingFixture f;
        f.employees();
        f.exec(
            "UPDATE PASSWORD..tbPasswordMain SET Password = ?, Right_Code1 = 'U', Right_Code2 = 'U' "
            "WHERE EmployeeId = '1002'",
            {PasswordCipher("E", kPasswordKey, "DISPENSE")});
        frmUserSetting w;
        w.show();
        test::clickEmployee(w, "1002");
        frmLogOff lock;
        lock.txtEmplNo->setText("1002");
        lock.txtPassword->setText("DISPENSE");
        QTest::mouseClick(lock.Image1[0], Qt::LeftButton);
        QCOMPARE(gUserCode, QString("1002"));
        QTest::mouseClick(w.chkSelectAll, Qt::LeftButton);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(Prompt::shown().last().text,
                 QString("Only a supervisor may change the user rights. Nothing was saved."));
        QVERIFY(Prompt::shownTexts().filter("Data successfully saved!").isEmpty());
        QCOMPARE(f.storedRights("1002"), QString("111101101/11"));
    }
};

TABLORA_TEST(UserSettingEditor)
#include "tst_UserSettingEditor.moc"
