#include "main/frmPharma.h"
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/PharmaCommands.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "shared/clsCashInfo.h"
#include "suite/PatientService.h"

#include <QAction>
#include <QApplication>
#include <QTreeWidget>
#include <algorithm>

namespace tablora {

namespace {

// Widths from a sixth of the grid, halves to the even neighbour.
int sixth(const FlexGrid& grid, int parts) {
    const double w = grid.width() * 15.0 / parts;
    return int(std::nearbyint(w));
}

PatientService& patients() {
    if (!gPatient)
        throw AppError(kPassedOnErrorCode, QStringLiteral("PatientService"), QStringLiteral("Object variable not set"));
    return *gPatient;
}

}  // namespace

void frmPharma::ClearGrid() {
    FlexGrid& g = *flexMSHList;
    g.setRowCount(0);
    g.setCols(9);
    g.setRows(2);
    for (int c = 0; c < 9; ++c) g.setTextMatrix(0, c, QString());
    g.setFormatString(QStringLiteral("<Hospital # |<Admission # |<Patient Name |<Room"));
    m_emptyList = true;
    sizeEmptyList();
}

// From the grid's width: the empty list follows the window's size until a list fills it.
void frmPharma::sizeEmptyList() {
    FlexGrid& g = *flexMSHList;
    g.setColWidth(0, sixth(g, 6));
    const int w = g.ColWidth(0);
    const int widths[] = {w, w, 3 * w, w, 0, 0, w, 0, w};
    for (int c = 1; c < 9; ++c) g.setColWidth(c, widths[c]);
}

void frmPharma::adjustGrid() {
    FlexGrid& g = *flexMSHList;
    const int d = sixth(g, 7);
    for (int c : {0, 1, 2}) g.setColWidth(c, d);
    g.setColWidth(3, 3 * g.ColWidth(0));
    for (int c : {4, 5}) g.setColWidth(c, d);
    for (int c : {6, 7, 8}) g.setColWidth(c, 0);
}

// Shows the rows under their field names; columns past the layout's nine are hidden.
bool frmPharma::bindList(Recordset& rs) {
    FlexGrid& g = *flexMSHList;
    if (rs.RecordCount() <= 0) {
        g.setEnabled(false);
        return false;
    }
    const int cols = rs.fieldCount();
    if (cols > g.Cols()) {
        const int old = g.Cols();
        g.setCols(cols);
        for (int c = old; c < cols; ++c) g.setColWidth(c, 0);
    }
    g.setRows(rs.RecordCount() + 1);
    for (int c = 0; c < cols; ++c) g.setTextMatrix(0, c, rs.fieldNames()[c]);
    int r = 1;
    for (const QVariantList& row : rs.rows()) {
        for (int c = 0; c < cols; ++c) g.setTextMatrix(r, c, row[c].isNull() ? QString() : row[c].toString());
        ++r;
    }
    g.setEnabled(true);
    m_emptyList = false;
    return true;
}

int frmPharma::listRowOf(const QString& patient) const {
    const FlexGrid& g = *flexMSHList;
    for (int row = 1; row < g.Rows() && !m_emptyList; ++row)
        if (g.TextMatrix(row, 1).trimmed() == patient) return row;
    return 0;
}

void frmPharma::restoreListRow() {
    FlexGrid& g = *flexMSHList;
    if (m_listPatient) {
        const int row = listRowOf(*m_listPatient);
        if (row > 0) {
            g.setRow(row);
            intListRow = row;
        } else {
            g.setCurrentCell(-1, -1);
            g.clearSelection();
        }
    } else {
        intListRow = std::min(intListRow, g.Rows() - 1);
        g.setRow(intListRow);
    }
    g.setRedraw(true);
    if (g.Row() > 0) ColorGrid(g, true);
}

bool frmPharma::LoadList(const QString& strStation, const QString& strSearch, int intOption, int intSorted,
                         const QString& strInOut) {
    bool loaded = false;
    reportAndEnd(QStringLiteral("prjTablora.frmPharma.LoadList"), [&](ErrorScope& scope) {
        scope.line(100);
        rsList = patients().LoadCommunication(strStation, strSearch, intOption, intSorted, strInOut);
        scope.line(102);
        flexMSHList->setRedraw(false);
        ClearGrid();
        scope.line(104);
        bindList(rsList);
        restoreListRow();
        scope.line(106);
        if (flexMSHList->isEnabled()) Mark_Stat();
        loaded = true;
    });
    return loaded;
}

bool frmPharma::LoadUnitDoseList(const QString& strStationID, int intOption, int) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.LoadUnitDoseList"));
    try {
        scope.line(100);
        rsUnitDose = patients().ListUnitDosePatients(strStationID, intOption, Sorted());
        scope.line(102);
        flexMSHList->setRedraw(false);
        ClearGrid();
        bindList(rsUnitDose);
        restoreListRow();
        return true;
    } catch (...) {
        flexMSHList->setRedraw(true);
        scope.raise();
    }
}

