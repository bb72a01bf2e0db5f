/*
 * Compares the tables of docs/WINDOWS.md with the source tree and with the names and codes the
 * program itself reports. tableRows turns a table into cells; the row helpers then search the text
 * of the named folders, tests and templates with plain string and regular expression matches, and
 * return what disagrees as text, empty when nothing does. The test methods gather these texts over
 * a whole table before they fail, so one run lists them together. Rows with a wrong cell count are
 * reported by one test and skipped where others index their cells.
 */
#include "app/mdlMain.h"
#include "database/ProcedureRegistry.h"
#include "main/ProcessingWindows.h"
#include "reports/engine/ReportCatalogue.h"
#include "reports/engine/frmView.h"
#include "support/SourcePaths.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace tablora;

namespace {

// A file that can't be opened reads as empty text, so callers report it through the search that
// then finds nothing.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString fromRoot(const QString& path) { return test::sourceFolder() + QLatin1Char('/') + path; }

// The rows of the table under a "## " heading of docs/WINDOWS.md: trimmed cells without backquotes.
QVector<QStringList> tableRows(const QString& heading) {
    QVector<QStringList> rows;
    QString section;
    for (const QString& line : readText(fromRoot(QStringLiteral("docs/WINDOWS.md"))).split(QLatin1Char('\n'))) {
        // A "### " line doesn't start with "## ", so rows under a subheading still belong to the
        // section above it.
        if (line.startsWith(QLatin1String("## "))) section = line.mid(3).trimmed();
        if (section != heading || !line.startsWith(QLatin1Char('|'))) continue;
        QStringList cells = line.split(QLatin1Char('|'));
        // The bars at both ends give an empty first and last part: "| a | b |" splits into four
        // parts and keeps two. A row without its closing bar loses its last cell here and shows up
        // in malformed.
        cells = cells.mid(1, cells.size() - 2);
        for (QString& cell : cells) cell = cell.trimmed().remove(QLatin1Char('`'));
        rows.append(cells);
    }
    // Only the first two rows are dropped, so a second table under the same heading would have its
    // header taken for data.
    return rows.mid(2);  // past the header and its rule
}

// A lone "-" means none. The separator is a comma and a space exactly: "a,b" stays one name, and
// an empty cell gives one empty name rather than no names.
QStringList listed(const QString& cell) {
    return cell == QLatin1String("-") ? QStringList() : cell.split(QStringLiteral(", "));
}

// With its quotes a text matches only a whole string literal: "Save" isn't found in "Save As".
QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The word boundaries keep frmView from being found in frmViewInputs. The word goes into the
// pattern unescaped, so it has to be a plain identifier.
bool namesWord(const QString& text, const QString& word) {
    return text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word)));
}

// A row of the "Windows" table. windowRows fills the fields by position, so their order has to
// stay that of the columns. Several windows may share one cls.
struct WindowRow {
    QString caption, window, cls, folder;
    QStringList tests, templates, procedures;
};

// Four single cells and three lists, one for each field of WindowRow.
const int kWindowCells = 7;
const int kReportCells = 3;

// The rows of a table that lack cells, for the message.
QStringList malformed(const QString& heading, int cells) {
    QStringList found;
    for (const QStringList& row : tableRows(heading))
        if (row.size() != cells) found << heading + QStringLiteral(": ") + row.join(QLatin1Char('|'));
    return found;
}

// Rows of another size are left out because c[0] to c[6] are read unchecked; tablesHaveTheirRows
// reports them.
QVector<WindowRow> windowRows() {
    QVector<WindowRow> rows;
    for (const QStringList& c : tableRows(QStringLiteral("Windows")))
        if (c.size() == kWindowCells) rows.append({c[0], c[1], c[2], c[3], listed(c[4]), listed(c[5]), listed(c[6])});
    return rows;
}

// The code in a Folder cell: every file of a folder, or with "folder/Class*" the files named after the class.
QString folderText(const QString& cell) {
    // For "main/frmSplash*" the folder is src/main and the prefix frmSplash. Without the star the
    // prefix is empty, which every file name starts with. Subfolders are not read in either case.
    const bool shared = cell.endsWith(QLatin1Char('*'));
    const QString folderPath = shared ? cell.section(QLatin1Char('/'), 0, -2) : cell;
    const QString prefix = shared ? cell.section(QLatin1Char('/'), -1).chopped(1) : QString();
    QString text;
    const QDir folder(fromRoot(QStringLiteral("src/") + folderPath));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files))
        if (file.baseName().startsWith(prefix)) text += readText(file.filePath());
    return text;
}

