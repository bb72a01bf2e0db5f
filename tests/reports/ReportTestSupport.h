#pragma once
#include "reports/ReportPainter.h"
#include "reports/ReportService.h"
#include "support/SourcePaths.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace tablora::test {

inline void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One line of the charge-print buffer, as the posting writes it.
inline void addChargeLine(Fixture& f, const QString& owner, const QString& idnum, const QString& ref,
                          const QString& description, double qty, double price) {
    f.exec("INSERT INTO tbPharmaChargePrint (UserID, Idnum, RefNum, ItemID, Description, Quantity, UnitPrice, Amount) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
           {owner, idnum, ref, description.left(6), description, qty, price, qty * price});
}

// Counts the copies PrintOut sends instead of printing them.
struct PrintCounter {
    int copies = 0;
    PrintCounter() { setPrintSink([this](Report&) { ++copies; }); }
    ~PrintCounter() { setPrintSink({}); }
};

}  // namespace tablora::test
