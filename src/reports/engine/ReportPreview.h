#pragma once
#include "platform/Refusal.h"
#include "reports/engine/Report.h"

#include <QWidget>
#include <utility>

class QLabel;
class QToolButton;
class QTreeWidget;

namespace tablora {

class PageView;

// The report viewer of the report windows: the pages as they print, painted
// as they scroll into view, with the page shown and their count, an optional
// group tree that jumps to a group's page, and a Print button.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    void setReport(ReportPtr report);
    ReportPtr report() const { return m_report; }
    void setGroupTreeVisible(bool visible);
    void setFitToWidth(bool fit);
    int pageCount() const;
    PageView* pages() const { return m_pages; }

    // The viewer's print command: one copy of the shown report on the default
    // printer, without asking. Errors pass to the caller.
    void PrintReport();
    // A window with print buttons of its own hides the viewer's.
    void setPrintButtonVisible(bool visible);
    // Why the report was not laid out (Cancel on its progress), once; empty when it was.
    Refusal takeStop() { return std::exchange(m_stop, Refusal()); }

private:
    void fillGroupTree();
    void showPageNumber(int page);
    void printButton_Click();

    ReportPtr m_report;
    PageView* m_pages = nullptr;
    QTreeWidget* m_tree = nullptr;
    QToolButton* m_print = nullptr;
    QLabel* m_pageNumber = nullptr;
    Refusal m_stop;
};

}  // namespace tablora
