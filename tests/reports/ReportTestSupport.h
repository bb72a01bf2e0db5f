#pragma once
#include "platform/Prompt.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/ReportViewerWindow.h"
#include "reports/engine/frmView.h"
#include "support/Fixture.h"
#include "support/SourcePaths.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace tablora::test {

inline void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

// A ward's list of items under its nurses, a group each, on as many pages as its lines need.
inline const char* kWardList = R"(
[report]
title = Ward List
[tables]
tbPharmaChargePrint = INVENTORY.dbo.tbPharmaChargePrint
[query]
SELECT Nurse, Description, Quantity FROM {tbPharmaChargePrint} ORDER BY Nurse, ChargePrintID
[columns]
Description | Item | 80 | left
Quantity | Qty | 20 | right | 0
[group]
by = Nurse
header = bold left | Nurse {Nurse}
[pagefooter]
right | Page {PAGE} of {PAGES}
)";

// The list's lines: so many items for each nurse, in order.
inline void addWardLines(Fixture& f, const QVector<QPair<QString, int>>& nurses) {
    int item = 0;
    for (const auto& [nurse, lines] : nurses)
        for (int i = 0; i < lines; ++i, ++item)
            f.exec("INSERT INTO tbPharmaChargePrint (Nurse, Description, Quantity) VALUES (?, ?, ?)",
                   {nurse, QString("ITEM %1").arg(item, 4, 10, QChar('0')), 1});
}

// The report a viewer window shows.
inline ReportPtr viewerReport(QDialog* viewer) { return static_cast<ReportViewerWindow*>(viewer)->CRViewer1->report(); }

inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One line of the charge-print buffer, as the posting writes it.
inline void addChargeLine(Fixture& f, const QString& owner, const QString& idnum, const QString& ref,
                          const QString& description, double qty, double price) {
    f.exec(
        "INSERT INTO tbPharmaChargePrint (UserID, Idnum, RefNum, ItemID, Description, Quantity, UnitPrice, Amount) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {owner, idnum, ref, description.left(6), description, qty, price, qty * price});
}

// Every copy PrintOut sends, laid out as it would print.
struct PrintedDocuments {
    QVector<ReportDocument> documents;
    PrintedDocuments() {
        setPrintSink([this](Report& r) { documents << r.document(); });
    }
    ~PrintedDocuments() { setPrintSink({}); }
};

// The pictures laid out on a page.
inline QVector<PagePicture> picturesOn(const ReportPage& page) { return page.pictures; }

// A page painted by the printer's painter on an image of one pixel a point.
inline QImage renderedPage(const ReportDocument& document, int page) {
    QImage image(document.pageSize.toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(72 / 0.0254));
    image.setDotsPerMeterY(qRound(72 / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, document.pages.at(page));
    return image;
}

// A doctor's signature as the database holds it: a bitmap of one colour.
inline QByteArray signatureBitmap(const QColor& colour, const QSize& size = QSize(120, 40)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Counts the copies PrintOut sends instead of printing them.
struct PrintCounter {
    int copies = 0;
    PrintCounter() {
        setPrintSink([this](Report&) { ++copies; });
    }
    ~PrintCounter() { setPrintSink({}); }
};

// What the report window shows after a dialog's button asked for it: the viewer of a template's report or of a
// built one.
inline QString reportOf(QAbstractButton* button) {
    QString text;
    Prompt::queueDialog([&text](QDialog* d) {
        if (auto* view = qobject_cast<frmView*>(d); view && view->report())
            text = view->report()->document().text();
        else if (qobject_cast<ReportViewerWindow*>(d) && viewerReport(d))
            text = viewerReport(d)->document().text();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
}

}  // namespace tablora::test
