#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "shared/PagedList.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

class PagedListPaging : public QObject {
    Q_OBJECT
private slots:
    void aLongListLoadsPageByPage() {
        test::Fixture f;
        for (int i = 0; i < 450; ++i)
            f.exec("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES (?, ?)",
                   {QString::number(1000 + i), QString("ITEM %1").arg(i, 3, 10, QChar('0'))});
        FlexGrid grid;
        PagedList list(&grid);
        QVector<int> asked;
        const int shown = list.load([&](int maxRows) {
            asked << maxRows;
            return db().open(QString("SELECT TOP %1 ItemID, ItemName FROM tbInvMaster ORDER BY ItemName").arg(maxRows));
        });
        QCOMPARE(shown, 200);
        QCOMPARE(grid.Rows(), 201);
        QCOMPARE(grid.TextMatrix(0, 1), QString("ItemName"));
        QVERIFY(list.hasMore());
        list.fetchMore();
        QCOMPARE(grid.Rows(), 401);
        QCOMPARE(grid.TextMatrix(400, 1), QString("ITEM 399"));
        list.fetchMore();
        QCOMPARE(grid.Rows(), 451);
        QVERIFY(!list.hasMore());
        QCOMPARE(asked, (QVector<int>{201, 401, 601}));
    }
};

TABLORA_TEST(PagedListPaging)
#include "tst_PagedListPaging.moc"
