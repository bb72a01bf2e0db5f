#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace tablora::test {

// A slow test class runs as several processes side by side: CTest's entry for part k of n
// passes "--part k/n" and runs every n-th of the class's cases (a test function, or one data
// row of one) from the k-th on, so a case added later falls into a part by itself. Its entry
// "--check-parts n" runs after them and fails unless each case passed in exactly one part.
struct TestPart {
    int number = 0;  // from 1
    int of = 0;
};

// Takes "--part k/n" out of the arguments; nothing when they hold none.
// Throws std::invalid_argument on a part that is not one of n.
std::optional<TestPart> takePart(QStringList& arguments);
// Takes "--check-parts n" out of the arguments: n, or 0 when they hold none.
int takeCheckedParts(QStringList& arguments);

// The cases as QTest's command line names them ("function" or "function:tag"), in the class's
// order, from QTest's -datatags listing of the class. Throws std::runtime_error on global data.
QStringList casesListed(const QString& testClass, const QString& dataTags);
QStringList casesOfPart(const QStringList& cases, TestPart part);
// QTest's arguments for the part of the class this executable holds: its cases, and QTest's log
// of them left in the statements' folder for partsRan. Throws std::runtime_error when the class
// cannot be listed or the part has no case.
QStringList partArguments(const QString& testClass, TestPart part);

// Each case that did not pass (or skip) in exactly one of the parts, with the parts it did in, and
// each part that left no log (its number missing from the logs: part number to QTest's log).
QStringList faultsOfParts(const QString& testClass, const QStringList& cases, int parts,
                          const QMap<int, QString>& logs);
// faultsOfParts of the class this executable holds, by the logs its parts left.
QStringList partsRan(const QString& testClass, int parts);

}  // namespace tablora::test
