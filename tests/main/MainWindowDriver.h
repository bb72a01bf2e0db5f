#pragma once
// The main window on a fixture's database, driven as the pharmacist does.
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/frmPharma.h"
#include "platform/FlexGrid.h"
#include "suite/PatientService.h"
#include "suite/SessionLogin.h"

#include <QTest>
#include <QTreeWidget>

namespace tablora::test {

inline void openMainWindow(frmPharma& w) {
    gPatient = new PatientService;
    gPatient->InitConnection(gCurrentUser->SQLConnection()->connectionString());
    w.Form_Load();
    w.show();
}

inline void clickNode(frmPharma& w, const QString& key) {
    QTreeWidgetItem* item = w.node(key);
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    w.treCategory->scrollToItem(item);
    QTest::mouseClick(w.treCategory->viewport(), Qt::LeftButton, {}, w.treCategory->visualItemRect(item).center());
}

inline void doubleClickRow(frmPharma& w, int row) {
    w.flexMSHList->setRow(row);
    const QRect cell = w.flexMSHList->visualRect(w.flexMSHList->model()->index(row - 1, 2));
    QTest::mouseDClick(w.flexMSHList->viewport(), Qt::LeftButton, {}, cell.center());
}

inline QStringList listColumn(const frmPharma& w, int c) {
    QStringList out;
    for (int r = 1; r < w.flexMSHList->Rows(); ++r) out << w.flexMSHList->TextMatrix(r, c);
    return out;
}

}  // namespace tablora::test
