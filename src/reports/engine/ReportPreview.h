#pragma once
#include "platform/Refusal.h"
#include "reports/engine/Report.h"

#include <QWidget>
#include <functional>
#include <utility>

class QHBoxLayout;
class QIcon;
class QKeySequence;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tablora {

class PageView;

// The report viewer of the report windows: the pages as they print, painted
// as they scroll into view, with the page shown and their count, a box to go
// to a page, the zooms, the group tree (shown while the report has groups,
// unless switched off) that goes to a group's page, and a Print button.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    void setReport(ReportPtr report);
    ReportPtr report() const { return m_report; }
    // Whether the group tree shows when the report has groups.
    void setGroupTreeVisible(bool visible);
    void setFitToWidth(bool fit);
    int pageCount() const;
    PageView* pages() const { return m_pages; }
    // The box a page number is typed in; Enter there goes to the page.
    QLineEdit* pageBox() const { return m_pageBox; }

    // The viewer's print command: one copy of the shown report on the default
    // printer, without asking. Errors pass to the caller.
    void PrintReport();
    // A window with print buttons of its own hides the viewer's and puts its own first on the toolbar.
    void setPrintButtonVisible(bool visible);
    void addLeadingTool(QWidget* tool);
    // Why the report was not laid out (Cancel on its progress), once; empty when it was.
    Refusal takeStop() { return std::exchange(m_stop, Refusal()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addMoves();
    void addZooms();
    // A tool button of the viewer, its keys working wherever the focus is in it.
    void addTool(const QString& name, const QString& text, const QIcon& icon, const QList<QKeySequence>& keys,
                 const std::function<void()>& command);
    void fillGroupTree();
    void showGroupTree();
    void showPageNumber(int page);
    void goToTypedPage();
    void goToGroup(const QTreeWidgetItem* item);
    void printButton_Click();

    ReportPtr m_report;
    PageView* m_pages = nullptr;
    QTreeWidget* m_tree = nullptr;
    QToolButton* m_print = nullptr;
    QLabel* m_pageNumber = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QHBoxLayout* m_tools = nullptr;
    int m_leadingTools = 0;
    bool m_treeWanted = true;
    Refusal m_stop;
};

}  // namespace tablora
