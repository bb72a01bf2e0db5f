#include "cash/CashFixture.h"
#include "posting/ManualFixture.h"
#include "posting/PostedListFixture.h"
#include "saves/SavingWindows.h"

#include "app/frmShift.h"
#include "app/mdlMain.h"
#include "cash/invoices/frmSISequence.h"
#include "platform/Prompt.h"
#include "posting/manual/ManualEntry.h"
#include "posting/manual/frmEntry.h"
#include "posting/posted/frmListPosted.h"
#include "shared/entry/GridCellEditor.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace tablora;

namespace {

// A box held to the width of where its text lands, in its window as a person meets it.
struct HeldBox {
    std::shared_ptr<test::Fixture> fixture;
    std::shared_ptr<QWidget> window;
    QLineEdit* box = nullptr;
};
using Opener = std::function<HeldBox()>;

// The assessment window with a senior citizen's line, so its senior boxes take text; a pharmacy switch shows
// the SC/PWD ID or the S2 number.
Opener cashEntry(const char* box, const char* switchKey = nullptr) {
    return [box, switchKey] {
        auto f = std::make_shared<test::CashFixture>();
        if (switchKey) f->exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)", {switchKey});
        gOptDiscountType = true;
        gSeniorRate = 20;
        auto w = test::openCashEntry(*f, false);
        test::enterLine(*w, 1, "100001", "2");
        w->optSeniorCitizen->setChecked(true);
        return HeldBox{f, w, w->findChild<QLineEdit*>(box)};
    };
}

// The list of a senior citizen's posted medicines, whose card shows.
Opener postedList(const char* box) {
    return [box] {
        auto f = std::make_shared<test::Fixture>();
        test::seedPostedListPatient(*f);
        f->exec("UPDATE PATIENT_DATA..tbPatient SET PharmaSeniorDiscounted = 1");
        auto w = std::make_shared<frmListPosted>();
        test::showAndWait(*w);
        QTest::keyClicks(w->txtFind, test::kPostedListPatient);
        QTest::keyClick(w->txtFind, Qt::Key_Return);
        return HeldBox{f, w, w->findChild<QLineEdit*>(box)};
    };
}

// The shift window of the site that asks for the checker.
HeldBox shift() {
    auto f = std::make_shared<test::Fixture>();
    gClientCode = "QVX";
    f->exec("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1001', 42)");
    auto w = std::make_shared<frmShift>(nullptr, true);
    test::showAndWait(*w);
    return {f, w, w->txtCheckerID};
}

// The number of the next sale, asked before selling in stand-alone cash mode.
HeldBox saleNumber() {
    auto f = std::make_shared<test::CashFixture>();
    f->exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('24', 1)");
    auto w = std::make_shared<frmSISequence>();
    w->Form_Load();
    test::showAndWait(*w);
    return {f, w, w->txtORNumber};
}

// The manual posting's line grid, its entry box open on the column.
Opener manualGrid(int column) {
    return [column] {
        auto f = std::make_shared<test::ManualFixture>();
        auto w = test::openManualWindow<frmEntry>([](frmEntry& e) { return e.txtFind; },
                                                  test::ManualFixture::kAdmission);
        w->grdItemList->setCurrentCell(0, column);
        w->editor->openOn(1, column);
        return HeldBox{f, w, w->txtEntry};
    };
}

QStringList shownSince(qsizetype before) { return Prompt::shownTexts().mid(before); }

}  // namespace

Q_DECLARE_METATYPE(Opener)

// Every box held to the width of where its text lands, as a person types and pastes into it: what goes
// beyond the width is refused whole and told, never cut; what the program fills in is shown whole.
class HeldBoxes : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::reset(); }

    void aBoxTakesNoMoreThanItsWidthAndSaysSo_data() { heldBoxes(); }
    void aBoxTakesNoMoreThanItsWidthAndSaysSo() {
        QFETCH(Opener, open);
        QFETCH(int, width);
        QFETCH(QString, caption);
        const HeldBox held = open();
        QLineEdit* box = held.box;
        QVERIFY(box && box->isVisible() && box->isEnabled() && !box->isReadOnly());
        const QString told = caption +
                             QStringLiteral(" can take at most %1 characters; what was typed or pasted was not taken.")
                                 .arg(width);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "12");
        const qsizetype before = Prompt::shown().size();

        QApplication::clipboard()->setText(QString(width - 1, u'7'));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), QString("12"));
        QCOMPARE(shownSince(before), QStringList{told});

        box->selectAll();
        QTest::keyClicks(box, QString(width + 3, u'7'));
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), QString(width, u'7'));
        QCOMPARE(shownSince(before), QStringList(2, told));

        // What the program fills in is never cut by showing it.
        const QString stored(width + 10, u'8');
        box->setText(stored);
        QCOMPARE(box->text(), stored);
    }

    // A spreadsheet cell pasted into any held box: its trailing line break goes, and the width counts what is
    // kept; a line break or tab within what was pasted refuses the paste, naming the box.
    void aBoxKeepsWhatIsPastedAsOneLine_data() { heldBoxes(); }
    void aBoxKeepsWhatIsPastedAsOneLine() {
        QFETCH(Opener, open);
        QFETCH(int, width);
        QFETCH(QString, caption);
        const HeldBox held = open();
        QLineEdit* box = held.box;
        box->setFocus();
        box->selectAll();
        const qsizetype before = Prompt::shown().size();
        const QString whole(width, u'7');
        QApplication::clipboard()->setText(whole + "\r\n");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), whole);
        QVERIFY(box->isModified());
        QCOMPARE(shownSince(before), QStringList());

        box->selectAll();
        QApplication::clipboard()->setText("\t12\r\n");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), QString("12"));

        QApplication::clipboard()->setText("3\t4");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(box->text(), QString("12"));
        QCOMPARE(shownSince(before),
                 QStringList{caption + " takes one line; what was pasted holds a line break or tab within it and was "
                                       "not taken."});
    }

private:
    void heldBoxes() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("caption");
        QTest::newRow("assessment: name") << cashEntry("txtPatName") << 80 << "The patient or business name";
        QTest::newRow("assessment: doctor's code") << cashEntry("txtDoctorID") << 20 << "The doctor's code";
        QTest::newRow("assessment: checker's code") << cashEntry("txtCheckerID") << 80 << "The checker's code";
        QTest::newRow("assessment: SC/PWD ID") << cashEntry("txtSCPWDID", "200") << 30 << "The SC/PWD ID";
        QTest::newRow("assessment: S2 number") << cashEntry("txtS2Number", "201") << 30 << "The S2 number";
        QTest::newRow("posted list: S.C. ID") << postedList("txtSCID") << 30 << "The S.C. ID";
        QTest::newRow("posted list: booklet number") << postedList("txtBookletNumber") << 30 << "The booklet number";
        QTest::newRow("shift: checker's code") << Opener(shift) << 80 << "The checker's code";
        QTest::newRow("sale number") << Opener(saleNumber) << 9 << "The OR number";
        QTest::newRow("line grid: remarks") << manualGrid(mcol::Remarks) << 100 << "The remarks";
        QTest::newRow("line grid: code") << manualGrid(mcol::Code) << 20 << "The code";
    }
};

TABLORA_TEST(HeldBoxes)
#include "tst_HeldBoxes.moc"
