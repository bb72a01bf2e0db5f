#pragma once
#include "reports/engine/Report.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <memory>

namespace tablora {

// The pages of a laid-out report one under the other, scaled to the view's
// width, to show a whole page, or zoomed. Only the pages in view are painted,
// as they scroll in: a report of thousands of pages shows as fast as one of
// two. Home and End go to the first and last page, Page Up and Page Down by a
// page, Ctrl with the wheel zooms.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    void setDocument(std::shared_ptr<const ReportDocument> document);
    const ReportDocument* document() const { return m_document.get(); }
    // Fits the pages to the view's width, or a whole page in it, at the current page's top-left corner.
    void setFitToWidth(bool fit);
    // A step between 25 % and 400 % of the printed size, keeping in the middle of the view what stood there.
    void zoomIn();
    void zoomOut();
    int pageCount() const;
    // The page (from 1) that fills most of the view; 0 without pages.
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
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Fit { Width, WholePage, Zoom };

    QSize pageSize() const;
    int pageStep() const { return pageSize().height() + kGap; }
    int firstPageInView() const;
    double printedScale() const;
    void setZoom(double scale);
    void fitPages();
    int pageMostInView() const;
    // Names the page shown, telling a change.
    void showCurrentPage(int page);

    static constexpr int kGap = 10;  // between pages, and around them
    std::shared_ptr<const ReportDocument> m_document;
    Fit m_fit = Fit::WholePage;
    double m_scale = 1;
    int m_shownPage = 0;
    bool m_moving = false;  // setCurrentPage scrolls and names the page itself
    int m_wheelTurn = 0;    // Ctrl and the wheel turned short of a zoom step
};

}  // namespace tablora
