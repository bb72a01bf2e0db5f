#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/SearchText.h"
#include "shared/clsBusinessClass.h"
#include "shared/clsCardNumber.h"
#include "shared/clsCardType.h"
#include "shared/frmItemLookup.h"
#include "shared/frmItemSearch.h"
#include "shared/frmListDrugs.h"
#include "shared/frmLookup.h"
#include "shared/frmPatientList.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"
#include "support/TestServer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tablora;

namespace {
void cards(test::Fixture& f) {
    f.exec(
        "INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (1, 'SENIOR', 'A'), (2, 'PWD', 'A'), "
        "(3, 'OLD', 'I')");
    f.exec(
        "INSERT INTO tbPharmaCardMaster (CardNum, LastName, FirstName, MiddleName, CardTypeID) VALUES "
        "('11-100', 'RAMOS', 'ELENA', 'C', '2'), ('22-200', 'REYES', 'PEDRO', NULL, '1'), ('33-300', 'REYES', 'ANA', "
        "NULL, '2')");
    f.exec(
        "INSERT INTO BUILD_FILE..tbCoBusinessClass (Code, Description, isMedicine) VALUES "
        "('10', 'HMO', 1), ('20', 'GOVERNMENT', 0), ('30', 'CORPORATE', 1)");
}

void items(test::Fixture& f) {
    f.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('S1', 'LUZON')");
    f.exec(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, ItemStatus) VALUES "
        "('100', 'PARACETAMOL', '500 MG', 'S1', 0), ('101', 'PARACETAMOL', '250 MG', 'S1', 0), "
        "('102', 'MORPHINE', '10 MG', NULL, 0), ('103', 'PAROXETINE', '20 MG', NULL, 1)");
    f.exec(
        "INSERT INTO tbInvent (ItemID, LocationID, ItemStatus) VALUES ('100', '20', 0), ('101', '20', 1), ('102', "
        "'20', 0)");
}
}  // namespace

class SharedPickLists : public QObject {
    Q_OBJECT
private slots:
    void aSingleMatchIsTakenUnseen() {
        test::Fixture f;
        cards(f);
        clsCardType t;
        QVERIFY(t.SearchCardType("PW"));
        QCOMPARE(t.Code, qint16(2));
        QCOMPARE(t.Description, QString("PWD"));
        QCOMPARE(Prompt::shown().size(), 0);
        clsBusinessClass b;
        QVERIFY(!b.SearchBusinessClass("20"));  // found by code, but not a medicine class
        QCOMPARE(b.Code, QString());
    }

    void aCardFoundByNumberKeepsItsOwnType() {
        test::Fixture f;
        cards(f);
        // The last card picked in the dialog was of type 1.
        Prompt::queueDialog([](QDialog* d) {
            auto* dlg = static_cast<frmLookup*>(d);
            QCOMPARE(dlg->windowTitle(), QString("Card Number"));
            QCOMPARE(dlg->grdLookup->Rows(), 3);
            dlg->grdLookup->setFocus();
            QTest::keyClick(dlg->grdLookup, Qt::Key_Down);
            QTest::keyClick(dlg->grdLookup, Qt::Key_Return);
        });
        clsCardNumber first;
        QVERIFY(first.SearchCardType("reyes"));
        QCOMPARE(first.Code, QString("22-200"));
        QCOMPARE(first.CardTypeName, QString("SENIOR"));
        clsCardNumber card;
        QVERIFY(card.SearchCardType("11-100"));
        QCOMPARE(card.CardTypeID, QString("2"));
        QCOMPARE(card.CardTypeName, QString("PWD"));
        QCOMPARE(card.Description, QString("RAMOS, ELENA C"));
    }

