#include "reports/engine/PageView.h"
#include "reports/engine/ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace tablora {

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("pages"));
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageView::setDocument(std::shared_ptr<const ReportDocument> document) {
    m_document = std::move(document);
    m_shownPage = 0;
    fitPages();
    setCurrentPage(1);
    viewport()->update();
}

void PageView::setFitToWidth(bool fit) {
    m_fitToWidth = fit;
    const int page = currentPage();
    fitPages();
    setCurrentPage(page);
}

int PageView::pageCount() const { return m_document ? int(m_document->pages.size()) : 0; }

int PageView::currentPage() const { return m_shownPage; }

void PageView::setCurrentPage(int page) {
    if (pageCount() == 0) return;
    page = std::clamp(page, 1, pageCount());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue((page - 1) * pageStep());
    // A page the view cannot scroll to the top (the last ones) is still the one asked for.
    if (std::exchange(m_shownPage, page) != page) emit currentPageChanged(page);
}

QSize PageView::pageSize() const {
    if (!m_document) return {};
    return (m_document->pageSize * m_scale).toSize();
}

QRect PageView::pageRect(int index) const {
    const QSize size = pageSize();
    const int left = kGap + std::max(0, (viewport()->width() - 2 * kGap - size.width()) / 2);
    return {QPoint(left - horizontalScrollBar()->value(), kGap + index * pageStep() - verticalScrollBar()->value()),
            size};
}

void PageView::fitPages() {
    if (!m_document || m_document->pageSize.isEmpty()) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * kGap, 2 * kGap);
    const QSizeF page = m_document->pageSize;
    m_scale = room.width() / page.width();
    if (!m_fitToWidth) m_scale = std::min(m_scale, room.height() / page.height());
    m_scale = std::max(m_scale, 0.05);
    const QSize size = pageSize();
    horizontalScrollBar()->setRange(0, std::max(0, size.width() + 2 * kGap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, kGap + pageCount() * pageStep() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new size scales the pages anew: the view goes back to the current page's top-left corner.
    const int page = currentPage();
    fitPages();
    setCurrentPage(page);
}

void PageView::scrollContentsBy(int, int) {
    // The current page is the one most in view.
    int best = 0, bestArea = 0;
    const QRect shown = viewport()->rect();
    for (int i = std::max(0, (verticalScrollBar()->value() - kGap) / std::max(1, pageStep())); i < pageCount(); ++i) {
        const QRect overlap = pageRect(i) & shown;
        if (overlap.isEmpty()) break;
        if (overlap.width() * overlap.height() > bestArea) {
            bestArea = overlap.width() * overlap.height();
            best = i + 1;
        }
    }
    if (best > 0 && std::exchange(m_shownPage, best) != best) emit currentPageChanged(best);
    viewport()->update();
}

void PageView::paintEvent(QPaintEvent* event) {
    if (!m_document) return;
    QPainter painter(viewport());
    const QSizeF points = m_document->pageSize;
    for (int i = std::max(0, (verticalScrollBar()->value() - kGap) / std::max(1, pageStep())); i < pageCount(); ++i) {
        const QRect page = pageRect(i);
        if (page.top() > event->rect().bottom()) break;
        if (!page.intersects(event->rect())) continue;
        painter.fillRect(page, Qt::white);
        painter.save();
        painter.setClipRect(page);
        painter.translate(page.topLeft());
        painter.scale(page.width() / points.width(), page.height() / points.height());
        paintPage(painter, m_document->pages.at(i));
        painter.restore();
    }
}

}  // namespace tablora
