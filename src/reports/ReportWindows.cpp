/*
 * Gives a map from window names to the functions that open those report windows. Most names lead
 * to the window's own open function, while the stock card and the audit trail share showModeless,
 * which ignores the settings it is given. The map is built anew on each call.
 */
#include "reports/ReportWindows.h"
#include "reports/frmAuditTrail.h"
#include "reports/frmDispReport.h"
#include "reports/frmEmployeeReport.h"
#include "reports/frmLocDateRange.h"
#include "reports/frmPDEA.h"
#include "reports/frmPostedDrugs.h"
#include "reports/frmReportDateRange.h"
#include "reports/frmReportEcart.h"
#include "reports/frmReportFilter.h"
#include "reports/frmReports.h"
#include "reports/frmReportsRange.h"
#include "reports/frmStockCard.h"
#include "reports/frmVerification.h"

#include <QApplication>
#include <QWidget>

namespace tablora {

namespace {

// A window that does not keep its opener waiting; it goes when closed. Asked for again while
// it is open, the same window comes forward with what it shows.
template <class Window>
bool showModeless(const QMap<QString, QString>&) {
    Window* window = nullptr;
    // Hidden windows are passed over, because a closed one may still be listed until its delayed
    // deletion runs. If several are visible, the last one found is used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<Window*>(w); open && open->isVisible()) window = open;
    if (!window) {
        window = new Window(QApplication::activeWindow());
        // Without this, each closed window would stay in memory, hidden, for as long as its parent
        // lives.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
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
