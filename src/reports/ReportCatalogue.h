#pragma once
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace tablora {

struct frmViewInputs;

using CatalogueFields = QVector<QPair<QString, QVariant>>;

// One report of the report window's catalogue: caption, template, whether it
// takes part in the automatic export, and its fields in the order compared.
struct CatalogueEntry {
    qint16 code = 0;
    QString caption;
    QString templateFile;
    bool receivesExportFlag = true;
    std::function<CatalogueFields(const frmViewInputs&)> fields;
};

// The entry of a report code; nullptr for a code without one.
const CatalogueEntry* findCatalogueEntry(qint16 code);

}  // namespace tablora
