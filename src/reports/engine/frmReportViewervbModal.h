/*
 * Builds the viewer window with fit-to-width off; nothing here makes it modal, which rests with
 * how it is shown.
 */
#pragma once
#include "reports/engine/ReportViewerWindow.h"

namespace tablora {

class frmReportViewervbModal : public ReportViewerWindow {
    Q_OBJECT
public:
    explicit frmReportViewervbModal(ReportPtr report, QWidget* parent = nullptr)
        : ReportViewerWindow(QStringLiteral("frmReportViewervbModal"), std::move(report), false, parent) {}
};

}  // namespace tablora
