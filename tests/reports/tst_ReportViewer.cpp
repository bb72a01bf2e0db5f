#include "platform/Prompt.h"
#include "reports/ReportTestSupport.h"
#include "reports/engine/PageView.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportService.h"
#include "reports/engine/frmView.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace tablora;
using namespace tablora::test;

namespace {

constexpr int kLast = -1;  // the report's last page, in a table

// A ward's list of some twenty pages under five nurses.
ReportPtr longWardList(Fixture& f, const QTemporaryDir& dir) {
    addWardLines(f, {{"ANNE", 200}, {"BEA", 150}, {"CORA", 250}, {"DINA", 100}, {"EVA", 300}});
    writeFile(dir.filePath("List.rpt"), kWardList);
    return OpenReportWithParameters(dir.filePath("List.rpt"), {});
}

// The page (from 1) that fills most of the view, as the reader sees it.
int pageMostInView(const PageView* view) {
    int best = 0;
    qint64 bestArea = 0;
    for (int i = 0; i < view->pageCount(); ++i) {
        const QRect shown = view->pageRect(i) & view->viewport()->rect();
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > bestArea) best = i + 1, bestArea = area;
    }
    return best;
}

// The viewer in a window of its own, showing a long report, as a reader meets it.
struct ShownViewer {
    explicit ShownViewer(const ReportPtr& report) {
        preview.resize(900, 700);
        preview.setReport(report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
    }
    PageView* pages() const { return preview.pages(); }
    int last() const { return preview.pageCount(); }
    int page(int wanted) const { return wanted == kLast ? last() : wanted; }
    QString told() const { return preview.findChild<QLabel*>("lblPage")->text(); }
    QString tellsOf(int page) const { return QString("Page %1 of %2").arg(page).arg(last()); }
    QLineEdit* pageBox() const { return preview.findChild<QLineEdit*>("txtPage"); }
    void click(const char* button) const { QTest::mouseClick(preview.findChild<QToolButton*>(button), Qt::LeftButton); }
    void turnWheel(int notches, Qt::KeyboardModifiers modifiers) const {
        const QPointF middle = pages()->viewport()->rect().center();
        QWheelEvent turn(middle, pages()->viewport()->mapToGlobal(middle), {}, QPoint(0, notches * 120), Qt::NoButton,
                         modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pages()->viewport(), &turn);
    }

    ReportPreview preview;
};

// The viewer's visible parts that the window's own buttons lie over.
QStringList coveredBy(const QWidget* window, const QList<QWidget*>& buttons) {
    QStringList covered;
    const auto where = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
    for (const QWidget* button : buttons)
        for (const QWidget* part :
             window->findChild<ReportPreview*>()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (part != button && part->isVisible() && where(part).intersects(where(button)))
                covered << button->objectName() + " over " + part->objectName();
    return covered;
}

// The page named, the page shown and the page box agree.
#define QCOMPARE_SHOWN(viewer, expected)                                 \
    do {                                                                 \
        QCOMPARE((viewer).told(), (viewer).tellsOf(expected));           \
        QCOMPARE(pageMostInView((viewer).pages()), expected);            \
        QCOMPARE((viewer).pageBox()->text(), QString::number(expected)); \
    } while (false)

}  // namespace

// The report viewer as a reader moves through a long report: by keys, the page box, the zooms and the group tree.
class ReportViewer : public QObject {
    Q_OBJECT
private slots:
    void keysGoByWholePages_data() {
        QTest::addColumn<bool>("fitToWidth");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Home") << false << 5 << int(Qt::Key_Home) << 1;
        QTest::newRow("End") << false << 1 << int(Qt::Key_End) << kLast;
        QTest::newRow("Page Down") << false << 1 << int(Qt::Key_PageDown) << 2;
        QTest::newRow("Page Up") << false << 5 << int(Qt::Key_PageUp) << 4;
        QTest::newRow("Page Up on the first") << false << 1 << int(Qt::Key_PageUp) << 1;
        QTest::newRow("Page Down on the last") << false << kLast << int(Qt::Key_PageDown) << kLast;
        QTest::newRow("Page Down, a page taller than the view") << true << 1 << int(Qt::Key_PageDown) << 2;
        QTest::newRow("Page Up, a page taller than the view") << true << 5 << int(Qt::Key_PageUp) << 4;
        QTest::newRow("End, a page taller than the view") << true << 2 << int(Qt::Key_End) << kLast;
        QTest::newRow("Home, a page taller than the view") << true << kLast << int(Qt::Key_Home) << 1;
    }
    void keysGoByWholePages() {
        QFETCH(bool, fitToWidth);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Fixture f;
        QTemporaryDir dir;
        ShownViewer viewer(longWardList(f, dir));
        QVERIFY2(viewer.last() >= 10, qPrintable(QString::number(viewer.last())));
        viewer.preview.setFitToWidth(fitToWidth);
        viewer.pages()->setCurrentPage(viewer.page(from));
        QCOMPARE_SHOWN(viewer, viewer.page(from));
        QTest::keyClick(viewer.pages(), Qt::Key(key));
        QCOMPARE_SHOWN(viewer, viewer.page(to));
    }

