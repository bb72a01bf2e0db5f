#pragma once
// What the report window shows for a report code, and the figures it prints.
#include "platform/Prompt.h"
#include "reports/engine/frmView.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTest>

namespace tablora::test {

// The report window's inputs for a code over a period ("MM/dd/yyyy"), every other box as it opens.
inline frmViewInputs reportPeriod(qint16 code, const QString& start, const QString& end) {
    frmViewInputs in;
    in.WhatReport = code;
    in.StartDate = start;
    in.EndDate = end;
    return in;
}

// The text of the report the report window shows for its inputs.
inline QString reportText(const frmViewInputs& in) {
    frmView& view = frmView::instance();
    static_cast<frmViewInputs&>(view) = in;
    QString text;
    Prompt::queueDialog([&text](QDialog* d) {
        if (ReportPtr r = static_cast<frmView*>(d)->report()) text = r->document().text();
    });
    Prompt::exec(&view);
    return text;
}

// The last figure of the report's line that names the drug.
inline double drugLine(const QString& text, const QString& drug) {
    for (const QString& line : text.split(u'\n'))
        if (line.contains(drug)) return line.section(u' ', -1, -1, QString::SectionSkipEmpty).remove(u',').toDouble();
    return -1e9;
}

// The report window a dialog's Generate opened: its code, its template's file and the text of its pages (code 0:
// it did not open).
struct Generated {
    qint16 code = 0;
    QString file;
    QString text;
};
inline Generated generatedBy(QAbstractButton* generate) {
    Generated shown;
    Prompt::queueDialog([&](QDialog* d) {
        auto* view = static_cast<frmView*>(d);
        shown.code = view->WhatReport;
        if (ReportPtr r = view->report()) {
            shown.file = QFileInfo(r->path()).fileName();
            shown.text = r->document().text();
        }
    });
    QTest::mouseClick(generate, Qt::LeftButton);
    return shown;
}

// Every figure printed after a label ("Total: 1,234.50"), top to bottom.
inline QList<double> figures(const QString& text, const QString& label) {
    QList<double> found;
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral("\\s*(-?[\\d,]+(?:\\.\\d+)?)"));
    for (auto it = re.globalMatch(text); it.hasNext();) found << it.next().captured(1).remove(u',').toDouble();
    return found;
}

}  // namespace tablora::test
