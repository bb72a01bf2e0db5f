#pragma once
#include <QList>
#include <QString>

namespace tablora {

class EntryLines;
struct BarcodeLabelSetup;

// One printed line of a label: its font, and whether it starts at the
// label's left position (false: at the page's left edge).
struct LabelLine {
    QString text;
    QString font;
    double size = 0;
    bool atLeft = true;
};

// One label, printed as one job.
struct Label {
    double top = 0;
    double left = 0;
    QList<LabelLine> lines;
};

// What a label shows of the patient (the header's name, age and room).
struct LabelPatient {
    QString name;
    QString age;
    QString room;
};

// The labels of a request's lines: one per unit issued or one per line, as
// the item asks; a line whose item has no barcode, or a barcode the barcode
// font cannot carry as it is, is reported and skipped.
QList<Label> RequestLabels(const EntryLines& lines, const LabelPatient& patient, const BarcodeLabelSetup& setup);

// Prints each label as a job of its own on the current label printer, with
// a progress whose Cancel stops the run; false (with why, how many labels had
// reached the printer, which were kept as PDFs and which were not printed)
// when a label did not print.
bool PrintLabels(const QList<Label>& labels, QString& error);

}  // namespace tablora