    // Wherever the scroll bar leaves the view, even with its top between two pages.
    void thePageNamedIsTheOneMostInView_data() {
        QTest::addColumn<bool>("fitToWidth");
        QTest::addColumn<int>("page");     // the page the view's top stands on or just above
        QTest::addColumn<double>("into");  // how far into it, in its heights; below 0 in the gap above it
        QTest::newRow("the top between pages 1 and 2") << true << 2 << -0.002;
        QTest::newRow("a third into page 2") << true << 2 << 0.33;
        QTest::newRow("most of page 3 gone") << true << 3 << 0.9;
        QTest::newRow("whole pages, between pages 1 and 2") << false << 2 << -0.002;
        QTest::newRow("whole pages, a quarter into page 2") << false << 2 << 0.25;
        QTest::newRow("whole pages, three quarters into page 2") << false << 2 << 0.75;
    }
    void thePageNamedIsTheOneMostInView() {
        QFETCH(bool, fitToWidth);
        QFETCH(int, page);
        QFETCH(double, into);
        Fixture f;
        QTemporaryDir dir;
        ShownViewer viewer(longWardList(f, dir));
        viewer.preview.setFitToWidth(fitToWidth);
        QScrollBar* bar = viewer.pages()->verticalScrollBar();
        const QRect top = viewer.pages()->pageRect(page - 1);
        bar->setValue(bar->value() + top.top() + qRound(into * top.height()));
        const int most = pageMostInView(viewer.pages());
        QVERIFY(most > 1);
        QCOMPARE(viewer.told(), viewer.tellsOf(most));
        QCOMPARE(viewer.pages()->currentPage(), most);
    }

    void aTypedPageIsShown_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("to");
        QTest::newRow("a page") << "7" << 7;
        QTest::newRow("the last") << "9999" << kLast;
        QTest::newRow("none before the first") << "0" << 1;
        QTest::newRow("nothing typed") << "" << 3;
        QTest::newRow("letters are not taken") << "x" << 3;
    }
    void aTypedPageIsShown() {
        QFETCH(QString, typed);
        QFETCH(int, to);
        Fixture f;
        QTemporaryDir dir;
        ShownViewer viewer(longWardList(f, dir));
        viewer.pages()->setCurrentPage(3);
        QTest::keyClick(viewer.pages(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), viewer.pageBox());
        QTest::keyClick(viewer.pageBox(), Qt::Key_Backspace);
        QTest::keyClicks(viewer.pageBox(), typed);
        QTest::keyClick(viewer.pageBox(), Qt::Key_Return);
        QCOMPARE_SHOWN(viewer, viewer.page(to));
        // The reader's keys move on from there.
        QCOMPARE(QApplication::focusWidget(), viewer.pages());
    }

