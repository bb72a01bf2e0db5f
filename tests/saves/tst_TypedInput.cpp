#include "cash/CashFixture.h"
#include "posting/CompanyFixture.h"
#include "posting/ManualFixture.h"
#include "saves/SavingWindows.h"

#include "app/mdlMain.h"
#include "platform/Prompt.h"
#include "posting/company/frmEntryMarkup.h"
#include "posting/company/frmEntryOPMarkUp.h"
#include "posting/manual/frmEntry.h"
#include "posting/manual/frmEntryOP.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "shared/entry/EntryLines.h"
#include "support/TestRegistry.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace tablora;

namespace {

// What the pharmacist pastes: the clipboard's text, then Ctrl+V in the box.
void paste(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

// Keys typed wherever the focus is, as a person types them without looking at the screen; "\r" is Enter.
void typeAtTheFocus(const QString& keys) {
    for (const QChar key : keys) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (key == u'\r')
            QTest::keyClick(focus, Qt::Key_Return);
        else
            QTest::keyClicks(focus, QString(key));
    }
}

// The assessment window of a senior citizen's line, the site showing the SC/PWD ID and the S2 number.
struct SeniorAssessment {
    test::CashFixture f;
    frmCashEntry w;
    SeniorAssessment() {
        gOptDiscountType = true;
        gSeniorRate = 20;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('200', 1), ('201', 1)");
        setPrintSink([](Report&) {});
        test::openWindow(w);
        w.txtPatName->setText("SANTOS, ANA");
        test::enterLine(w, 1, "100001", "2");
        w.optSeniorCitizen->setChecked(true);
    }
    ~SeniorAssessment() { setPrintSink({}); }
    SeniorAssessment(const SeniorAssessment&) = delete;
    SeniorAssessment& operator=(const SeniorAssessment&) = delete;
};

QString pastedRefusal(const QString& caption) {
    return caption + QStringLiteral(
                         " takes one line; what was pasted holds a line break or tab within it and was not "
                         "taken.");
}

// A manual posting window of either kind, the box its patient is found by and the fixture's patient.
struct ManualWindow {
    std::shared_ptr<ManualEntry> window;
    QLineEdit* idBox = nullptr;
    QString patient;
};
using ManualOpener = std::function<ManualWindow()>;

template <class W>
std::shared_ptr<W> shown() {
    auto w = std::make_shared<W>();
    w->Form_Load();
    test::showAndWait(*w);
    return w;
}

ManualWindow inPatientPosting() {
    auto w = shown<frmEntry>();
    return {w, w->txtFind, test::ManualFixture::kAdmission};
}

ManualWindow outPatientPosting() {
    auto w = shown<frmEntryOP>();
    return {w, w->txtIDNum, test::ManualFixture::kVisit};
}

// A company window of either kind, its patient box and the mark-up.
std::shared_ptr<frmEntryMarkup> companyWindow(bool visit) {
    std::shared_ptr<frmEntryMarkup> w(visit ? new frmEntryOPMarkUp : new frmEntryMarkup);
    test::showAndWait(*w);
    return w;
}

QLineEdit* companyPatientBox(frmEntryMarkup& w, bool visit) { return visit ? w.txtHospNum : w.txtFind; }

}  // namespace

Q_DECLARE_METATYPE(ManualOpener)

