/*
 * Shows a report by painting its document into Qt's print preview widget each time that widget
 * asks for pages. A new report is stored first, then the preview is refreshed and the group tree
 * refilled, since both read the stored report. Activating a tree row moves the preview to the page
 * number kept in that row.
 */
#include "reports/ReportPreview.h"
#include "platform/AppError.h"
#include "reports/ReportPainter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrintPreviewWidget>
#include <QTreeWidget>

namespace tablora {

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CRViewer1"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    m_tree->hide();
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    layout->addWidget(m_preview, 1);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // paintReport throws when the painter cannot begin, and Qt does not support exceptions
        // leaving a slot.
        ignoreErrors([&] {
            if (m_report) paintReport(m_report->document(), *printer);
        });
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        m_preview->setCurrentPage(item->data(0, Qt::UserRole).toInt());
    });
}

void ReportPreview::setReport(ReportPtr report) {
    m_report = std::move(report);
    m_preview->updatePreview();
    fillGroupTree();
}

void ReportPreview::setGroupTreeVisible(bool visible) { m_tree->setVisible(visible); }

void ReportPreview::setFitToWidth(bool fit) {
    m_preview->setZoomMode(fit ? QPrintPreviewWidget::FitToWidth : QPrintPreviewWidget::FitInView);
}

int ReportPreview::pageCount() const { return m_report ? int(m_report->document().pages.size()) : 0; }

void ReportPreview::fillGroupTree() {
    m_tree->clear();
    // Without a report the tree stays empty, just as pageCount answers 0.
    if (!m_report) return;
    const ReportDocument& doc = m_report->document();
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem& item : doc.pages[p].items)
            if (item.groupHeader) {
                auto* node = new QTreeWidgetItem(m_tree, {item.text});
                // The preview widget counts pages from 1 and the document from 0, so a header on
                // pages[2] stores 3.
                node->setData(0, Qt::UserRole, p + 1);
            }
}

}  // namespace tablora
