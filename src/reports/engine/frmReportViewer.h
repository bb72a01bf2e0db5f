/*
 * Builds the viewer window with its preview fitted to the width, and moves the report into it.
 */
#pragma once
#include "reports/engine/ReportViewerWindow.h"

namespace tablora {

class frmReportViewer : public ReportViewerWindow {
    Q_OBJECT
public:
    explicit frmReportViewer(ReportPtr report, QWidget* parent = nullptr)
        : ReportViewerWindow(QStringLiteral("frmReportViewer"), std::move(report), true, parent) {}
};

}  // namespace tablora
