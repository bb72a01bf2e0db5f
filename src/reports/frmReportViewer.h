/*
 * A viewer window built without a report; its base gets its name and true.
 */
#pragma once
#include "reports/ReportViewerWindow.h"

namespace tablora {

class frmReportViewer : public ReportViewerWindow {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr)
        : ReportViewerWindow(QStringLiteral("frmReportViewer"), true, parent) {}
};

}  // namespace tablora
