#pragma once
// A signed-in run with the suite's components, an admitted patient and an
// out-patient with medicines issued under charge slips, for the return windows.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/PasswordCipher.h"
#include "platform/Prompt.h"
#include "suite/ChargeSlipPicker.h"
#include "suite/DoctorPicker.h"
#include "suite/DoctorService.h"
#include "suite/DrugService.h"
#include "suite/InpatientPicker.h"
#include "suite/IssuedMedsService.h"
#include "suite/OutpatientPicker.h"
#include "suite/OutpatientService.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"
#include "support/AtTheLock.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace tablora::test {

class ReturnFixture : public Fixture {
public:
    static constexpr const char* kInPatient = "2026000201";
    static constexpr const char* kOutPatient = "2026000045B";

    // On files of `folder` when given, so that another connection can hold their lock.
    explicit ReturnFixture(const QString& folder = {}) {
        if (!folder.isEmpty()) gCurrentUser->useDatabase(Database::openEmbedded(folder, false));
        atTheCounter();
        gHostID = QStringLiteral("WS-TEST");
        gDrug = new DrugService;
        gPatient = new PatientService;
        gOutpatient = new OutpatientService;
        gDoctor = new DoctorService;
        gDoctorList = new DoctorPicker;
        gInpatientList = new InpatientPicker;
        gOutpatientList = new OutpatientPicker;
        gIssuedMeds = new IssuedMedsService;
        gChargeSlipList = new ChargeSlipPicker;
        connect({gDrug, gPatient, gOutpatient, gDoctor, gDoctorList, gInpatientList, gOutpatientList, gIssuedMeds,
                 gChargeSlipList});
        exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('NS1', 'NURSE STATION 1')");
        exec("INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, RoomClass, MarkUp) VALUES ('W', 'WARD', 25)");
        exec(
            "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID) VALUES ('101', 'ROOM 101', "
            "'W', 'NS1')");
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, FirstName) VALUES ('D1', 'SANTOS', 'ANA')");
        exec(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
            "VALUES ('H1', 'O''BRIEN', 'MARK', 'T', 'MALE', '1980-05-05'), ('H2', 'REYES', 'LIZA', 'M', 'FEMALE', "
            "'1990-01-01')");
        exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, DoctorID, RoomID) VALUES (?, 'H1', 'H1', "
            "'D1', '101')",
            {kInPatient});
        exec(
            "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, DoctorID) VALUES (?, 'H2', 'H2', "
            "'D1')",
            {kOutPatient});
        // The employee discount billing's credit lines carry.
        exec("INSERT INTO tbPharmaDiscounts (Discount, TypeA, DiscountCode) VALUES (10, 1, 'ED')");
        item("I01", "PARACETAMOL", "500 MG", 50);
        item("I02", "AMOXICILLIN", "500 MG", 40);
        exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2) "
            "VALUES ('S01', ?, '00', 'A', 'S')",
            {PasswordCipher("E", kPasswordKey, "Secret1")});
    }

    void item(const QString& id, const QString& name, const QString& desc, double onHand) {
        exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus, BrandName) VALUES (?, ?, ?, 0, 'GENERIC "
            "CO')",
            {id, name, desc});
        exec(
            "INSERT INTO tbInvent (ItemID, LocationID, OnHand, SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, "
            "12, 11)",
            {id, onHand});
    }

    // One issue line of a charge slip, as a posting writes it.
    void issue(const QString& slip, const QString& item, double quantity, double unitPrice,
               const QString& patient = QString::fromLatin1(kInPatient)) {
        exec(
            "INSERT INTO tbInvStockCard (SummaryCode, HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum, Quantity, "
            "Amount, "
            "UserID, LocationID, PostOrReturn) VALUES ('PH', 'H1', ?, ?, '2026-12-10 09:00:00', 'PH', ?, ?, ?, '1001', "
            "'20', 1)",
            {patient, item, slip, quantity, quantity * unitPrice});
    }

    // An issue line charged to an employee's account, whose slip sent the discount to billing as
    // one credit line of no item, as the employee posting writes them.
    void issueToEmployee(const QString& slip, const QString& item, double quantity, double unitPrice, double discount,
                         const QString& patient = QString::fromLatin1(kInPatient)) {
        issue(slip, item, quantity, unitPrice, patient);
        exec("UPDATE tbInvStockCard SET AcctNum = 'E100' WHERE RefNum = ?", {slip});
        exec("INSERT INTO BILLING..tbBillCharges (IDNum, RefNum, RevenueID, Amount, DrCr) VALUES (?, ?, 'ED', ?, 'C')",
             {patient, slip, discount});
    }

    QString creditMemoCounter() { return gDrug->Drug.Chargeslip.CurrentCreditMemo(); }
};

// What was sent to the server for a save of the patient's line CS0001 I01:
// the issued line's rows held, and after it the read of the slip, which tells what is left.
inline void issuedLineLockedBeforeRead(const SentToServer& sent, const QString& patient) {
    const QStringList texts = sent.texts();
    const qsizetype lock = texts.indexOf(
        "SELECT StockCardID FROM tbInvStockCard WITH (UPDLOCK, HOLDLOCK, ROWLOCK) WHERE SummaryCode = 'PH' AND "
        "(IdNum = CAST(? AS VARCHAR(255)) AND RefNum = CAST(? AS VARCHAR(255)) AND ItemID = CAST(? AS "
        "VARCHAR(255)))");
    QVERIFY2(lock >= 0, qPrintable(texts.join('\n')));
    QCOMPARE(sent.statements().at(lock).values, (QVariantList{patient, "CS0001", "I01"}));
    const qsizetype read = texts.indexOf(
        QRegularExpression("^SELECT s\\.ItemID, s\\.Quantity, .*FROM tbInvStockCard s .*PostOrReturn IN \\(2, 3\\).*"),
        lock);
    QVERIFY2(read > lock, qPrintable(texts.join('\n')));
}

// The save held the patient's row of the table before the issued lines it takes back, as every issue
// holds the admission first: two saves of one patient never wait for each other in a ring.
inline void admissionHeldBeforeIssuedLines(const SentToServer& sent, const QString& table) {
    const QStringList texts = sent.texts();
    const auto firstHeld = [&](const QString& held) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (texts[i].contains("FROM " + held + " WITH (UPDLOCK, HOLDLOCK, ROWLOCK)", Qt::CaseInsensitive)) return i;
        return qsizetype(-1);
    };
    const qsizetype admission = firstHeld(table);
    const qsizetype issued = firstHeld("tbInvStockCard");
    QVERIFY2(admission >= 0 && issued >= 0, qPrintable(texts.join('\n')));
    QVERIFY2(admission < issued, qPrintable(texts.join('\n')));
}

// The next pick-list chooses the row whose text holds the words, or is cancelled.
inline void pickRow(const QString& words) {
    Prompt::queueDialog([words](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstItems"));
        if (words.isEmpty() || !list) return dialog->reject();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(words)) {
                list->setCurrentRow(i);
                return dialog->accept();
            }
        dialog->reject();
    });
}

// The access-code dialog, answered by a supervisor or left with Escape.
inline void accessCode(bool approve) {
    Prompt::queueDialog([approve](QDialog* dialog) {
        if (!approve) return dialog->reject();
        dialog->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(QStringLiteral("S01"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Secret1"));
        QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QStringLiteral("cmdEnter")), "click");
    });
}

}  // namespace tablora::test
