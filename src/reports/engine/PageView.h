#pragma once
#include "reports/engine/Report.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <memory>

namespace tablora {

// The pages of a laid-out report one under the other, scaled to the view's
// width or to show a whole page. Only the pages in view are painted, as they
// scroll in: a report of thousands of pages shows as fast as one of two.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    void setDocument(std::shared_ptr<const ReportDocument> document);
    const ReportDocument* document() const { return m_document.get(); }
    void setFitToWidth(bool fit);
    int pageCount() const;
    // The page (from 1) that fills the view's middle; 0 without pages.
    int currentPage() const;
    // Shows the page's top-left corner.
    void setCurrentPage(int page);
    // Where page `index` (from 0) is, in the viewport's pixels.
    QRect pageRect(int index) const;

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pageSize() const;
    int pageStep() const { return pageSize().height() + kGap; }
    void fitPages();

    static constexpr int kGap = 10;  // between pages, and around them
    std::shared_ptr<const ReportDocument> m_document;
    bool m_fitToWidth = false;
    double m_scale = 1;
    int m_shownPage = 0;
};

}  // namespace tablora