    void theDialogSearchesAsTheUserTypes() {
        test::Fixture f;
        cards(f);
        Prompt::queueDialog([](QDialog* d) {
            auto* dlg = static_cast<frmLookup*>(d);
            QVERIFY(!dlg->cmdSelect->isEnabled());
            dlg->txtSearch->clear();
            QTest::keyClicks(dlg->txtSearch, "s");
            QCOMPARE(dlg->txtSearch->text(), QString("S"));
            QTest::keyClick(dlg->txtSearch, Qt::Key_Return);
            QVERIFY(dlg->cmdSelect->isEnabled());
            QCOMPARE(dlg->grdLookup->TextMatrix(1, 0), QString("SENIOR"));
            dlg->grdLookup->setFocus();
            QTest::keyClick(dlg->grdLookup, Qt::Key_M);
            QCOMPARE(dlg->txtSearch->text(), QString("M"));
            dlg->txtSearch->setText("ABC");
            dlg->grdLookup->setFocus();
            QTest::keyClick(dlg->grdLookup, Qt::Key_Backspace);
            QCOMPARE(dlg->txtSearch->text(), QString("AB"));
            QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        });
        clsCardType t;
        QVERIFY(!t.SearchCardType("ZZZ"));
        QCOMPARE(t.Code, qint16(0));
    }

    void cardTypeLoadsAndSaves() {
        test::Fixture f;
        clsCardType t;
        QVERIFY(t.LoadCardType(0));
        QVERIFY(!t.LoadCardType(7));
        t.setActiveConnection(&f.db());
        t.Description = "NEW";
        t.Status = "A";
        QVERIFY(t.Update());
        QCOMPARE(f.scalar("SELECT CardTypeName FROM tbPharmaCardType WHERE CardTypeID = 1").toString(), QString("NEW"));
    }

    // Another workstation inserts the code this one read, just before its insert: the key refuses
    // it and the next code is taken. A deadlock or a lock time-out is no duplicate: nothing is tried
    // again (after a deadlock the server holds no transaction to try it in) and nothing is stored.
    void aNewCardTypeIsTriedAgainOnlyAfterADuplicateKey_data() {
        QTest::addColumn<test::ServerError>("error");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("duplicate key") << test::ServerError::duplicateKey() << true << QStringList{"OTHER", "NEW"};
        QTest::newRow("deadlock") << test::ServerError::deadlock() << false << QStringList{};
        QTest::newRow("lock time-out") << test::ServerError::lockTimeout() << false << QStringList{};
    }
    void aNewCardTypeIsTriedAgainOnlyAfterADuplicateKey() {
        QFETCH(test::ServerError, error);
        QFETCH(bool, saved);
        QFETCH(QStringList, names);
        test::Fixture f;
        test::TestServer server(f.db());
        clsCardType t;
        t.setActiveConnection(&f.db());
        t.Description = "NEW";
        t.Status = "A";
        // The begin's batch, the held read, then the insert.
        server.failStatement(4, error, [&] {
            if (error.number == 2627)
                f.exec("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (1, 'OTHER', 'A')");
        });
        QCOMPARE(t.Update(), saved);
        QStringList stored;
        for (int code : {1, 2}) {
            const QVariant name = f.scalar("SELECT CardTypeName FROM tbPharmaCardType WHERE CardTypeID = ?", {code});
            if (!name.isNull()) stored << name.toString();
        }
        QCOMPARE(stored, names);
        QCOMPARE(server.received()[3].error, error.number);
    }

