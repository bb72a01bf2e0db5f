/*
 * Lays a report out when the window is shown, not when it is built, so a caller can still set
 * ShowGroupTree in between. If the user cancels the layout, the refusal waits in m_stop while the
 * show event queues reject(); done() then drops the report, closes the window and tells the
 * refusal.
 */
#include "reports/engine/ReportViewerWindow.h"
#include "platform/WindowFont.h"
#include "reports/engine/ReportPreview.h"

#include <QFont>
#include <QVBoxLayout>
#include <utility>

namespace tablora {

ReportViewerWindow::ReportViewerWindow(const QString& name, ReportPtr report, bool fitToWidth, QWidget* parent)
    : QDialog(parent), m_report(std::move(report)) {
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
    CRViewer1->setReport(m_report);
    CRViewer1->setGroupTreeVisible(ShowGroupTree);
    QDialog::showEvent(event);
    // A report cancelled while it was laid out: no half of it is shown.
    m_stop = CRViewer1->takeStop();
    if (m_stop) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void ReportViewerWindow::done(int result) {
    m_report.reset();
    QDialog::done(result);
    // The member is emptied before the message, so a done() entered again finds no refusal to
    // repeat.
    std::exchange(m_stop, Refusal()).tell();
}

}  // namespace tablora