// No semicolon may stand between the name and the brace, so a forward declaration doesn't count,
// while a base list spread over several lines does.
bool declaresClass(const QString& text, const QString& cls) {
    return text.contains(QRegularExpression(QStringLiteral("\\bclass %1\\b[^;]*\\{").arg(cls)));
}

// A missing test file reads as empty and so names nothing, which lets one check cover both faults
// in the message.
QStringList testsNotNaming(const QStringList& tests, const QString& cls) {
    QStringList found;
    for (const QString& test : tests)
        if (!namesWord(readText(fromRoot(QStringLiteral("tests/") + test)), cls))
            found << QStringLiteral("tests/%1 is missing or does not name %2").arg(test, cls);
    return found;
}

// A shared table of differences gives the caption on the line that names the window.
bool tableGivesCaption(const WindowRow& row) {
    // Both names have to be on the same line, since elsewhere in a file they could belong to
    // different windows. This reads the .cpp files under src/, so problems calls it only after the
    // window's own folder lacks the caption.
    QDirIterator it(fromRoot(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        for (const QString& line : readText(it.next()).split(QLatin1Char('\n')))
            if (line.contains(quoted(row.window)) && line.contains(quoted(row.caption))) return true;
    return false;
}

QString problems(const WindowRow& row) {
    const QString text = folderText(row.folder);
    QStringList found;
    if (!declaresClass(text, row.cls)) found << QStringLiteral("no class %1 in src/%2").arg(row.cls, row.folder);
    // A "-" caption states that there is none to look for.
    if (row.caption != QLatin1String("-") && !text.contains(quoted(row.caption)) && !tableGivesCaption(row))
        found << QStringLiteral("caption \"%1\" is not in its code").arg(row.caption);
    found += testsNotNaming(row.tests, row.cls);
    for (const QString& file : row.templates)
        if (!QFile::exists(fromRoot(QStringLiteral("reports/") + file)) || !text.contains(quoted(file)))
            found << QStringLiteral("template %1 is not in reports/ or not named in its folder").arg(file);
    // Being registered isn't enough: the quoted name must also occur in the row's folder, so a
    // procedure that another window calls doesn't pass here.
    for (const QString& procedure : row.procedures)
        if (!ProcedureRegistry::instance().contains(procedure) || !text.contains(quoted(procedure)))
            found << QStringLiteral("procedure %1 is not registered or not named in its folder").arg(procedure);
    return found.join(QStringLiteral("; "));
}

const int kOtherCells = 5;
// With this prefix the openers cell lists classes derived from the row's class instead of files
// that name it.
const QString kBodyOf = QStringLiteral("the body of ");

// Each class declared in src/'s headers, with the classes it derives from.
QHash<QString, QStringList> declaredClasses() {
    // The colon is required, so a class without bases is not recorded. From "class A final :
    // public B, private C {" the first capture is A and the second is the base list, which the
    // next pattern splits into B and C.
    static const QRegularExpression declaration(QStringLiteral("\\bclass\\s+(\\w+)\\s*(?:final\\s*)?:\\s*([^{;]*)\\{"));
    // A base counts only with its access keyword, and keeps its qualifier: "public ns::B" is
    // recorded as ns::B, which doesn't equal a plain B.
    static const QRegularExpression base(QStringLiteral("(?:public|protected|private)\\s+([\\w:]+)"));
    QHash<QString, QStringList> classes;
    QDirIterator it(fromRoot(QStringLiteral("src")), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        for (const QRegularExpressionMatch& m : declaration.globalMatch(readText(it.next()))) {
            QStringList bases;
            for (const QRegularExpressionMatch& b : base.globalMatch(m.captured(2))) bases << b.captured(1);
            classes.insert(m.captured(1), bases);
        }
    return classes;
}

// The classes of src/ whose constructor makes the widget a window: a window type in its base's
// flags or in its own setWindowFlags (the other values of Qt::WindowType are hints).
QSet<QString> classesMadeWindows() {
    // The back reference wants the same name on both sides of "::", as in a constructor. The lazy
    // match ends at the first closing brace in column one, so it relies on the body's inner braces
    // being indented.
    static const QRegularExpression constructor(QStringLiteral("\\b(\\w+)::\\1\\(.*?\\n\\}"),
                                                QRegularExpression::DotMatchesEverythingOption);
    // The first branch stays in the initializer list by stopping at a brace or semicolon. The
    // second wants a space, semicolon or brace before setWindowFlags, so a call through "->" on
    // another widget isn't taken. The last boundary rejects hints: Qt::WindowStaysOnTopHint
    // doesn't match Window.
    static const QRegularExpression ownWindowType(
        QStringLiteral("(?:\\)\\s*:\\s*\\w+\\([^;{]*|[\\s;{]setWindowFlags\\([^;]*)"
                       "\\bQt::(?:Window|Dialog|Sheet|Drawer|Popup|Tool|ToolTip|SplashScreen)\\b"));
    QSet<QString> windows;
    QDirIterator it(fromRoot(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        for (const QRegularExpressionMatch& m : constructor.globalMatch(readText(it.next())))
            if (m.captured(0).contains(ownWindowType)) windows.insert(m.captured(1));
    return windows;
}

// The top-level window classes of src/: those derived from QDialog or QMainWindow, however far
// down, and the widgets their constructor makes windows (the splash).
QStringList windowClasses() {
    const QHash<QString, QStringList> classes = declaredClasses();
    QSet<QString> windows{QStringLiteral("QDialog"), QStringLiteral("QMainWindow")};
    // The hash has no useful order, so passes repeat until one adds nothing. If B derives from A
    // and A from QDialog, and B is visited first, pass one adds A, pass two adds B and pass three
    // ends the loop. Starting at -1 makes the first pass run.
    for (qsizetype before = -1; before != windows.size();) {
        before = windows.size();
        for (auto it = classes.begin(); it != classes.end(); ++it)
            for (const QString& b : it.value())
                if (windows.contains(b)) windows.insert(it.key());
    }
    // The two seeds are Qt's classes and would otherwise be reported as lacking a row.
    windows.remove(QStringLiteral("QDialog"));
    windows.remove(QStringLiteral("QMainWindow"));
    for (const QString& made : classesMadeWindows())
        if (classes.contains(made)) windows.insert(made);
    return QStringList(windows.begin(), windows.end());
}

QString srcFileText(const QString& baseName) {
    QString text;
    QDirIterator it(fromRoot(QStringLiteral("src")),
                    {baseName + QStringLiteral(".cpp"), baseName + QStringLiteral(".h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) text += readText(it.next());
    return text;
}

// An "Other windows" row: the class in its folder, its caption, its openers or the windows built on it, its tests.
QString otherProblems(const QStringList& c) {
    // The cells are read unchecked, so the caller passes only rows of kOtherCells cells.
    const QString &caption = c[0], &cls = c[1], &folder = c[2], &openedBy = c[3];
    const QString text = folderText(folder);
    QStringList found;
    if (!declaresClass(text, cls)) found << QStringLiteral("no class %1 in src/%2").arg(cls, folder);
    if (caption != QLatin1String("-") && !text.contains(quoted(caption)))
        found << QStringLiteral("caption \"%1\" is not in its code").arg(caption);
    const QHash<QString, QStringList> classes = declaredClasses();
    const bool body = openedBy.startsWith(kBodyOf);
    for (const QString& name : listed(body ? openedBy.mid(kBodyOf.size()) : openedBy)) {
        // Only direct bases are looked at, so a window derived through a class in between is
        // reported. An unknown name has no bases and is reported too.
        if (body && !classes.value(name).contains(cls)) found << QStringLiteral("%1 is not built on %2").arg(name, cls);
        if (!body && !namesWord(srcFileText(name), cls))
            found << QStringLiteral("no file %1 in src/ names %2").arg(name, cls);
    }
    found += testsNotNaming(listed(c[4]), cls);
    return found.join(QStringLiteral("; "));
}

// What a table's first cells lack and hold besides the names the program has.
QString differences(QStringList mapped, const QStringList& actual, const QString& what) {
    // Each actual name uses up one row, so a repeated row is left over and reported. Rows A, A, B
    // against names A, C give C without a row, and A, B as rows of nothing.
    QStringList missing;
    for (const QString& name : actual)
        if (!mapped.removeOne(name)) missing << name;
    QStringList found;
    if (!missing.isEmpty())
        found << QStringLiteral("%1 without a row: %2").arg(what, missing.join(QStringLiteral(", ")));
    if (!mapped.isEmpty()) found << QStringLiteral("rows of no %1: %2").arg(what, mapped.join(QStringLiteral(", ")));
    return found.join(QStringLiteral("; "));
}

// The dialog choices and the site a chosen template depends on.
QVector<frmViewInputs> templateChoices() {
    // One set keeps its defaults and one has choices made, so a report that picks its template by
    // them is asked both ways.
    frmViewInputs plain;
    frmViewInputs chosen;
    chosen.ReportType = 1;
    chosen.DispenserCode = QStringLiteral("1001");
    chosen.Shift = QStringLiteral("1");
    return {plain, chosen};
}

}  // namespace

// docs/WINDOWS.md says where each window lives and what tests, prints and calls it.
class WindowMap : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row. The catalogue test below
    // changes the global gClientCode and doesn't put it back itself.
    void cleanup() { resetRunState(); }

    // The row checks loop over what they are given and would pass on an empty table, so the two
    // main tables are required here.
    void tablesHaveTheirRows() {
        QVERIFY2(!tableRows(QStringLiteral("Windows")).isEmpty(), "docs/WINDOWS.md has no windows table");
        QVERIFY2(!tableRows(QStringLiteral("Reports")).isEmpty(), "docs/WINDOWS.md has no reports table");
        const QStringList found = malformed(QStringLiteral("Windows"), kWindowCells) +
                                  malformed(QStringLiteral("Other windows"), kOtherCells) +
                                  malformed(QStringLiteral("Reports"), kReportCells);
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("rows with too few or too many cells:\n") + found.join(QLatin1Char('\n'))));
    }

    void everyOpenedWindowHasOneRow() {
        QStringList mapped;
        for (const WindowRow& row : windowRows()) mapped << row.window;
        QVERIFY(!mapped.isEmpty());
        const QString found = differences(mapped, processingWindowNames(), QStringLiteral("windows"));
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    void everyWindowClassHasOneRow() {
        QStringList mapped;
        // Windows that share a class have a row each, so the class is taken once from this table.
        // The next loop doesn't filter, so a class listed in both tables, or twice in the second,
        // is reported.
        for (const WindowRow& row : windowRows())
            if (!mapped.contains(row.cls)) mapped << row.cls;
        for (const QStringList& cells : tableRows(QStringLiteral("Other windows"))) mapped << cells.value(1);
        const QString found = differences(mapped, windowClasses(), QStringLiteral("window classes"));
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // A widget its constructor makes a window is one; a widget inside a window is not.
    void widgetsShownAsWindowsAreWindowClasses_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("window");
        QTest::newRow("splash") << "frmSplash" << true;
        QTest::newRow("main window") << "frmPharma" << true;
        QTest::newRow("dialog") << "frmOptions" << true;
        // The false rows guard against patterns that match too much, as the true rows do against
        // too little.
        QTest::newRow("report pages") << "ReportPreview" << false;
        QTest::newRow("assistant in its window") << "Assistant" << false;
        QTest::newRow("grid") << "FlexGrid" << false;
    }

    void widgetsShownAsWindowsAreWindowClasses() {
        QFETCH(QString, cls);
        QTEST(windowClasses().contains(cls), "window");
    }

    void eachOtherRowSaysWhereItsWindowIs() {
        QStringList found;
        for (const QStringList& cells : tableRows(QStringLiteral("Other windows")))
            if (cells.size() == kOtherCells)
                if (const QString p = otherProblems(cells); !p.isEmpty()) found << cells[1] + QStringLiteral(": ") + p;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void eachRowSaysWhereItsWindowIs() {
        QStringList found;
        for (const WindowRow& row : windowRows())
            if (const QString p = problems(row); !p.isEmpty()) found << row.window + QStringLiteral(": ") + p;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void everyCatalogueReportHasItsRow() {
        QStringList mapped;
        for (const QStringList& cells : tableRows(QStringLiteral("Reports"))) mapped << cells.value(0);
        QStringList codes;
        // Codes are compared as text, so a cell has to hold 7 and not 07.
        for (qint16 code : catalogueCodes()) codes << QString::number(code);
        const QString found = differences(mapped, codes, QStringLiteral("codes"));
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    void eachReportRowAgreesWithTheCatalogue() {
        QStringList found;
        for (const QStringList& cells : tableRows(QStringLiteral("Reports"))) {
            const CatalogueEntry* entry = findCatalogueEntry(cells.value(0).toShort());
            // A code the catalogue lacks is left to the test above, and a wrong cell count to
            // tablesHaveTheirRows.
            if (!entry || cells.size() != kReportCells) continue;
            const QString caption = cells.value(1) == QLatin1String("-") ? QString() : cells.value(1);
            if (caption != entry->caption)
                found << QStringLiteral("%1: the catalogue's caption is \"%2\"").arg(cells[0], entry->caption);
            const QStringList templates = listed(cells.value(2));
            for (const QString& file : templates)
                if (!QFile::exists(fromRoot(QStringLiteral("reports/") + file)))
                    found << QStringLiteral("%1: no reports/%2").arg(cells[0], file);
            // The site is passed through the global, so it has to be set before templateFile is
            // asked. Two sites with two sets of choices make four lookups for each report, and the
            // row must list each answer.
            for (const QString& site : {QString(), QStringLiteral("KEJ")}) {
                gClientCode = site;
                for (const frmViewInputs& inputs : templateChoices())
                    if (const QString file = entry->templateFile(inputs); !templates.contains(file))
                        found << QStringLiteral("%1: the catalogue gives %2").arg(cells[0], file);
            }
        }
        // The same unlisted template can come back from several of the four lookups.
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file.
TABLORA_TEST(WindowMap)
#include "tst_WindowMap.moc"