    void patientPickerListsAndReturnsTheRow() {
        test::Fixture f;
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, DCRDate) VALUES "
            "('A1', 'H1', 'CRUZ', 'ANA', NULL), ('A2', 'H2', 'CRUZADO', 'BEN', NULL), ('A3', 'H3', 'CRUZ', 'OLD', "
            "'2026-01-01 00:00:00')");
        frmPatientList picker;
        picker.ListOption = 3;
        picker.SearchString = "CRU";
        Prompt::queueDialog([&](QDialog*) {
            QCOMPARE(picker.windowTitle(), QString("PatientList (Registered IN-PATIENT)"));
            QVERIFY(picker.Frame1->isVisible());
            QCOMPARE(picker.flexMSHList->Rows(), 3);
            QCOMPARE(picker.flexMSHList->TextMatrix(0, 0), QString("Admission No. "));
            QTest::mouseClick(picker.optPrevious, Qt::LeftButton);
            QCOMPARE(picker.flexMSHList->Rows(), 2);
            QCOMPARE(picker.flexMSHList->TextMatrix(1, 0), QString("A3"));
            QTest::mouseClick(picker.optCurrent, Qt::LeftButton);
            picker.txtSearch->selectAll();
            QTest::keyClicks(picker.txtSearch, "cruzado");
            QCOMPARE(picker.txtSearch->text(), QString("CRUZADO"));
            QCOMPARE(picker.flexMSHList->Rows(), 2);
            picker.flexMSHList->setFocus();
            QTest::keyClick(picker.flexMSHList, Qt::Key_Return);
        });
        Prompt::exec(&picker);
        QVERIFY(picker.picked());
        QCOMPARE(picker.picked()->hospNumber, QString("A2"));

        picker.ListOption = 4;
        picker.SearchString.clear();
        Prompt::queueDialog([&](QDialog*) {
            QCOMPARE(picker.windowTitle(), QString("PatientList (Registered OUT-PATIENT)"));
            QVERIFY(!picker.Frame1->isVisible());
            QTest::keyClick(&picker, Qt::Key_Escape);
        });
        Prompt::exec(&picker);
        QVERIFY(!picker.picked());
    }

    // A discharge date left unset, whichever form the row holds, is a current confinement; a date set is not.
    void patientPickerCountsAnEmptyDischargeDateAsCurrent() {
        test::Fixture f;
        QStringList current;
        for (const QVariant& none : test::storedEmptyDates()) {
            current << QString("A%1").arg(current.size(), 2, 10, QChar('0'));
            f.exec(
                "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, DCRDate) VALUES "
                "(?, ?, 'CRUZ', ?, ?)",
                {current.last(), current.last(), current.last(), none});
        }
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, LastName, FirstName, DCRDate) VALUES "
            "('B1', 'B1', 'CRUZ', 'OLD', '2026-01-01 00:00:00')");
        frmPatientList picker;
        picker.ListOption = 3;
        picker.SearchString = "CRU";
        QStringList listed;
        Prompt::queueDialog([&](QDialog*) {
            for (int row = 1; row < picker.flexMSHList->Rows(); ++row) listed << picker.flexMSHList->TextMatrix(row, 0);
            QTest::keyClick(&picker, Qt::Key_Escape);
        });
        Prompt::exec(&picker);
        QCOMPARE(listed, current);
    }

    void itemLookupSearchesTheLocationsStock() {
        test::Fixture f;
        items(f);
        frmItemLookup& lookup = frmItemLookup::instance();
        lookup.setLocationName("MAIN PHARMACY");
        lookup.setLocationCode("20");
        lookup.SearchString = "par";
        Prompt::queueDialog([&](QDialog*) {
            QCOMPARE(lookup.txtLocation->text(), QString("MAIN PHARMACY"));
            QCOMPARE(lookup.grdLookup->Rows(), 2);  // inactive stock and items left out
            QVERIFY(lookup.blnExactMatch);
            QCOMPARE(lookup.grdLookup->TextMatrix(1, 3), QString("LUZON"));
            QTest::mouseClick(lookup.cmdSelect, Qt::LeftButton);
        });
        const frmItemLookup::Item chosen = lookup.Show();
        QCOMPARE(chosen.code, QString("100"));
        QCOMPARE(chosen.name, QString("PARACETAMOL"));

        lookup.setLocationCode("");
        lookup.SearchString = "102";
        Prompt::queueDialog([&](QDialog*) { QTest::keyClick(&lookup, Qt::Key_Escape); });
        const frmItemLookup::Item none = lookup.Show();
        QCOMPARE(none.code, QString());
        QCOMPARE(none.name, QString());
    }

    void aSearchTextBeyondTheLongestIsRefused_data() {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        for (const char* lookup : {"item", "card type", "dangerous drug"}) {
            QTest::addRow("%s, one beyond the longest", lookup) << lookup << kMaxSearchLength + 1 << true;
            QTest::addRow("%s, the longest", lookup) << lookup << kMaxSearchLength << false;
        }
    }
    void aSearchTextBeyondTheLongestIsRefused() {
        QFETCH(QString, lookup);
        QFETCH(int, length);
        QFETCH(bool, refused);
        test::Fixture f;
        items(f);
        cards(f);
        bool selectable = true;
        const auto search = [&](QLineEdit* box, QPushButton* select) {
            Prompt::reset();
            Prompt::setScripted(true);
            box->setText(QString(length, 'P'));
            QTest::keyClick(box, Qt::Key_Return);
            selectable = select->isEnabled();
        };
        if (lookup == "item") {
            frmItemLookup& dialog = frmItemLookup::instance();
            dialog.setLocationCode("");
            dialog.SearchString = "par";
            Prompt::queueDialog([&](QDialog*) {
                search(dialog.txtSearch, dialog.cmdSelect);
                dialog.reject();
            });
            dialog.Show();
        } else if (lookup == "dangerous drug") {
            frmItemSearch dialog;
            Prompt::queueDialog([&](QDialog*) {
                search(dialog.txtItemCode, dialog.cmdSELECT);
                selectable = !dialog.fgItems->TextMatrix(1, 0).isEmpty();
                dialog.reject();
            });
            dialog.Show();
        } else {
            Prompt::queueDialog([&](QDialog* d) {
                auto* dialog = static_cast<frmLookup*>(d);
                search(dialog->txtSearch, dialog->cmdSelect);
                dialog->reject();
            });
            clsCardType t;
            t.SearchCardType("ZZZ");
        }
        QCOMPARE(Prompt::shownTexts().contains("The search text is too long."), refused);
        QVERIFY(!selectable);
    }

    void itemSearchWritesTheReportsItemBox() {
        test::Fixture f;
        items(f);
        QLineEdit box;
        frmItemSearch search;
        search.target = &box;
        f.exec(
            "INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES "
            "('07', 'Dangerous Drugs (PDEA Regulated)')");
        f.exec("UPDATE tbInvMaster SET ItemClassificationID = '07' WHERE ItemID IN ('100', '102', '103')");
        search.strITEMCODE = "zzz";
        Prompt::queueDialog([&](QDialog*) {
            QTest::mouseClick(search.cmdSELECT, Qt::LeftButton);  // no rows: nothing happens
            QVERIFY(search.isVisible());
            search.txtItemCode->setText("orph");
            QTest::keyClick(search.txtItemCode, Qt::Key_Return);
            QCOMPARE(search.fgItems->TextMatrix(1, 0), QString("102"));
            QTest::mouseClick(search.cmdSELECT, Qt::LeftButton);
        });
        search.Show();
        QCOMPARE(box.text(), QString("MORPHINE 10 MG"));
        QCOMPARE(box.property("Tag").toString(), QString("102"));
    }

    void drugListGivesTheChosenPharmacy() {
        test::Fixture f;
        frmListDrugs list;
        Prompt::queueDialog([&](QDialog*) { QTest::mouseClick(list.Command1, Qt::LeftButton); });
        Prompt::exec(&list);
        QCOMPARE(list.locationId(), QString("20"));
        Prompt::queueDialog([&](QDialog*) {
            list.Option1_1->setChecked(true);
            list.Option1_1->setFocus();
            QTest::keyClick(list.Option1_1, Qt::Key_Return);
        });
        Prompt::exec(&list);
        QCOMPARE(list.locationId(), QString("109"));
    }
};

TABLORA_TEST(SharedPickLists)
#include "tst_SharedPickLists.moc"
