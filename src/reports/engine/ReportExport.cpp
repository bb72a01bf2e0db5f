/*
 * Turns a report's rows into a file on disk, either an Excel workbook or a Rich Text table. Both
 * exporters take the rows from the report already laid out as cells with number masks, walk them
 * under a progress display that can cancel, and hand the finished bytes to one shared routine that
 * puts them at the user's path. That path is touched only after the whole document exists, so a
 * failure or cancel before then leaves a file already there as it was. Failures are thrown as
 * errors naming the user's path.
 */
#include "reports/engine/ReportExport.h"
#include "platform/AppError.h"
#include "platform/PrivateFile.h"
#include "platform/TaskProgress.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportReading.h"

#include <xlsxwriter.h>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tablora {

namespace {

constexpr qint64 kExportFault = -2147221499;  // application base + 5

[[noreturn]] void exportFailed(const QString& path, const QString& why) {
    throw AppError(kExportFault, QStringLiteral("Report"),
                   QStringLiteral("The report could not be exported to %1: %2").arg(path, why));
}

// An export holds patients and charges: the user's alone, put in its place whole, never written through a link
// standing there.
void writeExport(const QString& path, const QByteArray& bytes) {
    PrivateSaveFile file(path);
    QString failed = file.openFailure();
    // Bytes are written and committed only when the file opened; an open failure and a commit
    // failure leave by the same error below.
    if (failed.isEmpty()) {
        file.device().write(bytes);
        failed = file.commit();
    }
    if (!failed.isEmpty()) exportFailed(path, failed);
}

// The rows of a long report are written with their progress shown; its Cancel stops the export before any file
// is written.
[[noreturn]] void exportCancelled() { throw reportCancelled(); }

TaskProgress exportProgress(const QVector<ExportRow>& rows) {
    return TaskProgress(QStringLiteral("Exporting the report..."), int(rows.size()));
}

// Goes by the stored type, not the content: digits held as a string count as text and become a
// text cell.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return true;
    default: return false;
    }
}

}  // namespace

// Only a final .xls or .xlsx is replaced, in any letter case: "Stock.XLS" gives "Stock.xlsx",
// while "stock.csv" gives "stock.csv.xlsx".
QString excelFileName(const QString& path) {
    static const QRegularExpression excelSuffix(QStringLiteral("\\.xlsx?$"), QRegularExpression::CaseInsensitiveOption);
    QString name = path;
    name.remove(excelSuffix);
    return name + QStringLiteral(".xlsx");
}

