/*
 * Splits a test class's cases over several processes and checks afterwards that none was missed or
 * run twice. For a part, takePart reads the option and partArguments lists the cases by running
 * this executable again, picks the part's share and has QTest log them to a file. For the check,
 * partsRan reads those files back and faultsOfParts compares them with a fresh listing. Both sides
 * rely on the same statements folder and on partLog for the file names, so the check has to run
 * after the parts.
 */
#include "support/TestParts.h"
#include "support/Fixture.h"
#include "support/ServerForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace tablora::test {

namespace {
// What follows the option in the arguments, taken out with it; empty when it is not there.
std::optional<QString> takeOption(QStringList& arguments, const QString& option) {
    // An option that stands last has no value: an empty text is returned, not nothing, and one
    // argument is removed instead of two. takePart then refuses the empty text as a bad part.
    const qsizetype at = arguments.indexOf(option);
    if (at < 0) return std::nullopt;
    QString value = arguments.value(at + 1);
    arguments.remove(at, std::min<qsizetype>(2, arguments.size() - at));
    return value;
}

// partArguments has the log written here and partsRan reads it from here, so both must keep to
// this one name.
QString partLog(const QString& testClass, int number) {
    return QDir(statementsFolder()).filePath(QStringLiteral("parts/%1.%2.txt").arg(testClass).arg(number));
}

// The case as QTest's log names it: "Class::function(tag)".
QString loggedAs(const QString& testClass, const QString& testCase) {
    // The split is at the first colon, so a tag may hold colons itself: for class Stock,
    // "saves:a:b" becomes "Stock::saves(a:b)", and a plain "saves" becomes "Stock::saves()".
    const qsizetype colon = testCase.indexOf(u':');
    const QString function = colon < 0 ? testCase : testCase.left(colon);
    const QString tag = colon < 0 ? QString() : testCase.mid(colon + 1);
    return testClass + QStringLiteral("::") + function + u'(' + tag + u')';
}

// Whether the log's line tells the case passed or was skipped (a skip's reason follows its name).
bool ended(const QString& line, const QString& logged) {
    for (const QLatin1String status : {QLatin1String("PASS   : "), QLatin1String("SKIP   : ")}) {
        if (!line.startsWith(status)) continue;
        // The name must fill the rest of the line or be followed by a blank. A failed case has
        // another status, so it counts as not ended.
        const QStringView name = QStringView(line).mid(status.size());
        if (name == logged || name.startsWith(logged + u' ')) return true;
    }
    return false;
}

QStringList casesOf(const QString& testClass) {
    QProcess lister;
    // The child gets the class and -datatags but no part option, so it lists the cases and does
    // not start a further listing.
    lister.start(QCoreApplication::applicationFilePath(), {testClass, QStringLiteral("-datatags")});
    if (!lister.waitForFinished(workerWaitMs()) || lister.exitStatus() != QProcess::NormalExit ||
        lister.exitCode() != 0)
        throw std::runtime_error("the cases of " + testClass.toStdString() +
                                 " could not be listed: " + lister.readAllStandardError().toStdString());
    return casesListed(testClass, QString::fromLocal8Bit(lister.readAllStandardOutput()));
}
}  // namespace

std::optional<TestPart> takePart(QStringList& arguments) {
    const std::optional<QString> value = takeOption(arguments, QStringLiteral("--part"));
    if (!value) return std::nullopt;
    // Text that is no number reads as 0, so the range check below also refuses "2", "a/3" and
    // "2/3/4", whose second half "3/4" is no number.
    const TestPart part{value->section(u'/', 0, 0).toInt(), value->section(u'/', 1).toInt()};
    if (part.number < 1 || part.number > part.of)
        throw std::invalid_argument("--part takes k/n, k from 1 to n: " + value->toStdString());
    return part;
}

int takeCheckedParts(QStringList& arguments) {
    // A missing option and a value that is no number both give 0, which the caller takes as not
    // asked.
    return takeOption(arguments, QStringLiteral("--check-parts")).value_or(QString()).toInt();
}