    // A zoom keeps the page read in the view.
    void theZoomsKeepThePage_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("larger");
        QTest::newRow("Ctrl++") << "Ctrl++" << true;
        QTest::newRow("Ctrl+=") << "Ctrl+=" << true;
        QTest::newRow("Ctrl+-") << "Ctrl+-" << false;
        QTest::newRow("Ctrl and the wheel up") << "wheel up" << true;
        QTest::newRow("Ctrl and the wheel down") << "wheel down" << false;
        QTest::newRow("the Zoom In button") << "cmdZoomIn" << true;
        QTest::newRow("the Zoom Out button") << "cmdZoomOut" << false;
    }
    void theZoomsKeepThePage() {
        QFETCH(QString, how);
        QFETCH(bool, larger);
        Fixture f;
        QTemporaryDir dir;
        ShownViewer viewer(longWardList(f, dir));
        viewer.pages()->setCurrentPage(4);
        const int before = viewer.pages()->pageRect(0).width();
        if (how == "wheel up" || how == "wheel down")
            viewer.turnWheel(how == "wheel up" ? 1 : -1, Qt::ControlModifier);
        else if (how.startsWith("cmd"))
            viewer.click(qPrintable(how));
        else
            QTest::keySequence(viewer.pages(), QKeySequence(how));
        const int after = viewer.pages()->pageRect(0).width();
        QVERIFY2(larger ? after > before : after < before, qPrintable(QString("%1 to %2").arg(before).arg(after)));
        QCOMPARE_SHOWN(viewer, 4);
    }

    void theWheelAloneScrolls() {
        Fixture f;
        QTemporaryDir dir;
        ShownViewer viewer(longWardList(f, dir));
        const int width = viewer.pages()->pageRect(0).width();
        viewer.turnWheel(-1, Qt::NoModifier);
        QCOMPARE(viewer.pages()->pageRect(0).width(), width);
        QVERIFY(viewer.pages()->verticalScrollBar()->value() > 0);
    }

    void theFitsShowTheWidthOrTheWholePage_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("width");
        QTest::newRow("Ctrl+2") << "Ctrl+2" << true;
        QTest::newRow("the Fit Width button") << "cmdFitWidth" << true;
        QTest::newRow("Ctrl+0") << "Ctrl+0" << false;
        QTest::newRow("the Whole Page button") << "cmdWholePage" << false;
    }
    void theFitsShowTheWidthOrTheWholePage() {
        QFETCH(QString, how);
        QFETCH(bool, width);
        Fixture f;
        QTemporaryDir dir;
        ShownViewer viewer(longWardList(f, dir));
        viewer.pages()->setCurrentPage(3);
        // From a zoom of neither.
        viewer.pages()->zoomIn();
        viewer.pages()->zoomIn();
        if (how.startsWith("cmd"))
            viewer.click(qPrintable(how));
        else
            QTest::keySequence(viewer.pages(), QKeySequence(how));
        // Within a pixel of the room around the page.
        const QRect page = viewer.pages()->pageRect(2), room = viewer.pages()->viewport()->rect();
        const bool widthFits = qAbs(page.width() - (room.width() - 20)) <= 1;
        const bool heightFits = qAbs(page.height() - (room.height() - 20)) <= 1;
        const bool whole = room.adjusted(-1, -1, 1, 1).contains(page) && (widthFits || heightFits);
        QVERIFY2(
            width ? widthFits : whole,
            qPrintable(
                QString("%1x%2 in %3x%4").arg(page.width()).arg(page.height()).arg(room.width()).arg(room.height())));
        QCOMPARE_SHOWN(viewer, 3);
    }

    void aClickOnAGroupGoesToIt() {
        Fixture f;
        QTemporaryDir dir;
        ShownViewer viewer(longWardList(f, dir));
        auto* tree = viewer.preview.findChild<QTreeWidget*>("groupTree");
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 5);
        int dinaPage = 0;
        const ReportDocument& document = *viewer.pages()->document();
        for (int p = 0; p < document.pages.size() && dinaPage == 0; ++p)
            for (const PageItem& item : document.pages[p].items)
                if (item.groupHeader && item.text == "Nurse DINA") dinaPage = p + 1;
        QVERIFY(dinaPage > 2);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(3)).center());
        QCOMPARE_SHOWN(viewer, dinaPage);
    }

    // The report window opens with the keys in its pages; Enter in the page box goes to the page, anywhere else it
    // closes the window as before.
    void theReportWindowTakesTheReadersKeys() {
        Fixture f;
        QTemporaryDir dir;
        frmView& window = frmView::instance();
        window.LoadReport(longWardList(f, dir));
        QStringList told;
        int last = 0;
        bool openAfterTheBox = false;
        QStringList covered;
        Prompt::queueDialog([&](QDialog* d) {
            d->setWindowState(Qt::WindowNoState);
            d->resize(900, 700);
            d->show();
            QVERIFY(QTest::qWaitForWindowActive(d));
            auto* pages = d->findChild<PageView*>();
            auto* label = d->findChild<QLabel*>("lblPage");
            last = pages->pageCount();
            QCOMPARE(QApplication::focusWidget(), pages);
            covered = coveredBy(d, {d->findChild<QWidget*>("cmdPrint"), d->findChild<QWidget*>("cmdMore")});
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            told << label->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), "2");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            told << label->text();
            openAfterTheBox = d->isVisible();
            if (openAfterTheBox) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        Prompt::exec(&window);
        QCOMPARE(told, QStringList({QString("Page %1 of %1").arg(last), QString("Page 2 of %1").arg(last)}));
        QVERIFY(openAfterTheBox);
        QVERIFY(!window.isVisible());
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(", ")));
    }
};

TABLORA_TEST(ReportViewer)
#include "tst_ReportViewer.moc"
