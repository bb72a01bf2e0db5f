#include "reports/engine/ReportPreview.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/engine/ReportPainter.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tablora {

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CRViewer1"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    m_tree->hide();
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("cmdPrintReport"));
    m_print->setText(QStringLiteral("&Print"));
    m_print->setToolTip(QStringLiteral("Print the report on the default printer"));
    m_print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    m_print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_print->setAutoRaise(true);
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(4, 2, 4, 2);
    tools->addWidget(m_print);
    tools->addStretch(1);
    auto* panes = new QHBoxLayout;
    panes->addWidget(m_tree);
    panes->addWidget(m_preview, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tools);
    layout->addLayout(panes, 1);
    connect(m_print, &QToolButton::clicked, this, &ReportPreview::printButton_Click);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        ignoreErrors([&] {
            try {
                if (m_report) paintReport(m_report->document(), *printer, PaintFor::Preview);
            } catch (const Refusal& stop) {
                m_stop = stop;
            }
        });
    });
    if (auto* view = m_preview->findChild<QGraphicsView*>()) view->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { m_preview->setCurrentPage(item->data(0, Qt::UserRole).toInt()); });
}

void ReportPreview::setReport(ReportPtr report) {
    m_report = std::move(report);
    m_preview->updatePreview();
    fillGroupTree();
    showPageTopLeft();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // The view fits its page in its own resize, after this filter: the corner is shown after that.
    if (event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &ReportPreview::showPageTopLeft, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::showPageTopLeft() {
    auto* view = m_preview->findChild<QGraphicsView*>();
    if (!view || !view->scene()) return;
    QList<QGraphicsItem*> pages = view->scene()->items();
    if (pages.isEmpty()) return;
    std::sort(pages.begin(), pages.end(),
              [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->scenePos().y() < b->scenePos().y(); });
    const int current = std::clamp(m_preview->currentPage(), 1, int(pages.size()));
    const QPoint corner = view->mapFromScene(pages.at(current - 1)->sceneBoundingRect().topLeft());
    const int margin = 10;
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + corner.x() - margin);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + corner.y() - margin);
}

void ReportPreview::setGroupTreeVisible(bool visible) { m_tree->setVisible(visible); }

void ReportPreview::setFitToWidth(bool fit) {
    m_preview->setZoomMode(fit ? QPrintPreviewWidget::FitToWidth : QPrintPreviewWidget::FitInView);
}

void ReportPreview::PrintReport() {
    if (m_report) PrintOut(*m_report);
}

void ReportPreview::setPrintButtonVisible(bool visible) { m_print->setVisible(visible); }

// A print that fails is told, and the report stays on screen to try again.
void ReportPreview::printButton_Click() {
    try {
        PrintReport();
    } catch (...) {
        Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    }
}

int ReportPreview::pageCount() const { return m_report ? int(m_report->document().pages.size()) : 0; }

void ReportPreview::fillGroupTree() {
    m_tree->clear();
    if (!m_report) return;
    const ReportDocument& doc = m_report->document();
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem& item : doc.pages[p].items)
            if (item.groupHeader) {
                auto* node = new QTreeWidgetItem(m_tree, {item.text});
                node->setData(0, Qt::UserRole, p + 1);
            }
}

}  // namespace tablora
