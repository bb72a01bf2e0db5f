#include "cash/CashFixture.h"
#include "saves/SavingWindows.h"

#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/Prompt.h"
#include "posting/posted/frmListPosted.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportService.h"
#include "support/PreviousRelease.h"
#include "support/ServerForm.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

const QString kSeniorCard = QStringLiteral("OSCA-2019-1388-BATANGAS-SAN-ISIDRO-00001");

QString storedCard(const char* column) {
    return db()
        .scalar(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbMaster WHERE HospNum = '001388'").arg(column))
        .toString();
}

}  // namespace

// The previous release's data folder worked in today's windows: what it stored longer than today's boxes, or
// with characters the server cannot keep, is shown and served as stored.
class PreviousReleaseWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { test::useSourceReports(); }
    void cleanup() { setPrintSink({}); }

    // GARCIA's senior card, stored by that release 40 characters long, in List Posted Medicines, whose boxes
    // take 30: the card shows whole, and only what the pharmacist types is written or refused. The keys are
    // typed at the box's end ("\b" takes a character off), or over the whole box.
    void theOldSeniorCardIsShownWholeAndWrittenOnlyAsTyped_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");  // the S.C. ID box after the keys
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QString>("id");  // what the record holds after Update
        QTest::addColumn<QString>("booklet");
        const QString updated = QStringLiteral("SC Updated. Click ok to continue.");
        const QString unchanged = QStringLiteral(
            "The S.C. ID and booklet number were not changed; nothing was updated.");
        QTest::newRow("nothing typed") << "txtSCID" << false << "" << kSeniorCard << QStringList{unchanged}
                                       << kSeniorCard << "BK-001388";
        QTest::newRow("the booklet typed over") << "txtBookletNumber" << true << "BK-2026-0042" << kSeniorCard
                                                << QStringList{updated} << kSeniorCard << "BK-2026-0042";
        QTest::newRow("a key added to the ID")
            << "txtSCID" << false << "7" << kSeniorCard
            << QStringList{"The S.C. ID can take at most 30 characters; what was typed or pasted was not taken.",
                           unchanged}
            << kSeniorCard << "BK-001388";
        QTest::newRow("a key taken off the ID")
            << "txtSCID" << false << "\b" << kSeniorCard.chopped(1)
            << QStringList{"The S.C. ID is longer than the server keeps: at most 30 characters. Please shorten it."}
            << kSeniorCard << "BK-001388";
        QTest::newRow("the ID typed over, as wide as its box")
            << "txtSCID" << true << "OSCA-2019-1388-BATANGAS-000001"
            << "OSCA-2019-1388-BATANGAS-000001" << QStringList{updated} << "OSCA-2019-1388-BATANGAS-000001"
            << "BK-001388";
    }
    void theOldSeniorCardIsShownWholeAndWrittenOnlyAsTyped() {
        QFETCH(QString, box);
        QFETCH(bool, over);
        QFETCH(QString, keys);
        test::PreviousReleaseStart f;
        QVERIFY(f.started());
        frmListPosted w;
        test::showAndWait(w);
        w.txtFind->setFocus();
        QTest::keyClicks(w.txtFind, "2026000105");
        QTest::keyClick(w.txtFind, Qt::Key_Return);
        QVERIFY(w.fraSC->isVisible());
        QCOMPARE(w.txtSCID->text(), kSeniorCard);
        QCOMPARE(w.txtBookletNumber->text(), QStringLiteral("BK-001388"));

        auto* typedInto = w.findChild<QLineEdit*>(box);
        typedInto->setFocus();
        if (over)
            typedInto->selectAll();
        else
            QTest::keyClick(typedInto, Qt::Key_End);
        const qsizetype before = Prompt::shown().size();
        QTest::keyClicks(typedInto, keys);
        QCoreApplication::processEvents();
        QTEST(w.txtSCID->text(), "shown");
        test::SentToServer sent;
        QTest::mouseClick(w.cmdUpdateSC, Qt::LeftButton);
        QTEST(Prompt::shownTexts().mid(before), "told");
        QTEST(storedCard("SeniorCitizenID"), "id");
        QTEST(storedCard("SCBookletNumber"), "booklet");
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
    }

    // D'ANGELO, whose registered name another module stored with "ĝ", outside the server's code page, is assessed
    // at the counter: the save goes through with the name as the server keeps it, and the cashier is told which
    // record to correct; the record itself is left as it is.
    void aRegisteredNameTheServerCannotKeepIsAssessed_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("audit");
        QTest::addColumn<int>("printed");
        QTest::newRow("Save") << "cmdSave"
                              << "Saved Assessment under Patient : " << 0;
        QTest::newRow("Save and Print") << "cmdPrintSave"
                                        << "Saved and Print Assessment under Patient : " << 1;
    }
    void aRegisteredNameTheServerCannotKeepIsAssessed() {
        QFETCH(QString, button);
        QFETCH(QString, audit);
        QFETCH(int, printed);
        test::PreviousReleaseStart f;
        QVERIFY(f.started());
        int slips = 0;
        setPrintSink([&](Report&) { ++slips; });
        frmCashEntry w;
        test::openWindow(w);
        test::selectInPatient(w, "2026000102");
        const QString registered = QString::fromUtf8(
            "D'AN\xC4\x9D"
            "ELO, MARIA LOPEZ");
        const QString kept = QStringLiteral("D'AN?ELO, MARIA LOPEZ");
        QCOMPARE(w.txtPatName->text(), registered);
        test::enterLine(w, 1, "100001", "2");
        const qsizetype before = test::messages().size();
        test::SentToServer sent;
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
        QCOMPARE(test::messages().mid(before),
                 QStringList{"The name in the patient record of hospital no. 000731 holds what the server cannot "
                             "keep; the assessment takes it as \"" +
                             kept + "\". Please have the record corrected."});
        QVERIFY(test::dialogShown("frmChargeslip"));
        QCOMPARE(slips, printed);
        Database::EmbeddedOnly testSql(db());
        Recordset rs = db().open(
            "SELECT RefNum, Name, ItemID, Quantity FROM BILLING..tbCashAssessment WHERE IDNum = '2026000102'");
        QVERIFY(!rs.eof());
        QCOMPARE(rs.value("RefNum").toString(), QStringLiteral("PH000003"));
        QCOMPARE(rs.value("Name").toString(), kept);
        QCOMPARE(rs.value("ItemID").toString(), QStringLiteral("100001"));
        QCOMPARE(rs.value("Quantity").toDouble(), 2.0);
        rs.MoveNext();
        QVERIFY(rs.eof());
        QCOMPARE(db().scalar("SELECT count(*) FROM tbInvUserLog WHERE LogText = ?",
                             {audit + kept + " | Assessment# : PH000003"})
                     .toInt(),
                 1);
        QCOMPARE(db().scalar("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = '000731'").toString(),
                 QString::fromUtf8("D'AN\xC4\x9D"
                                   "ELO"));
        // The window is ready for the next customer.
        QVERIFY(w.lines->allBlank());
    }
};

TABLORA_TEST(PreviousReleaseWindows)
#include "tst_PreviousReleaseWindows.moc"
