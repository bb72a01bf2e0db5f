#include "reports/engine/PageView.h"
#include "reports/engine/ReportPainter.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <utility>

namespace tablora {

namespace {

// The zooms offered, in percent of the printed size.
constexpr std::array<int, 11> kZooms{25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;

}  // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("pages"));
    setFocusPolicy(Qt::StrongFocus);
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
    m_fit = fit ? Fit::Width : Fit::WholePage;
    const int page = currentPage();
    fitPages();
    setCurrentPage(page);
}

int PageView::pageCount() const { return m_document ? int(m_document->pages.size()) : 0; }

int PageView::currentPage() const { return m_shownPage; }

void PageView::setCurrentPage(int page) {
    if (pageCount() == 0) return;
    const int before = m_shownPage;
    // A page the view cannot scroll to the top (the last ones) is still the one asked for, when no other fills more.
    m_shownPage = std::clamp(page, 1, pageCount());
    m_moving = true;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue((m_shownPage - 1) * pageStep());
    m_moving = false;
    const int shown = pageMostInView();
    m_shownPage = before;
    showCurrentPage(shown);
}

double PageView::printedScale() const { return logicalDpiY() / 72.0; }

void PageView::zoomIn() {
    const double percent = m_scale / printedScale() * 100;
    const auto* next = std::find_if(kZooms.begin(), kZooms.end(), [&](int z) { return z > percent + 0.5; });
    if (next != kZooms.end()) setZoom(*next / 100.0 * printedScale());
}

void PageView::zoomOut() {
    const double percent = m_scale / printedScale() * 100;
    const auto next = std::find_if(kZooms.rbegin(), kZooms.rend(), [&](int z) { return z < percent - 0.5; });
    if (next != kZooms.rend()) setZoom(*next / 100.0 * printedScale());
}

void PageView::setZoom(double scale) {
    if (pageCount() == 0) return;
    // What stood in the view's middle stays there: the page and how far down and across it.
    const QPoint middle = viewport()->rect().center();
    const int index = std::clamp((verticalScrollBar()->value() + middle.y() - kGap) / pageStep(), 0, pageCount() - 1);
    const QRect before = pageRect(index);
    const double down = std::clamp(double(middle.y() - before.top()) / before.height(), 0.0, 1.0);
    const double across = std::clamp(double(middle.x() - before.left()) / before.width(), 0.0, 1.0);
    m_fit = Fit::Zoom;
    m_scale = scale;
    fitPages();
    const QRect after = pageRect(index);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + after.left() + qRound(across * after.width()) -
                                    middle.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + after.top() + qRound(down * after.height()) -
                                  middle.y());
    showCurrentPage(pageMostInView());
    viewport()->update();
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

int PageView::firstPageInView() const {
    return std::max(0, (verticalScrollBar()->value() - kGap) / std::max(1, pageStep()));
}

void PageView::fitPages() {
    if (!m_document || m_document->pageSize.isEmpty()) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * kGap, 2 * kGap);
    const QSizeF page = m_document->pageSize;
    if (m_fit != Fit::Zoom) {
        m_scale = room.width() / page.width();
        if (m_fit == Fit::WholePage) m_scale = std::min(m_scale, room.height() / page.height());
    }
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
    if (!m_moving) showCurrentPage(pageMostInView());
    viewport()->update();
}

int PageView::pageMostInView() const {
    // Of pages in view alike, the one shown before, else the first.
    int best = 0;
    qint64 bestArea = 0;
    const QRect shown = viewport()->rect();
    for (int i = firstPageInView(); i < pageCount(); ++i) {
        const QRect page = pageRect(i);
        if (page.top() > shown.bottom()) break;
        const QRect overlap = page & shown;
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea || (area == bestArea && area > 0 && i + 1 == m_shownPage)) {
            bestArea = area;
            best = i + 1;
        }
    }
    return best;
}

void PageView::showCurrentPage(int page) {
    if (page > 0 && std::exchange(m_shownPage, page) != page) emit currentPageChanged(page);
}

void PageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Home: setCurrentPage(1); break;
    case Qt::Key_End: setCurrentPage(pageCount()); break;
    case Qt::Key_PageUp: setCurrentPage(currentPage() - 1); break;
    case Qt::Key_PageDown: setCurrentPage(currentPage() + 1); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A touch pad turns in small steps: a zoom step a notch.
    m_wheelTurn += event->angleDelta().y();
    for (; m_wheelTurn >= kWheelNotch; m_wheelTurn -= kWheelNotch) zoomIn();
    for (; m_wheelTurn <= -kWheelNotch; m_wheelTurn += kWheelNotch) zoomOut();
    event->accept();
}

void PageView::paintEvent(QPaintEvent* event) {
    if (!m_document) return;
    QPainter painter(viewport());
    const QSizeF points = m_document->pageSize;
    for (int i = firstPageInView(); i < pageCount(); ++i) {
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
