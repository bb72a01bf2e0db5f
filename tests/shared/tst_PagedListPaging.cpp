#include "app/mdlMain.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "shared/PagedList.h"
#include "shared/frmItemLookup.h"
#include "shared/frmLookup.h"
#include "shared/frmPatientList.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"
#include "support/TestRegistry.h"

#include <QScrollBar>
#include <QTest>

using namespace tablora;

namespace {

// 450 active drugs, DRUG 000001 to DRUG 000450, under codes 100001 on.
void drugs(test::Fixture& f) {
    for (int i = 1; i <= 450; ++i)
        f.exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES (?, ?, 0)",
               {QString::number(100000 + i), QString("DRUG %1").arg(i, 6, 10, QChar('0'))});
}

QStringList column(const FlexGrid& grid, int c) {
    QStringList texts;
    for (int row = 1; row < grid.Rows(); ++row) texts << grid.TextMatrix(row, c);
    return texts;
}

// Scrolled to its end, the list shows its next page.
void scrollToTheEnd(FlexGrid& grid) {
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace

class PagedListPaging : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompt::setScripted(true); }

    void aLongListLoadsPageByPage() {
        test::Fixture f;
        drugs(f);
        FlexGrid grid;
        PagedList list(&grid);
        const PagedQuery query{QStringLiteral("SELECT TOP %1 ItemID, ItemName FROM tbInvMaster WHERE ItemStatus = 0"),
                               {},
                               {QStringLiteral("ItemName"), QStringLiteral("ItemID")},
                               {QStringLiteral("ItemName"), QStringLiteral("ItemID")}};
        QVector<int> asked;
        const int shown = list.load(
            [&](int maxRows, const QVariantList& after) {
                asked << maxRows;
                return query.fetch()(maxRows, after);
            },
            query.keyFields);
        QCOMPARE(shown, 200);
        QCOMPARE(grid.Rows(), 201);
        QCOMPARE(grid.TextMatrix(0, 1), QString("ItemName"));
        QVERIFY(list.hasMore());
        list.fetchMore();
        QCOMPARE(grid.Rows(), 401);
        QCOMPARE(grid.TextMatrix(400, 1), QString("DRUG 000400"));
        list.fetchMore();
        QCOMPARE(grid.Rows(), 451);
        QVERIFY(!list.hasMore());
        // Each page reads only its own rows.
        QCOMPARE(asked, (QVector<int>{201, 201, 201}));
    }

    // The product search shows 200 drugs; another workstation changes the list before it is scrolled on.
    // The next page starts after the last drug shown: none is skipped, none shown twice.
    void theNextPageStartsAfterTheLastRowShown_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("firstOfNextPage");
        QTest::newRow("nothing changed") << "" << QStringList{"DRUG 000201", "DRUG 000202"};
        QTest::newRow("a drug shown made inactive")
            << "UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemName = 'DRUG 000005'"
            << QStringList{"DRUG 000201", "DRUG 000202"};
        QTest::newRow("a drug added above") << "INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES "
                                               "('100000', 'DRUG 000000', 0)"
                                            << QStringList{"DRUG 000201", "DRUG 000202"};
        QTest::newRow("the next drug made inactive")
            << "UPDATE tbInvMaster SET ItemStatus = 1 WHERE ItemName = 'DRUG 000201'"
            << QStringList{"DRUG 000202", "DRUG 000203"};
        QTest::newRow("a drug of the last name shown added")
            << "INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES ('900000', 'DRUG 000200', 0)"
            << QStringList{"DRUG 000200", "DRUG 000201"};
    }
    void theNextPageStartsAfterTheLastRowShown() {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, firstOfNextPage);
        test::Fixture f;
        drugs(f);
        frmItemLookup& lookup = frmItemLookup::instance();
        lookup.setLocationCode("");
        lookup.SearchString = "DRUG";
        QStringList names, codes;
        Prompt::queueDialog([&](QDialog*) {
            QCOMPARE(lookup.grdLookup->Rows(), 201);
            QCOMPARE(lookup.grdLookup->TextMatrix(200, 1), QString("DRUG 000200"));
            if (!meanwhile.isEmpty()) f.exec(meanwhile);
            scrollToTheEnd(*lookup.grdLookup);
            names = column(*lookup.grdLookup, 1);
            codes = column(*lookup.grdLookup, 0);
            QTest::keyClick(&lookup, Qt::Key_Escape);
        });
        lookup.Show();
        QCOMPARE(names.mid(200, 2), firstOfNextPage);
        QCOMPARE(int(codes.size()), 400);
        QCOMPARE(int(QSet<QString>(codes.cbegin(), codes.cend()).size()), 400);
    }

    // The next page is asked for after the last row shown in its columns' own type. Sent as the driver binds a
    // text (NVARCHAR), the server would compare the VARCHAR names by Unicode's rules while it sorts them by its
    // collation's: a name that sorts between two others in one and not the other was never listed.
    void eachPageIsAskedInTheServersForm_data() {
        QTest::addColumn<int>("lookup");  // 0: the product search; else frmLookup's type
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("twoPages");
        QTest::newRow("product search") << 0 << "DRUG" << 400;
        QTest::newRow("card holders") << 2 << "CRUZ" << 250;
        QTest::newRow("business classes") << 3 << "CLASS" << 250;
    }
    void eachPageIsAskedInTheServersForm() {
        QFETCH(int, lookup);
        QFETCH(QString, search);
        test::Fixture f;
        drugs(f);
        for (int i = 1; i <= 250; ++i) {
            const QString n = QString("%1").arg(i, 3, 10, QChar('0'));
            f.exec(
                "INSERT INTO tbPharmaCardMaster (CardNum, LastName, FirstName, CardTypeID) VALUES (?, 'CRUZ', ?, '1')",
                {"C-" + n, "ANA " + n});
            f.exec("INSERT INTO BUILD_FILE..tbCoBusinessClass (Code, Description, isMedicine) VALUES (?, ?, 1)",
                   {"B" + n, "CLASS " + n});
        }
        SearchDialog* dialog = nullptr;
        int shown = 0;
        Prompt::queueDialog([&](QDialog* d) {
            dialog = static_cast<SearchDialog*>(d);
            scrollToTheEnd(*dialog->grdLookup);
            shown = dialog->grdLookup->Rows() - 1;
            QTest::keyClick(d, Qt::Key_Escape);
        });
        test::SentToServer sent;
        if (lookup == 0) {
            frmItemLookup& products = frmItemLookup::instance();
            products.setLocationCode("");
            products.SearchString = search;
            products.Show();
        } else {
            frmLookup::Find(lookup, search);
        }
        QTEST(shown, "twoPages");
        QCOMPARE(test::faultsOfWhatWasSent(sent), QStringList());
    }

    // A page starts after the last row shown by the order the rows are read in, on the embedded files as on the
    // server: names apart only by hyphens, apostrophes and blanks are each listed once, in order.
    void namesApartByMarksAreEachListedOnce() {
        test::Fixture f;
        const QStringList names{"CO-AMOXICLAV", "COAL TAR", "CO'S SYRUP", "CO AMOX", "COAMOX", "CO-AMOX", "COA"};
        for (int i = 0; i < names.size(); ++i)
            f.exec("INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES (?, ?, 0)",
                   {QString::number(200001 + i), names[i]});
        FlexGrid grid;
        PagedList list(&grid, 2);
        const PagedQuery query{
            QStringLiteral("SELECT TOP %1 ItemID, ItemName FROM tbInvMaster WHERE ItemName LIKE ") + textKey(),
            {"CO%"},
            {QStringLiteral("ISNULL(ItemName, '')"), QStringLiteral("ItemID")},
            {QStringLiteral("ItemName"), QStringLiteral("ItemID")}};
        list.load(query.fetch(), query.keyFields);
        while (list.hasMore()) list.fetchMore();
        QStringList inOrder;
        for (Recordset rs = f.db().open("SELECT ItemName FROM tbInvMaster WHERE ItemName LIKE 'CO%' ORDER BY "
                                        "ISNULL(ItemName, ''), ItemID");
             !rs.eof(); rs.MoveNext())
            inOrder << rs.text("ItemName");
        QCOMPARE(column(grid, 1), inOrder);
        QCOMPARE(int(inOrder.size()), int(names.size()));
    }

    // The patient list reads its pages through the suite's procedure, after the last patient shown.
    void thePatientListGoesOnAfterTheLastPatientShown() {
        test::Fixture f;
        for (int i = 1; i <= 250; ++i)
            f.exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, LastName, FirstName) VALUES (?, ?, ?, ?)",
                   {QString("OP%1").arg(i, 4, 10, QChar('0')), QString("H%1").arg(i), "CRUZ",
                    QString("ANA %1").arg(i, 4, 10, QChar('0'))});
        frmPatientList picker;
        picker.ListOption = 4;
        picker.SearchString = "CRUZ";
        QStringList shown;
        Prompt::queueDialog([&](QDialog*) {
            QCOMPARE(picker.flexMSHList->Rows(), 201);
            QCOMPARE(picker.flexMSHList->TextMatrix(200, 0), QString("OP0200"));
            f.exec("DELETE FROM PATIENT_DATA..tbOutPatient WHERE IDNum = 'OP0007'");
            scrollToTheEnd(*picker.flexMSHList);
            shown = column(*picker.flexMSHList, 0);
            QTest::keyClick(&picker, Qt::Key_Escape);
        });
        Prompt::exec(&picker);
        QCOMPARE(int(shown.size()), 250);
        QCOMPARE(shown.mid(199, 2), (QStringList{"OP0200", "OP0201"}));
        QCOMPARE(shown.last(), QString("OP0250"));
    }
};

TABLORA_TEST(PagedListPaging)
#include "tst_PagedListPaging.moc"