QStringList casesListed(const QString& testClass, const QString& dataTags) {
    // Each line is "Class function", or "Class function tag" with the tag to the line's end.
    const QString prefix = testClass + u' ';
    QStringList cases;
    for (const QString& line : dataTags.split(u'\n')) {
        // The blank at the prefix's end keeps out a class whose name merely begins with this
        // one's, and other lines of the output are passed over.
        if (!line.startsWith(prefix)) continue;
        if (line.contains(QLatin1String(" __global__ ")))
            throw std::runtime_error(testClass.toStdString() + " has global data: it runs whole, not in parts");
        const QString listed = line.mid(prefix.size());
        const qsizetype space = listed.indexOf(u' ');
        // With class Stock, "Stock saves two rows" becomes "saves:two rows": only the first blank
        // parts function from tag, so the tag keeps its own blanks.
        cases << (space < 0 ? listed : listed.left(space) + u':' + listed.mid(space + 1));
    }
    return cases;
}

QStringList casesOfPart(const QStringList& cases, TestPart part) {
    QStringList chosen;
    // With 7 cases and part 2 of 3 the indexes are 1 and 4, the second and fifth case. The step
    // must be above 0 or the loop would not end; takePart guarantees that.
    for (qsizetype i = part.number - 1; i < cases.size(); i += part.of) chosen << cases[i];
    return chosen;
}

QStringList partArguments(const QString& testClass, TestPart part) {
    const QStringList cases = casesOfPart(casesOf(testClass), part);
    // QTest runs the whole class when it is given no case.
    if (cases.isEmpty())
        throw std::runtime_error(QStringLiteral("part %1 of %2 of %3 has no case: run it in fewer parts")
                                     .arg(part.number)
                                     .arg(part.of)
                                     .arg(testClass)
                                     .toStdString());
    QStringList arguments;
    if (!statementsFolder().isEmpty()) {
        const QString log = partLog(testClass, part.number);
        QDir().mkpath(QFileInfo(log).path());
        // The log of an earlier run is removed first, or its passes could stand in for cases that
        // this run never reached.
        QFile::remove(log);
        // QTest writes to the named outputs alone once -o is given, so the console is named as a
        // second one.
        arguments << QStringLiteral("-o") << log + QStringLiteral(",txt") << QStringLiteral("-o")
                  << QStringLiteral("-,txt");
    }
    return arguments + cases;
}

QStringList faultsOfParts(const QString& testClass, const QStringList& cases, int parts,
                          const QMap<int, QString>& logs) {
    QStringList faults;
    // Parts count from 1, so index 0 stays unused.
    QList<QStringList> lines(parts + 1);
    for (int number = 1; number <= parts; ++number) {
        if (!logs.contains(number))
            faults << QStringLiteral("part %1 of %2 left no log of its cases").arg(number).arg(testClass);
        // A missing log gives no matching line, so the cases of that part are reported below as
        // well as the part itself.
        lines[number] = logs.value(number).split(u'\n');
    }
    for (const QString& testCase : cases) {
        const QString logged = loggedAs(testClass, testCase);
        QStringList ranIn;
        for (int number = 1; number <= parts; ++number)
            if (std::any_of(lines[number].cbegin(), lines[number].cend(),
                            [&](const QString& line) { return ended(line, logged); }))
                ranIn << QString::number(number);
        // A case found in parts 1 and 3 is as much a fault as one found in none, since the parts
        // must divide the class without overlap.
        if (ranIn.size() != 1)
            faults << logged + (ranIn.isEmpty() ? QStringLiteral(" passed in no part")
                                                : QStringLiteral(" ran in parts ") + ranIn.join(QStringLiteral(", ")));
    }
    return faults;
}

QStringList partsRan(const QString& testClass, int parts) {
    QMap<int, QString> logs;
    for (int number = 1; number <= parts; ++number) {
        QFile log(partLog(testClass, number));
        // A log that cannot be opened is left out of the map, which faultsOfParts reports as a
        // missing log.
        if (log.open(QIODevice::ReadOnly | QIODevice::Text)) logs.insert(number, QString::fromUtf8(log.readAll()));
    }
    return faultsOfParts(testClass, casesOf(testClass), parts, logs);
}

}  // namespace tablora::test
