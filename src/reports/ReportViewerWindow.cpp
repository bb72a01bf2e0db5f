/*
 * Shows the report held in gCurrentReport in a maximized dialog. The global and ShowGroupTree are
 * read as the window is shown, so both must be set before that.
 */
#include "reports/ReportViewerWindow.h"
#include "platform/WindowFont.h"
#include "reports/ReportPreview.h"
#include "reports/ReportService.h"

#include <QFont>
#include <QVBoxLayout>

namespace tablora {

ReportViewerWindow::ReportViewerWindow(const QString& name, bool fitToWidth, QWidget* parent) : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Form1"));
    setFont(windowFont());
    setWindowState(Qt::WindowMaximized);
    CRViewer1 = new ReportPreview(this);
    CRViewer1->setFitToWidth(fitToWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer1);
}

ReportViewerWindow::~ReportViewerWindow() = default;

void ReportViewerWindow::showEvent(QShowEvent* event) {
    CRViewer1->setReport(gCurrentReport);
    CRViewer1->setGroupTreeVisible(ShowGroupTree);
    QDialog::showEvent(event);
}

void ReportViewerWindow::done(int result) {
    // Accepting, rejecting and closing a visible QDialog all come through done, so the global is
    // released whichever way the user leaves.
    gCurrentReport.reset();
    QDialog::done(result);
}

}  // namespace tablora