// What a pharmacist or cashier types or pastes is kept as meant, or refused with a message naming the box: never
// another letter, length or number, and every key reaches the box on the screen.
class TypedInput : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Prompt::reset();
        test::useSourceReports();
    }

    // An ID copied from a spreadsheet cell comes with the cell's line break: the box keeps the ID, and the save
    // stores what the box shows.
    void aPastedIdIsStoredAsTheBoxShowsIt_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("stored");
        const QString printBuffer = "SELECT %1 FROM tbPharmaChargePrint WHERE RefNum = 'PH000005'";
        const QString assessment = "SELECT DoctorID FROM BILLING..tbCashAssessment WHERE RefNum = 'PH000005'";
        QTest::newRow("SC/PWD ID, a line break after") << "txtSCPWDID"
                                                       << "OSCA-12345\r\n"
                                                       << "OSCA-12345" << printBuffer.arg("SCPWDID");
        QTest::newRow("SC/PWD ID, a tab before") << "txtSCPWDID"
                                                 << "\tOSCA-12345"
                                                 << "OSCA-12345" << printBuffer.arg("SCPWDID");
        const QString whole = "OSCA-2019-1388-BATANGAS-000001";
        QTest::newRow("SC/PWD ID as wide as the column, a line break after") << "txtSCPWDID" << whole + "\r\n"
                                                                             << whole << printBuffer.arg("SCPWDID");
        QTest::newRow("S2 number, a line break after") << "txtS2Number"
                                                       << "S2-4431\n"
                                                       << "S2-4431" << printBuffer.arg("S2ID");
        QTest::newRow("doctor's code, a line break after") << "txtDoctorID"
                                                           << "D1\r\n"
                                                           << "D1" << assessment;
    }
    void aPastedIdIsStoredAsTheBoxShowsIt() {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, stored);
        SeniorAssessment a;
        auto* typed = a.w.findChild<QLineEdit*>(box);
        QVERIFY(typed->isVisible());
        paste(typed, pasted);
        QCOMPARE(typed->text(), kept);
        test::click(a.w.cmdPrintSave);
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(a.f.scalar(stored).toString(), kept);
    }

    // A line break or tab within what was pasted is no ID: the paste is refused, naming the box.
    void aPasteOfSeveralLinesIsRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("SC/PWD ID with a tab inside") << "txtSCPWDID"
                                                     << "The SC/PWD ID"
                                                     << "OSCA\t12345";
        QTest::newRow("S2 number of two lines") << "txtS2Number"
                                                << "The S2 number"
                                                << "S2-4431\r\nS2-4432\r\n";
        QTest::newRow("doctor's code of two cells") << "txtDoctorID"
                                                    << "The doctor's code"
                                                    << "D1\tD2";
    }
    void aPasteOfSeveralLinesIsRefused() {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QString, pasted);
        SeniorAssessment a;
        auto* typed = a.w.findChild<QLineEdit*>(box);
        typed->setText("KEPT");
        paste(typed, pasted);
        QCOMPARE(typed->text(), QString("KEPT"));
        QCOMPARE(test::messages(), QStringList{pastedRefusal(caption)});
    }

    // A name typed or pasted as letters and separate accents is stored as the letters the server keeps.
    void aWalkInsNameIsComposed_data() {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }
    void aWalkInsNameIsComposed() {
        QFETCH(bool, pasted);
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        const QString decomposed("DELA CRUZ, JOSE\u0301");
        if (pasted) {
            paste(w.txtPatName, decomposed);
        } else {
            w.txtPatName->setFocus();
            w.txtPatName->selectAll();
            test::typeKeys(w.txtPatName, decomposed);
        }
        test::enterLine(w, 1, "100001", "10");
        w.cmdSave->click();
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(f.scalar("SELECT Name FROM BILLING..tbCashAssessment WHERE RefNum = 'PH000005'").toString(),
                 QString::fromUtf8("DELA CRUZ, JOS\xC3\x89"));
    }

    // An accent no letter takes is named, with its code, where the cashier cannot see it alone.
    void anAccentAloneIsNamed() {
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        paste(w.txtPatName, "DELA CRUZ, JOSE \u0301");
        test::enterLine(w, 1, "100001", "10");
        w.cmdSave->click();
        QCOMPARE(test::messages(), QStringList{"The patient or business name holds a character that cannot be stored: "
                                               "U+0301 COMBINING ACUTE ACCENT. Please remove it."});
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
    }

    // A remark typed as letters and separate accents in a line's Remarks cell is posted composed.
    void aRemarkIsComposed_data() {
        QTest::addColumn<ManualOpener>("open");
        QTest::newRow("in-patient") << ManualOpener(inPatientPosting);
        QTest::newRow("out-patient") << ManualOpener(outPatientPosting);
    }
    void aRemarkIsComposed() {
        QFETCH(ManualOpener, open);
        test::ManualFixture f;
        const ManualWindow m = open();
        ManualEntry& w = *m.window;
        m.idBox->setFocus();
        typeAtTheFocus(m.patient + "\r10001\rTID\r4\r");
        QCOMPARE(w.lines->line(1).issuedQuantity(), 4.0);
        w.grdItemList->setCurrentCell(0, mcol::Remarks);
        if (!w.txtEntry->isVisible()) w.editor->openOn(1, mcol::Remarks);
        test::typeKeys(w.txtEntry, "cafe\u0301");
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        QCOMPARE(w.lines->line(1).remarks, QString::fromUtf8("CAF\xC3\x89"));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(f.scalar("SELECT Remark FROM tbInvStockCard").toString(), QString::fromUtf8("CAF\xC3\x89"));
    }

    void aCompanyRemarkIsComposed() {
        test::CompanyFixture f;
        auto w = companyWindow(false);
        w->txtFind->setText(test::CompanyFixture::kAdmission);
        QTest::mouseClick(w->cmdFind, Qt::LeftButton);
        w->txtMarkUp->setText("10");
        test::enterLine(*w, 1, "101", "3");
        w->flexMSEntry->setCurrentCell(0, cmcol::Remarks);
        if (!w->txtEntry->isVisible()) w->editor->openOn(1, cmcol::Remarks);
        test::typeKeys(w->txtEntry, "cafe\u0301");
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
        QCOMPARE(w->lines->line(1).remarks, QString::fromUtf8("CAF\xC3\x89"));
        QCOMPARE(Prompt::shownTexts(), QStringList());
    }

    // The mark-up is read as a quantity is: a decimal comma or any other form is refused with the box's message,
    // never read as ten times the rate.
    void aMarkUpIsReadAsTyped_data() {
        QTest::addColumn<QString>("markUp");
        QTest::addColumn<QString>("amount");  // of 3 paracetamol at a list cost of 80; empty: refused
        QTest::newRow("12.5") << "12.5"
                              << "270.00";
        QTest::newRow("7.5") << "7.5"
                             << "258.00";
        QTest::newRow("10") << "10"
                            << "264.00";
        QTest::newRow("12,5") << "12,5"
                              << "";
        QTest::newRow("7,5") << "7,5"
                             << "";
        QTest::newRow("1,000") << "1,000"
                               << "";
        QTest::newRow("1e2") << "1e2"
                             << "";
        QTest::newRow("-5") << "-5"
                            << "";
        QTest::newRow("12.5%") << "12.5%"
                               << "";
    }
    void aMarkUpIsReadAsTyped() {
        QFETCH(QString, markUp);
        QFETCH(QString, amount);
        for (const bool visit : {false, true}) {
            Prompt::reset();
            test::CompanyFixture f;
            auto w = companyWindow(visit);
            QLineEdit* patient = companyPatientBox(*w, visit);
            patient->setText(visit ? test::CompanyFixture::kVisit : test::CompanyFixture::kAdmission);
            QTest::keyClick(patient, Qt::Key_Return);
            w->txtMarkUp->setFocus();
            QTest::keyClicks(w->txtMarkUp, markUp);
            QCOMPARE(w->txtMarkUp->text(), markUp);
            test::enterLine(*w, 1, "101", "3");
            if (amount.isEmpty()) {
                QVERIFY(w->lines->line(1).itemCode.isEmpty());
                QVERIFY(!Prompt::shownTexts().isEmpty());
                QCOMPARE(Prompt::shownTexts().first(), QString("Please enter the mark-up percentage."));
                QVERIFY(w->txtMarkUp->hasFocus());
                continue;
            }
            QCOMPARE(w->lines->text(1, cmcol::Amount), amount);
            QCOMPARE(Prompt::shownTexts(), QStringList());
        }
    }

    // A refund with a decimal comma is no refund of fifteen: the box says so and keeps what was typed.
    void aRefundWithACommaIsRefused() {
        test::CashFixture f;
        const auto sale = test::openCashEntry(f, true);
        frmCashEntry& w = *sale;
        test::enterLine(w, 1, "100001", "10");
        w.txtRefund->setFocus();
        QTest::keyClicks(w.txtRefund, "1,5");
        QTest::keyClick(w.txtRefund, Qt::Key_Tab);
        QCOMPARE(test::messages(), QStringList{"<1,5> is not a valid number."});
        QCOMPARE(w.txtRefund->text(), QString("1,5"));
        QVERIFY(w.txtRefund->hasFocus());
        QCOMPARE(w.txtAmountNetRefund->text(), QString("50.00"));
        w.txtRefund->selectAll();
        QTest::keyClicks(w.txtRefund, "1.5");
        QTest::keyClick(w.txtRefund, Qt::Key_Tab);
        QCOMPARE(w.txtAmountNetRefund->text(), QString("48.50"));
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        QCOMPARE(f.scalar("SELECT Refund FROM tbInvSalesInvoice").toDouble(), 1.5);
    }

    // A percent is a share of the price: one below 0 or above 100 would make the amount due a surcharge or
    // negative, and a text that is no plain number (a decimal comma, an exponent, a "%" inside it) would be read
    // as another number, or as none, discounting nothing silently. Apply and Save refuse either naming the box; 0 and
    // 100 are taken, as are blanks around the number and one "%" after it (a line left at nothing is then the save's
    // own zero-value refusal).
    void aPercentOutside0To100IsRefused_data() {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("refused");   // what Apply and Save tell; nothing when it is taken
        QTest::addColumn<QString>("discount");  // the line's discount after Apply, when taken
        QTest::addColumn<QString>("atSave");    // what Save tells then; nothing when it saves
        const QString outside = "The percent \"%1\" is not between 0 and 100.";
        const QString notANumber = "The percent \"%1\" is not a valid number.";
        for (const char* typed : {"-10", "150", "100.01"})
            QTest::newRow(typed) << typed << outside.arg(typed) << ""
                                 << "";
        for (const char* typed : {"12,5", "1e2", "5%0", "%50", "50%%"})
            QTest::newRow(typed) << typed << notANumber.arg(typed) << ""
                                 << "";
        QTest::newRow("0") << "0"
                           << ""
                           << "0.00"
                           << "";
        QTest::newRow("12.5") << "12.5"
                              << ""
                              << "6.25"
                              << "";
        QTest::newRow("blanks around 50") << " 50 "
                                          << ""
                                          << "25.00"
                                          << "";
        QTest::newRow("50%") << "50%"
                             << ""
                             << "25.00"
                             << "";
        QTest::newRow("50 %") << "50 %"
                              << ""
                              << "25.00"
                              << "";
        QTest::newRow("100") << "100"
                             << ""
                             << "50.00"
                             << "Please check the quantity or amount of the assessed items. Some entries have zero "
                                "value!";
    }
    void aPercentOutside0To100IsRefused() {
        QFETCH(QString, percent);
        QFETCH(QString, refused);
        QFETCH(QString, discount);
        QFETCH(QString, atSave);
        test::CashFixture f;
        frmCashEntry w;
        test::openWindow(w);
        test::enterLine(w, 1, "100001", "10");
        w.chkTypeA->setChecked(true);
        w.cboClass->setCurrentIndex(w.cboClass->findText("OD-OTHER DISCOUNT"));
        const QString before = w.lines->text(1, cashcol::Discount);
        w.cmbA->setFocus();
        w.cmbA->lineEdit()->selectAll();
        QTest::keyClicks(w.cmbA->lineEdit(), percent);
        QTest::mouseClick(w.cmdApplyA, Qt::LeftButton);
        if (!refused.isEmpty()) {
            QCOMPARE(test::messages(), QStringList{refused});
            QCOMPARE(w.lines->text(1, cashcol::Discount), before);
            w.cmdSave->click();
            QCOMPARE(test::messages(), QStringList(2, refused));
            QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
            return;
        }
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(w.lines->text(1, cashcol::Discount), discount);
        w.cmdSave->click();
        if (!atSave.isEmpty()) {
            QCOMPARE(test::messages(), QStringList{atSave});
            QCOMPARE(f.count("BILLING..tbCashAssessment"), 0);
            return;
        }
        QCOMPARE(test::messages(), QStringList());
        QCOMPARE(f.count("BILLING..tbCashAssessment"), 1);
        QCOMPARE(f.scalar("SELECT Discount FROM BILLING..tbCashAssessment").toDouble(), discount.toDouble());
        // The amount stored is what is due (no switch stores the gross).
        QCOMPARE(f.scalar("SELECT Amount FROM BILLING..tbCashAssessment").toDouble(), 50.0 - discount.toDouble());
    }

    // After a save the next patient is found by typing and Enter, and the first line's code typed straight after
    // it is the code typed, every key of it.
    void theFirstKeyAfterASaveReachesTheBox_data() {
        QTest::addColumn<ManualOpener>("open");
        QTest::addColumn<QString>("next");
        QTest::newRow("in-patient") << ManualOpener(inPatientPosting) << "2026000302";
        QTest::newRow("out-patient") << ManualOpener(outPatientPosting) << "OPD0002";
    }
    void theFirstKeyAfterASaveReachesTheBox() {
        QFETCH(ManualOpener, open);
        QFETCH(QString, next);
        test::ManualFixture f;
        const ManualWindow m = open();
        ManualEntry& w = *m.window;
        for (const QString& patient : {m.patient, next}) {
            m.idBox->setFocus();
            typeAtTheFocus(patient + "\r");
            typeAtTheFocus("10001\r");
            QCOMPARE(w.lines->line(1).itemCode, QString("10001"));
            typeAtTheFocus("TID\r4\r");
            QCOMPARE(w.lines->line(1).issuedQuantity(), 4.0);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QCOMPARE(test::messages(), QStringList());
            QVERIFY(w.lines->allBlank());
        }
        QCOMPARE(f.count("tbInvStockCard"), 2);
    }

    // A name typed in the Code box opens the Drugs list; once the drug is chosen there, the keys typed next
    // reach the line's boxes, the first one included.
    void theFirstKeyAfterAPickListReachesTheBox_data() { theFirstKeyAfterASaveReachesTheBox_data(); }
    void theFirstKeyAfterAPickListReachesTheBox() {
        QFETCH(ManualOpener, open);
        test::ManualFixture f;
        const ManualWindow m = open();
        ManualEntry& w = *m.window;
        m.idBox->setFocus();
        typeAtTheFocus(m.patient + "\r");
        test::pickNext("10001");
        typeAtTheFocus("PARA\r");
        QCOMPARE(w.lines->line(1).itemCode, QString("10001"));
        // The list closed: the window manager gives the window back its activation.
        QApplication::setActiveWindow(&w);
        typeAtTheFocus("TID\r4\r");
        QCOMPARE(w.lines->line(1).dosage, QString("TID"));
        QCOMPARE(w.lines->line(1).issuedQuantity(), 4.0);
        QCOMPARE(test::messages(), QStringList());
    }

    void theFirstKeyAfterACompanySaveReachesTheBox_data() {
        QTest::addColumn<bool>("visit");
        QTest::newRow("in-patient") << false;
        QTest::newRow("out-patient") << true;
    }
    void theFirstKeyAfterACompanySaveReachesTheBox() {
        QFETCH(bool, visit);
        test::CompanyFixture f;
        auto w = companyWindow(visit);
        QLineEdit* patient = companyPatientBox(*w, visit);
        const QString id = visit ? test::CompanyFixture::kVisit : test::CompanyFixture::kAdmission;
        for (const char* code : {"101", "103"}) {
            w->txtMarkUp->setFocus();
            typeAtTheFocus("10");
            patient->setFocus();
            typeAtTheFocus(id + "\r");
            typeAtTheFocus(QString(code) + "\r");
            QCOMPARE(w->lines->line(1).itemCode, QString(code));
            typeAtTheFocus("TID\r1\r");
            QCOMPARE(w->lines->line(1).issuedQuantity(), 1.0);
            QTest::mouseClick(w->cmdSave, Qt::LeftButton);
            QVERIFY(w->lines->allBlank());
        }
        QCOMPARE(f.count("tbInvStockCard"), 2);
    }
};

TABLORA_TEST(TypedInput)
#include "tst_TypedInput.moc"
