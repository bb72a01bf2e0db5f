#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tablora {

bool HasDuplicateGridRows(const FlexGrid& grid, int keyColumn, int markColumn) {
    try {
        const int rows = grid.Rows();
        if (rows == 2) return false;
        for (int i = 1; i <= rows - 1; ++i) {
            try {
                const QString key = grid.TextMatrix(i, keyColumn);
                if (key.isEmpty() || grid.TextMatrix(i, markColumn) == QLatin1String("XXX")) continue;
                for (int j = i + 1; j <= rows - 1; ++j) {
                    try {
                        if (grid.TextMatrix(j, keyColumn) == key &&
                            grid.TextMatrix(j, markColumn) != QLatin1String("XXX"))
                            return true;
                    } catch (...) {
                    }
                }
            } catch (...) {
            }
        }
    } catch (...) {
    }
    return false;
}

double SumGridColumn(const FlexGrid& grid, int column, int firstRow) {
    double total = 0;
    const int rows = grid.Rows();
    for (int r = firstRow; r <= rows - 1; ++r) {
        const QString t = grid.TextMatrix(r, column);
        if (isNumericText(t)) total += leadingNumber(t);
    }
    return total;
}

bool IsItemInGrid(const FlexGrid& grid, int column, const QString& text, int firstRow) {
    const QString wanted = text.trimmed();
    const int rows = grid.Rows();
    for (int r = firstRow; r <= rows - 1; ++r) {
        if (r == grid.Row()) continue;
        if (grid.TextMatrix(r, column).trimmed() == wanted) return true;
    }
    return false;
}

void ColorGrid(FlexGrid& grid, bool highlight) {
    if (grid.Rows() < 1) return;
    grid.setCellBackColor(systemColor(highlight ? SystemColor::InfoBackground : SystemColor::Window));
    grid.setCellForeColor(systemColor(SystemColor::WindowText));
}

QDateTime GetServerDate() {
    // One posting's lines share the time it was read first, read as a date once
    // (each reading of a local time asks the system for its time zone again).
    static quint64 keptScope = 0;
    static QDateTime kept;
    const quint64 scope = db().readOnceScope();
    if (scope != 0 && scope == keptScope) return kept;
    const QString sql = QStringLiteral("SELECT GETDATE() AS CurrentDate");
    kept = db().readServerClock(sql, [&] {
        Recordset rs = db().openOnce(sql);
        return rs.eof() ? QVariant() : rs.value(QStringLiteral("CurrentDate"));
    });
    keptScope = scope;
    return kept;
}

void SendKeysShell(const QString& keys, bool wait) {
    Q_UNUSED(wait);
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    if (keys.compare(QLatin1String("{Tab}"), Qt::CaseInsensitive) == 0) {
        if (QWidget* w = focus->window()) {
            QWidget* next = focus->nextInFocusChain();
            while (next && next != focus &&
                   !(next->focusPolicy() & Qt::TabFocus && next->isVisible() && next->isEnabled()))
                next = next->nextInFocusChain();
            if (next && next->window() == w) next->setFocus(Qt::TabFocusReason);
        }
    }
}

}  // namespace tablora
