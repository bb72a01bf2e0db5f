#include "shared/entry/ScanCheck.h"
#include "platform/FlexGrid.h"
#include "shared/entry/EntryLines.h"
#include "shared/entry/GridCellEditor.h"
#include "shared/frmMessageBoxBarCode.h"

#include <QLineEdit>

namespace tablora {

ScanCheck::ScanCheck(QWidget* window, EntryLines& lines, FlexGrid& grid, GridCellEditor& editor, int codeColumn)
    : m_window(window), m_lines(lines), m_grid(grid), m_editor(editor), m_codeColumn(codeColumn) {}

bool ScanCheck::run(const ScanCheckActions& actions) {
    using Answer = frmMessageBoxBarCode::Answer;
    const int row = m_grid.Row();
    const QString scanned = m_editor.txtEntry->text();
    const QString barcode = m_lines.line(row).barcode;
    mark(row, BarcodeCheck::Open, CellPicture::None);
    if (scanned == barcode || barcode.isEmpty()) {
        mark(row, BarcodeCheck::Verified, CellPicture::None);
        moveOn(row, CellPicture::Check);
        return false;
    }
    switch (frmMessageBoxBarCode::ask(m_window)) {
    case Answer::RetryScan:
        mark(row, BarcodeCheck::Open, CellPicture::Wrong);
        showRow(walkedRow());
        return false;
    case Answer::CancelRequest:
        if (!actions.cancelLine(row)) return false;
        mark(row, BarcodeCheck::Verified, CellPicture::None);
        moveOn(row, actions.cancelledPicture);
        return false;
    case Answer::ChangeRequest:
        if (!actions.changeLine(row, scanned)) return false;
        mark(row, BarcodeCheck::Verified, CellPicture::None);
        moveOn(row, CellPicture::Check);
        return true;
    }
    return false;
}

void ScanCheck::mark(int row, BarcodeCheck check, CellPicture picture) {
    m_lines.edit(row, [&](EntryLine& line) {
        line.barcodeCheck = check;
        if (picture != CellPicture::None) line.numberPicture = picture;
    });
}

int ScanCheck::walkedRow() const {
    // No line is entered yet right after loading: the editor opened on the first by itself.
    return m_lines.isLine(m_editor.BarcodeRow) ? m_editor.BarcodeRow : m_grid.Row();
}

void ScanCheck::showRow(int row) {
    m_grid.setCurrentCell(row - 1, m_codeColumn);
    m_editor.txtEntry->setText(m_lines.line(row).itemCode);
}

void ScanCheck::moveOn(int row, CellPicture picture) {
    mark(row, m_lines.line(row).barcodeCheck, picture);
    int next = walkedRow();
    if (next < m_lines.Rows() - 1) ++next;
    m_editor.BarcodeRow = qint16(next);
    showRow(next);
    m_editor.openOn(next, m_codeColumn);
}

}  // namespace tablora
