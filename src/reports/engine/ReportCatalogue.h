#pragma once
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace tablora {

struct frmViewInputs;

using CatalogueFields = QVector<QPair<QString, QVariant>>;

// How a template's field name is compared with the names a report gives.
enum class FieldMatch { TrimmedUpper, Upper, Exact };
// Whether the report goes through the automatic Excel export first.
enum class ExportRule { None, Keelmar, KeelmarOrKej };

// One report of the report window's catalogue.
struct CatalogueEntry {
    qint16 code = 0;
    QString opener;   // the procedure an error names
    QString caption;  // the window's caption; empty keeps "Form1"
    std::function<QString(const frmViewInputs&)> templateFile;
    ExportRule exportRule = ExportRule::Keelmar;
    FieldMatch match = FieldMatch::TrimmedUpper;
    bool hidesGroupTree = false;
    QString database = QStringLiteral("INVENTORY");  // where its tables are logged on
    bool coversChosenLocation = false;               // an income report of the location chosen in its dialog, or of all
    std::function<CatalogueFields(const frmViewInputs&)> fields;

    bool receivesExportFlag() const { return exportRule != ExportRule::None; }
    // Whether a template field of that name is the given one, by the entry's rule.
    bool matches(const QString& templateField, const QString& given) const;
};

// The entry of a report code; nullptr for a code without one.
const CatalogueEntry* findCatalogueEntry(qint16 code);
// Whether the code's report covers the location chosen in its dialog.
bool coversChosenLocation(qint16 code);
// Every code of the catalogue, ascending.
QVector<qint16> catalogueCodes();
// The outlet a drug's reports cover: the second outlet "17" when checked, else the main pharmacy "20".
QString reportOutlet(bool secondOutlet);

}  // namespace tablora
