#include "app/frmOptions.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "suite/OptionsService.h"
#include "suite/SessionLogin.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

class Options : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::Fixture>();
        fixture->exec("INSERT INTO tbPharmaOptions (CommunicationTimer, SeniorCitizenDiscount) VALUES (5, 20)");
        gOptions = new OptionsService;
        QVERIFY(gOptions->InitConnection(fixture->db().connectionString()));
    }
    void cleanup() { fixture.reset(); }

    void showsTheStoredOptions() {
        frmOptions dialog;
        QCOMPARE(dialog.txtSCDiscount->text(), QString("20"));
        QCOMPARE(dialog.txtRefreshRate->text(), QString("5"));
        QCOMPARE(dialog.windowTitle(), QString("Options"));
    }

    void okStoresWhatTheBoxesReadAsNumbers_data() {
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("storedRefresh");
        QTest::addColumn<int>("storedDiscount");
        QTest::newRow("half to even down") << "12.5"
                                           << "7 days" << 12 << 7;
        QTest::newRow("half to even up") << "13.5"
                                         << "25" << 14 << 25;
        QTest::newRow("letters") << "abc"
                                 << "x5" << 0 << 0;
    }
    void okStoresWhatTheBoxesReadAsNumbers() {
        QFETCH(QString, refresh);
        QFETCH(QString, discount);
        QFETCH(int, storedRefresh);
        QFETCH(int, storedDiscount);
        frmOptions dialog;
        dialog.show();
        dialog.txtRefreshRate->clear();
        QTest::keyClicks(dialog.txtRefreshRate, refresh);
        dialog.txtSCDiscount->clear();
        QTest::keyClicks(dialog.txtSCDiscount, discount);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(int(gCommRefreshMinutes), storedRefresh);
        QCOMPARE(int(gSeniorDiscountPercent), storedDiscount);
        QCOMPARE(fixture->scalar("SELECT CommunicationTimer FROM tbPharmaOptions").toInt(), storedRefresh);
        QCOMPARE(fixture->scalar("SELECT SeniorCitizenDiscount FROM tbPharmaOptions").toInt(), storedDiscount);
    }

    // A new hospital server's options table is empty: the first OK makes its row, with a right the DBA's
    // script grants the program's login.
    void theFirstOptionsSavedMakeTheirRow() {
        fixture->exec("DELETE FROM tbPharmaOptions");
        frmOptions dialog;
        dialog.show();
        dialog.txtRefreshRate->clear();
        QTest::keyClicks(dialog.txtRefreshRate, "7");
        dialog.txtSCDiscount->clear();
        QTest::keyClicks(dialog.txtSCDiscount, "20");
        test::SentToServer sent;
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(fixture->scalar("SELECT CommunicationTimer || '/' || SeniorCitizenDiscount FROM tbPharmaOptions")
                     .toString(),
                 QString("7/20"));
        QCOMPARE(fixture->count("tbPharmaOptions"), 1);
        const QStringList notGranted = test::notGrantedForWhatWasSent(sent);
        QVERIFY2(notGranted.isEmpty(), qPrintable(notGranted.join(u' ')));
    }

    void escapeStoresNothing() {
        gCommRefreshMinutes = 5;
        gSeniorDiscountPercent = 20;
        frmOptions dialog;
        dialog.show();
        QTest::keyClicks(dialog.txtRefreshRate, "9");
        QTest::keyClick(dialog.txtRefreshRate, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(gCommRefreshMinutes, qint16(5));
        QCOMPARE(fixture->scalar("SELECT CommunicationTimer FROM tbPharmaOptions").toInt(), 5);
    }

    void optionsRefuseNumbersOutOfRange_data() {
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("refused");
        QTest::newRow("senior discount") << "9"
                                         << "100000"
                                         << "100000";
        QTest::newRow("refresh minutes") << "70000"
                                         << "25"
                                         << "70000";
    }
    void optionsRefuseNumbersOutOfRange() {
        QFETCH(QString, refresh);
        QFETCH(QString, discount);
        QFETCH(QString, refused);
        test::Fixture& f = *fixture;
        gCommRefreshMinutes = 5;
        gSeniorDiscountPercent = 20;
        frmOptions dialog;
        dialog.show();
        dialog.txtRefreshRate->setText(refresh);
        dialog.txtSCDiscount->setText(discount);
        Prompt::reset();
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{QStringLiteral("The number %1 is out of range: enter at most 32767.").arg(refused)});
        QVERIFY(dialog.isVisible());
        QCOMPARE(gCommRefreshMinutes, qint16(5));
        QCOMPARE(gSeniorDiscountPercent, qint16(20));
        QCOMPARE(f.scalar("SELECT CommunicationTimer || '/' || SeniorCitizenDiscount FROM tbPharmaOptions").toString(),
                 QString("5/20"));
    }

    // A discount outside 0 to 100 % would charge a senior more than the price, or pay them back.
    void aSeniorDiscountOutsideAPercentageIsRefused_data() {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("refused");
        QTest::newRow("150") << "150" << true;
        QTest::newRow("-10") << "-10" << true;
        QTest::newRow("100.6 rounds to 101") << "100.6" << true;
        QTest::newRow("100") << "100" << false;
        QTest::newRow("0") << "0" << false;
    }
    void aSeniorDiscountOutsideAPercentageIsRefused() {
        QFETCH(QString, discount);
        QFETCH(bool, refused);
        test::Fixture& f = *fixture;
        gSeniorDiscountPercent = 20;
        frmOptions dialog;
        dialog.show();
        dialog.txtSCDiscount->clear();
        QTest::keyClicks(dialog.txtSCDiscount, discount);
        Prompt::reset();
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        const qint16 stored = refused ? 20 : qint16(discount.toInt());
        QCOMPARE(gSeniorDiscountPercent, stored);
        QCOMPARE(f.scalar("SELECT SeniorCitizenDiscount FROM tbPharmaOptions").toInt(), int(stored));
        QCOMPARE(dialog.isVisible(), refused);
        if (!refused) {
            QVERIFY(Prompt::shownTexts().isEmpty());
            return;
        }
        QCOMPARE(Prompt::shownTexts(),
                 QStringList{"The senior citizen discount " + discount + " is not a percentage: enter 0 to 100."});
        QCOMPARE(dialog.focusWidget(), dialog.txtSCDiscount);
    }

    void aFailedOptionsWriteKeepsTheDialog() {
        test::Fixture& f = *fixture;
        f.exec(
            "CREATE TRIGGER failOptions BEFORE UPDATE ON tbPharmaOptions "
            "BEGIN SELECT RAISE(ABORT, 'the options are locked'); END");
        gCommRefreshMinutes = 5;
        frmOptions dialog;
        dialog.show();
        dialog.txtRefreshRate->setText("9");
        Prompt::reset();
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QVERIFY(!programEndRequested());
        QCOMPARE(
            Prompt::shownTexts(),
            QStringList{"The save failed: the options are locked\r\nNothing was saved. Your entries are kept on this "
                        "window; call IT support."});
        QVERIFY(dialog.isVisible());
        QCOMPARE(gCommRefreshMinutes, qint16(5));
        QCOMPARE(dialog.txtRefreshRate->text(), QString("9"));
    }

private:
    std::unique_ptr<test::Fixture> fixture;
};

TABLORA_TEST(Options)
#include "tst_Options.moc"
