#include "saves/SaveScenes.h"

#include "app/clsPharmaSwitches.h"
#include "support/FailingPrintouts.h"
#include "support/PrintServer.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace tablora;
using namespace tablora::test;

namespace {

// A save that prints: its scene, the press of the command that saves and prints (none: the scene's own),
// and whether the print goes through a preview where the pharmacist presses Print.
struct PrintingSave {
    std::function<Scene()> open;
    std::function<void(QWidget*)> press;
    bool preview = false;
};

const QMap<QString, PrintingSave>& printingSaves() {
    static const QMap<QString, PrintingSave> saves{
        {"charge slip", {[] { return wardRequest(true); }, {}, false}},
        {"charge slip previewed", {[] { return wardRequest(true); }, {}, true}},
        {"assessment slip", {[] { return assessment(true, false); }, {}, false}},
        {"assessment slip previewed", {[] { return assessment(true, false); }, {}, true}},
        {"receipt", {noteSale, {}, false}},
        {"replacement receipt",
         {cashReplacement, [](QWidget* w) { click(static_cast<frmCashReplace*>(w)->cmdPrintSave); }, false}},
        {"credit advice",
         {creditAdvice, [](QWidget* w) { click(static_cast<frmReturnCash*>(w)->cmdPrintSave); }, true}},
        {"surcharge slip", {surcharge, {}, false}},
    };
    return saves;
}

// The preview's Print, in the report window the slip printers share or in the viewer; a window shown
// before the preview (the number saved) is closed, and the press waits for the preview.
void pressPrintInPreview(QDialog* shown) {
    if (shown->objectName() == "frmView") return shown->findChild<QPushButton*>("cmdPrint")->click();
    if (shown->objectName() == "frmReportViewer") return shown->findChild<QToolButton*>("cmdPrintReport")->click();
    Prompt::queueDialog(pressPrintInPreview);
}

}  // namespace

// Every kind of save that prints, with the print server silent: the window lives on while it waits, and the
// save tells one outcome, its own: saved under its number, not printed and why, the PDF kept and where to
// reprint it; nothing prints once the server answers again.
class SavesWithTheServerSilent : public QObject {
    Q_OBJECT
private slots:
    void init() { useSourceReports(); }

    void eachSaveTellsItsPrintsOutcome_data() {
        QTest::addColumn<QString>("save");
        for (auto it = printingSaves().cbegin(); it != printingSaves().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void eachSaveTellsItsPrintsOutcome() {
        QFETCH(QString, save);
        const PrintingSave& kind = printingSaves()[save];
        Scene scene = kind.open();
        if (kind.preview) {
            scene.fixture->exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('16', 1)");
            LoadSwitches();
            Prompt::queueDialog(pressPrintInPreview);
        }
        const PrintoutsFolder folder(false);
        const ShortPrintServerWaits waits;
        PrintServer server({{"Ward_Laser", true}});
        server.freeze();
        const WindowTimer timer;
        if (kind.press)
            kind.press(scene.window.get());
        else
            scene.save();
        QVERIFY(timer.fired);
        QVERIFY2(Prompt::shownTexts().contains("Waiting for the print server..."),
                 qPrintable(Prompt::shownTexts().join(" | ")));
        // The save's own words stand beside it (a request's "Saved Request Under Patient"); its print is told once.
        const QStringList told = shownMessages().filter("print");
        QCOMPARE(told.size(), 1);
        const QRegularExpressionMatch outcome =
            QRegularExpression(
                "^The .+ saved under [^,]+, but its (slip|receipt) could not be printed: The print "
                "server does not answer; the printout was kept as the PDF file (.+\\.pdf)\\. "
                "(Reprint it from .+|No list reprints it)\\.$")
                .match(told.first());
        QVERIFY2(outcome.hasMatch(), qPrintable(told.first()));
        QCOMPARE(QStringList{QDir::toNativeSeparators(folder.pdfFiles().value(0))}, QStringList{outcome.captured(2)});
        QVERIFY(QFileInfo(outcome.captured(2)).size() > 0);
        server.thaw();
        QCOMPARE(server.jobs().size(), 0);
    }
};

TABLORA_TEST(SavesWithTheServerSilent)
#include "tst_SavesWithTheServerSilent.moc"
