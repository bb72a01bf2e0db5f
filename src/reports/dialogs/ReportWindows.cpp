/*
 * Links each report window's name to a function that opens it, for callers that know a window only
 * by its name. Eleven entries use the window class's own open function; frmStockCard and
 * frmAuditTrail use the template here, which keeps at most one visible window of its type in use.
 * A new report window becomes reachable by name once it has an entry in this map.
 */
#include "reports/dialogs/ReportWindows.h"
#include "reports/dialogs/frmAuditTrail.h"
#include "reports/dialogs/frmDispReport.h"
#include "reports/dialogs/frmEmployeeReport.h"
#include "reports/dialogs/frmLocDateRange.h"
#include "reports/dialogs/frmPDEA.h"
#include "reports/dialogs/frmPostedDrugs.h"
#include "reports/dialogs/frmReportDateRange.h"
#include "reports/dialogs/frmReportEcart.h"
#include "reports/dialogs/frmReportFilter.h"
#include "reports/dialogs/frmReports.h"
#include "reports/dialogs/frmReportsRange.h"
#include "reports/dialogs/frmStockCard.h"
#include "reports/dialogs/frmVerification.h"

#include <QApplication>
#include <QWidget>

namespace tablora {

namespace {

// A window that does not keep its opener waiting; it goes when closed. Asked for again while
// it is open, the same window comes forward with what it shows.
template <class Window>
bool showModeless(const QMap<QString, QString>&) {
    Window* window = nullptr;
    // qobject_cast picks out windows of this exact type or a subclass. The visibility test matters
    // because a window closed a moment ago can still be in the list while it waits to be deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<Window*>(w); open && open->isVisible()) window = open;
    if (!window) {
        // The active window becomes the parent, so this window is destroyed with it if it is still
        // open then.
        window = new Window(QApplication::activeWindow());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Showing a minimized window does not restore it, so that state is removed first and the
    // others are kept.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    // The call returns while the window is still open, so false says nothing about what the user
    // does in it.
    return false;
}

}  // namespace

QMap<QString, ReportWindowOpener> reportWindowOpeners() {
    return {{QStringLiteral("frmReportsRange"), &frmReportsRange::open},
            {QStringLiteral("frmReports"), &frmReports::open},
            {QStringLiteral("frmReportDateRange"), &frmReportDateRange::open},
            {QStringLiteral("frmReportEcart"), &frmReportEcart::open},
            {QStringLiteral("frmReportFilter"), &frmReportFilter::open},
            {QStringLiteral("frmLocDateRange"), &frmLocDateRange::open},
            {QStringLiteral("frmPDEA"), &frmPDEA::open},
            {QStringLiteral("frmDispReport"), &frmDispReport::open},
            {QStringLiteral("frmPostedDrugs"), &frmPostedDrugs::open},
            {QStringLiteral("frmVerification"), &frmVerification::open},
            {QStringLiteral("frmEmployeeReport"), &frmEmployeeReport::open},
            {QStringLiteral("frmStockCard"), &showModeless<frmStockCard>},
            {QStringLiteral("frmAuditTrail"), &showModeless<frmAuditTrail>}};
}

}  // namespace tablora
