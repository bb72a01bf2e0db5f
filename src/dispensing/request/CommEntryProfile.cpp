// frmCommEntry: the previous orders of the current line and the drug profile.
#include "app/GridUtils.h"
#include "app/mdlMain.h"
#include "dispensing/request/frmCommEntry.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "reports/engine/frmView.h"
#include "shared/entry/EntryLines.h"
#include "suite/DrugService.h"

#include <QLabel>
#include <QStringList>

namespace tablora {

// Fills the previous-orders grid for one line. A generic line is looked up by its code as a number
// and gets a Product Name column, since its orders can be of different products.
void frmCommEntry::LoadListProfile(const QString& admissionNumber, const QString& itemCode, qint16 row) {
    ErrorScope scope(where("LoadListProfile"));
    FlexGrid& p = *flexMSHPrevious;
    try {
        scope.line(100);
        // The key is emptied first and set again only at the very end, so after a failure partway
        // it does not claim that the grid shows this line.
        m_previousOf.clear();
        p.setRedraw(false);
        p.Clear();
        p.setRows(2);
        // A row that is no line is treated as an empty line, and the reference keeps that
        // temporary alive until the block ends.
        const EntryLine& line = lines->isLine(row) ? lines->line(row) : EntryLine();
        const bool generic = line.generic;
        scope.line(102);
        if (generic) {
            p.setCols(6);
            p.setFormatString(QStringLiteral("<Trans. Date |<Product Name |<Frequency |<Quantity |<Dosage |<Remark"));
            p.setColumnShares({1, 2, 1, 1, 1, 2}, 6);
        } else {
            p.setCols(5);
            p.setFormatString(QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark"));
            p.setColumnShares({1, 1, 1, 1, 2}, 6);
        }
        scope.line(104);
        // Emptied before the query, so a failing query does not leave the rows of the line before.
        m_previous = Recordset();
        m_previous = generic ? gDrug->Drug.ListProfileGeneric(admissionNumber, numericValue(itemCode))
                             : gDrug->Drug.ListProfile(admissionNumber, itemCode);
        scope.line(106);
        if (!m_previous.isEmpty()) {
            // Two rows were set above, which leaves a blank one under the heading when nothing is
            // found. With orders to show, the grid is cut to the heading alone and AddItem appends
            // right below it.
            p.setRows(1);
            for (const QVariantList& values : m_previous.rows()) {
                QStringList cells;
                for (const QVariant& v : values) cells << v.toString();
                p.AddItem(cells.join(u'\t'));
            }
            if (line.text(EntryField::Remarks).trimmed() == QLatin1String("--Issued---") &&
                line.text(EntryField::Dosage) == QLatin1String("XXX"))
                p.AddItem(QStringLiteral("Discontinued"));
        }
        scope.line(108);
        ColorGrid(p, true);
        p.setRedraw(true);
        m_previousOf = previousKey(admissionNumber, itemCode, row);
    } catch (...) {
        // Redrawing was switched off at the start and must come back on here too, or the grid
        // would stay frozen after an error.
        p.setRedraw(true);
        scope.raise();
    }
}

void frmCommEntry::cmdDrugProfile_Click() {
    reportAndEnd(where("cmdDrugProfile_Click"), [this](ErrorScope& s) {
        s.line(100);
        frmView::showDrugProfile({m_patient.name, m_patient.doctor, admission(), roomText(), m_patient.hospitalNumber,
                                  m_patient.station, m_patient.age, m_patient.sex});
    });
}

}  // namespace tablora