bool frmPharma::LoadListER(const QString& strStation, const QString& strSearch, int intOption, int intSorted,
                           const QString& strInOut) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.LoadListER"));
    try {
        scope.line(100);
        Recordset rs = db().call(QStringLiteral("Pharma_PatientListPending_ER"),
                                 {strStation, strSearch, intOption, intSorted, strInOut});
        scope.line(102);
        flexMSHList->setRedraw(false);
        ClearGrid();
        bindList(rs);
        restoreListRow();
        return true;
    } catch (...) {
        flexMSHList->setRedraw(true);
        scope.raise();
    }
}

bool frmPharma::LoadListAssessment(int intWhat, int intType, const QString& strSearchPatient) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.LoadListAssessment"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    try {
        scope.line(100);
        clsCashInfo& cash = clsCashInfo::shared();
        const auto option = qint16(intType);
        if (intWhat == 1)
            rsList = cash.LoadPharmaPaidAssessment(option, strSearchPatient);
        else if (intWhat == 5 || intWhat == 6)
            rsList = cash.LoadPharmaPrescription(option, intWhat == 5 ? 1 : 0);
        else
            rsList = cash.LoadPharmaAssessment(option, strSearchPatient);
        scope.line(102);
        flexMSHList->setRedraw(false);
        ClearGrid();
        const bool rows = bindList(rsList);
        restoreListRow();
        return rows;
    } catch (...) {
        flexMSHList->setRedraw(true);
        scope.raise();
    }
}

bool frmPharma::LoadTranscription(const QString& RevenueID, int intOption) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.LoadTranscription"));
    try {
        scope.line(100);
        rsList = db().call(QStringLiteral("Pharma_PatientTranscription"), {RevenueID, intOption});
        scope.line(102);
        flexMSHList->setRedraw(false);
        ClearGrid();
        const bool rows = bindList(rsList);
        enableTranscriptionCommand(rows);
        restoreListRow();
        return rows;
    } catch (...) {
        flexMSHList->setRedraw(true);
        scope.raise();
    }
}

void frmPharma::enableTranscriptionCommand(bool enabled) {
    m_commands->setCommandEnabled(mnuProcessTranscription, enabled);
    m_commands->setCommandEnabled(toolButton(14), enabled);
}

void frmPharma::LoadPostReturns(const QString& key) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.LoadPostReturns"));
    try {
        scope.line(100);
        Recordset rs = db().call(QStringLiteral("sp_Pharma_LoadPostReturns"), {QStringLiteral("PC"), key});
        scope.line(102);
        ClearGrid();
        if (rs.isEmpty()) return;
        bindList(rs);
        adjustGrid();
    } catch (...) {
        scope.raise();
    }
}

void frmPharma::LoadPatientSearch(const QString& strSearchPatient) {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.LoadPatientSearch"));
    try {
        scope.line(100);
        const auto list = workqueue::searchList(nodeKey(treCategory->currentItem()));
        if (!list) return;
        if (!LoadListAssessment(list->first, list->second, strSearchPatient)) ClearGrid();
        m_commands->updateRevokeButton();
    } catch (...) {
        scope.raise();
    }
}

void frmPharma::Mark_Stat() {
    FlexGrid& g = *flexMSHList;
    const QColor red(255, 0, 0), back(255, 224, 192);
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 7) != QLatin1String("*")) continue;
        for (int c = 0; c <= 7; ++c) {
            g.setCellForeColor(r, c, red);
            g.setCellBackColor(r, c, back);
            QTableWidgetItem* it = g.item(r - 1, c);
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
        }
    }
}

}  // namespace tablora
