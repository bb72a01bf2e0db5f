#pragma once
#include "platform/Refusal.h"
#include "reports/engine/Report.h"

#include <QPrinter>
#include <QWidget>
#include <utility>

class QPrintPreviewWidget;
class QToolButton;
class QTreeWidget;

namespace tablora {

// The report viewer of the report windows: the pages as they print, with an
// optional group tree that jumps to a group's page, and a Print button.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    void setReport(ReportPtr report);
    ReportPtr report() const { return m_report; }
    void setGroupTreeVisible(bool visible);
    void setFitToWidth(bool fit);
    int pageCount() const;
    QPrintPreviewWidget* pages() const { return m_preview; }

    // The viewer's print command: one copy of the shown report on the default
    // printer, without asking. Errors pass to the caller.
    void PrintReport();
    // A window with print buttons of its own hides the viewer's.
    void setPrintButtonVisible(bool visible);
    // Why the pages were not all painted (Cancel on their progress), once; empty when they were.
    Refusal takeStop() { return std::exchange(m_stop, Refusal()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGroupTree();
    // Fitting a page scales it about its middle: the view goes back to the current page's top-left corner.
    void showPageTopLeft();
    void printButton_Click();

    ReportPtr m_report;
    QPrinter m_printer{QPrinter::ScreenResolution};
    QPrintPreviewWidget* m_preview = nullptr;
    QTreeWidget* m_tree = nullptr;
    QToolButton* m_print = nullptr;
    Refusal m_stop;
};

}  // namespace tablora
