#pragma once
#include "platform/Refusal.h"
#include "reports/engine/Report.h"

#include <QDialog>

namespace tablora {

class ReportPreview;

// A maximised window showing the report it was made with; closing it
// releases that report. The two viewer windows differ only in the zoom. Its
// report cancelled while it was laid out closes it, and it says so.
class ReportViewerWindow : public QDialog {
    Q_OBJECT
public:
    ~ReportViewerWindow() override;
    bool ShowGroupTree = false;
    ReportPreview* CRViewer1 = nullptr;

protected:
    ReportViewerWindow(const QString& name, ReportPtr report, bool fitToWidth, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    ReportPtr m_report;
    // Told as the window closes, once.
    Refusal m_stop;
};

}  // namespace tablora
