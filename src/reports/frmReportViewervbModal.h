/*
 * Like frmReportViewer it is built without a report, but it gives its base false.
 */
#pragma once
#include "reports/ReportViewerWindow.h"

namespace tablora {

class frmReportViewervbModal : public ReportViewerWindow {
    Q_OBJECT
public:
    explicit frmReportViewervbModal(QWidget* parent = nullptr)
        : ReportViewerWindow(QStringLiteral("frmReportViewervbModal"), false, parent) {}
};

}  // namespace tablora
