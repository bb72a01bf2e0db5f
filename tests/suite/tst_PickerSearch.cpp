#include "platform/Prompt.h"
#include "suite/DispenserPicker.h"
#include "suite/DoctorPicker.h"
#include "suite/GenericDrugPicker.h"
#include "suite/InpatientPicker.h"
#include "suite/OutpatientPicker.h"
#include "support/EmptyDates.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tablora;

namespace {

template <typename Picker, typename... Rest>
QString pick(test::Fixture& f, const QString& text, const Rest&... rest) {
    Picker picker;
    if (!picker.InitConnection(f.db().connectionString())) return QStringLiteral("not connected");
    return picker.ShowList(text, rest...);
}

QString pickWith(test::Fixture& f, const QString& picker, const QString& text) {
    if (picker == "drug") return pick<DrugPicker>(f, text, QString());
    if (picker == "generic") return pick<GenericDrugPicker>(f, text, QString());
    if (picker == "doctor") return pick<DoctorPicker>(f, text);
    if (picker == "dispenser") return pick<DispenserPicker>(f, text);
    if (picker == "in-patient") return pick<InpatientPicker>(f, text, qint16(0));
    return pick<OutpatientPicker>(f, text);
}

}  // namespace

class PickerSearch : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::reset(); }

    void aSearchTextBeyondTheLongestIsRefusedBeforeTheList_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("refused");
        for (const char* picker : {"drug", "generic", "doctor", "dispenser", "in-patient", "out-patient"}) {
            QTest::addRow("%s, 50,000 characters", picker) << picker << 50000 << true;
            QTest::addRow("%s, one beyond the longest", picker) << picker << kMaxSearchLength + 1 << true;
            QTest::addRow("%s, the longest", picker) << picker << kMaxSearchLength << false;
        }
    }
    void aSearchTextBeyondTheLongestIsRefusedBeforeTheList() {
        QFETCH(QString, picker);
        QFETCH(int, length);
        QFETCH(bool, refused);
        test::Fixture f;
        bool listShown = false;
        if (!refused) Prompt::queueDialog([&](QDialog*) { listShown = true; });
        QCOMPARE(pickWith(f, picker, QString(length, 'A') + "  "), QString());
        QCOMPARE(listShown, !refused);
        QCOMPARE(Prompt::shownTexts().contains("The search text is too long."), refused);
    }

    // A list of more rows than it shows says so, and what the pharmacist types narrows it to the row looked for:
    // 1,000 names start with the text, the last of them is chosen.
    void aCutListSaysSoAndNarrows_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("rows");  // with the code and the name of a row
        QTest::newRow("drug") << "drug"
                              << "INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES (?, ?, 0)";
        QTest::newRow("generic") << "generic"
                                 << "INSERT INTO tbForGeneric (GenericID, GenericName) VALUES (?, ?)";
        QTest::newRow("doctor") << "doctor"
                                << "INSERT INTO BUILD_FILE..tbCoDoctor (doctorid, LastName, Status) VALUES (?, ?, 'A')";
    }
    void aCutListSaysSoAndNarrows() {
        QFETCH(QString, picker);
        QFETCH(QString, rows);
        test::Fixture f;
        for (int i = 1; i <= 1000; ++i)
            f.exec(rows, {QString::number(100000 + i), QString("DRUG %1").arg(i, 6, 10, QChar('0'))});
        QStringList seen;
        Prompt::queueDialog([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            auto* box = d->findChild<QLineEdit*>("txtSearch");
            auto* cut = d->findChild<QLabel*>("lblCut");
            QVERIFY(box && cut);
            seen << QString::number(list->count()) << box->text() << QString::number(cut->isVisibleTo(d))
                 << cut->text();
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, "DRUG 00100");
            seen << QString::number(list->count()) << QString::number(cut->isVisibleTo(d)) << list->item(0)->text();
            d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(pickWith(f, picker, "drug"), QString("101000"));
        QCOMPARE(seen, (QStringList{"200", "drug", "1",
                                    "Only the first 200 are listed. Type more of the name or code to narrow the list.",
                                    "1", "0", picker == "generic" ? "101000  DRUG 001000" : "101000  DRUG 001000  "}));
    }

    // List option 2 keeps the admissions not yet discharged, whichever form of none the discharge date holds;
    // another lists the discharged too.
    void theInpatientListKeepsThoseNotYetDischarged_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("withDischarged");
        QTest::newRow("not yet discharged") << 2 << false;
        QTest::newRow("every admission") << 1 << true;
    }
    void theInpatientListKeepsThoseNotYetDischarged() {
        QFETCH(int, option);
        QFETCH(bool, withDischarged);
        test::Fixture f;
        QStringList admitted;
        for (const QVariant& none : test::storedEmptyDates()) {
            admitted << QString::number(2026000101 + admitted.size());
            f.exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, LastName, FirstName, DCRDate) VALUES (?, 'CRUZ', ?, ?)",
                   {admitted.last(), admitted.last(), none});
        }
        f.exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, LastName, FirstName, DCRDate) VALUES ('2026000199', "
            "'CRUZ', 'WENT HOME', '2026-12-11 16:30:00')");
        QStringList listed;
        Prompt::queueDialog([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstItems");
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text().section(' ', 0, 0);
            d->reject();
        });
        QCOMPARE(pick<InpatientPicker>(f, "CRUZ", qint16(option)), QString());
        QCOMPARE(listed, withDischarged ? admitted + QStringList{"2026000199"} : admitted);
    }

    // The drug pick-list at a location shows each row whole: code, name, form and the stock there.
    void theDrugListAtALocationShowsItsRowsWhole() {
        test::Fixture f;
        f.exec(
            "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemStatus) VALUES "
            "('100004', 'CO-AMOXICLAV (AMOXICILLIN + POTASSIUM CLAVULANATE)', '625 MG FILM-COATED TABLET', 0), "
            "('100011', 'OMEPRAZOLE', '20 MG CAPSULE', 0)");
        f.exec("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('100004', '20', 400), ('100011', '20', 9)");
        QStringList rows, cut;
        int width = 0;
        Prompt::queueDialog([&](QDialog* d) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            auto* list = d->findChild<QListWidget*>("lstItems");
            width = d->width();
            for (int i = 0; i < list->count(); ++i) {
                const QString text = list->item(i)->text();
                rows << text;
                if (list->visualItemRect(list->item(i)).left() + list->fontMetrics().horizontalAdvance(text) >
                    list->viewport()->width())
                    cut << text;
            }
            d->hide();
        });
        QCOMPARE(pick<DrugPicker>(f, QString(), QStringLiteral("20")), QString());
        QCOMPARE(rows, QStringList({"100004  CO-AMOXICLAV (AMOXICILLIN + POTASSIUM CLAVULANATE)  625 MG FILM-COATED "
                                    "TABLET  400",
                                    "100011  OMEPRAZOLE  20 MG CAPSULE  9"}));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
        QVERIFY2(width > 278, qPrintable(QString::number(width)));
    }
};

TABLORA_TEST(PickerSearch)
#include "tst_PickerSearch.moc"