QString excelSheetName(const QString& title) {
    static const QRegularExpression refused(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString name = title;
    name.replace(refused, QStringLiteral("_"));
    // The cut comes before the apostrophes are stripped, since it can itself leave one at the end.
    name = name.left(31);
    // Excel also refuses an apostrophe at either end.
    while (name.startsWith(u'\'')) name.remove(0, 1);
    while (name.endsWith(u'\'')) name.chop(1);
    return name;
}

void exportReportExcel(Report& report, const QString& path) {
    const QVector<ExportRow> rows = report.exportRows();
    // The library writes its file by name, following a link there: it writes in a folder of the program's own.
    const QTemporaryDir own;
    if (!own.isValid()) exportFailed(path, own.errorString());
    const QString made = own.filePath(QStringLiteral("export.xlsx"));
    const QByteArray file = QFile::encodeName(made);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) exportFailed(path, QStringLiteral("the workbook could not be created"));
    const QByteArray sheetName = excelSheetName(report.definition().title).toUtf8();
    // A null name lets the library pick its default sheet name.
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!sheet) {
        // Closing also frees the workbook; whatever it writes stays in the temporary folder, which
        // is removed when the function leaves.
        workbook_close(book);
        exportFailed(path, QStringLiteral("the worksheet could not be added"));
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // One format per distinct mask, shared by its cells; the workbook owns the formats and frees
    // them with itself.
    QHash<QString, lxw_format*> numberFormats;
    TaskProgress progress = exportProgress(rows);
    for (int r = 0; r < rows.size(); ++r) {
        if (!progress.advance(r)) {
            // The workbook is only written when it is closed: freed, it leaves no file.
            lxw_workbook_free(book);
            exportCancelled();
        }
        const ExportRow& row = rows[r];
        for (int c = 0; c < row.cells.size(); ++c) {
            const QVariant& v = row.cells[c];
            if (isNumber(v)) {
                const QString mask = row.formats.value(c);
                // A null format leaves a number without a mask in the workbook's default style.
                lxw_format* fmt = nullptr;
                if (!mask.isEmpty()) {
                    fmt = numberFormats.value(mask);
                    if (!fmt) {
                        fmt = workbook_add_format(book);
                        format_set_num_format(fmt, mask.toUtf8().constData());
                        numberFormats.insert(mask, fmt);
                    }
                }
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v.toDouble(), fmt);
            } else {
                // An empty text writes no cell, but the column index still advances, so later
                // cells keep their places.
                const QString text = reportValueText(v);
                if (!text.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(),
                                           row.bold ? bold : nullptr);
            }
        }
    }
    // Closing writes the file and frees the workbook even when it fails, so nothing may use or
    // free the workbook, sheet or formats after it.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) exportFailed(path, QString::fromUtf8(lxw_strerror(error)));
    const PrivateRead written = readPrivateFile(made);
    if (written.outcome != PrivateRead::Read) exportFailed(path, written.error);
    writeExport(path, written.bytes);
}

QString rtfEscape(const QString& text) {
    QString out;
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'{' || ch == u'}')
            out += u'\\' + QString(ch);
        else if (ch.unicode() > 127)
            out += QStringLiteral("\\u%1?").arg(qint16(ch.unicode()));
        else
            out += ch;
    }
    return out;
}

void exportReportRichText(Report& report, const QString& path) {
    const QVector<ExportRow> rows = report.exportRows();
    const QVector<ColumnDef>& columns = report.definition().columns;
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Segoe UI;}}\\fs18\n");
    const int tableWidth = 9600;  // twips across the printable width
    TaskProgress progress = exportProgress(rows);
    for (int r = 0; r < rows.size(); ++r) {
        if (!progress.advance(r)) exportCancelled();
        const ExportRow& row = rows[r];
        rtf += QStringLiteral("\\trowd\\trgaph60");
        int edge = 0;
        for (int c = 0; c < row.cells.size(); ++c) {
            // A row with as many cells as the report has columns takes the column widths; any
            // other shares the table evenly, so two cells end at 4800 and 9600.
            const double share = row.cells.size() == columns.size() ? columns[c].widthPercent / 100.0
                                                                    : 1.0 / row.cells.size();
            // Each cell is given by its right edge, so the widths accumulate.
            edge += int(tableWidth * share);
            rtf += QStringLiteral("\\cellx%1").arg(edge);
        }
        rtf += u'\n';
        // A second pass, because RTF wants all of a row's cell edges before the first cell's
        // content.
        for (int c = 0; c < row.cells.size(); ++c) {
            const QString text = rtfEscape(reportValueText(row.cells[c], row.formats.value(c)));
            const bool right = row.cells.size() == columns.size() && columns[c].align == Qt::AlignRight;
            // The four texts go in through a single call, so a "%1" inside a cell's text is not
            // taken for a placeholder. Bold is switched off explicitly because \pard resets only
            // paragraph settings.
            rtf += QStringLiteral("\\pard\\intbl%1%2 %3%4\\cell\n")
                       .arg(right ? QStringLiteral("\\qr") : QString(), row.bold ? QStringLiteral("\\b") : QString(),
                            text, row.bold ? QStringLiteral("\\b0") : QString());
        }
        rtf += QStringLiteral("\\row\n");
    }
    rtf += u'}';
    // Latin-1 loses nothing here, as the escaping left only ASCII.
    writeExport(path, rtf.toLatin1());
}

}  // namespace tablora
