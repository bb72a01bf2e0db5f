#include "reports/engine/ReportPreview.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/engine/PageView.h"
#include "reports/engine/ReportPainter.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tablora {

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CRViewer1"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("groupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    m_tree->hide();
    m_pages = new PageView(this);
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("cmdPrintReport"));
    m_print->setText(QStringLiteral("&Print"));
    m_print->setToolTip(QStringLiteral("Print the report on the default printer"));
    m_print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    m_print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_print->setAutoRaise(true);
    m_pageNumber = new QLabel(this);
    m_pageNumber->setObjectName(QStringLiteral("lblPage"));
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(4, 2, 4, 2);
    tools->addWidget(m_print);
    tools->addStretch(1);
    tools->addWidget(m_pageNumber);
    auto* panes = new QHBoxLayout;
    panes->addWidget(m_tree);
    panes->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tools);
    layout->addLayout(panes, 1);
    connect(m_print, &QToolButton::clicked, this, &ReportPreview::printButton_Click);
    connect(m_pages, &PageView::currentPageChanged, this, &ReportPreview::showPageNumber);
    connect(m_tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { m_pages->setCurrentPage(item->data(0, Qt::UserRole).toInt()); });
}

void ReportPreview::setReport(ReportPtr report) {
    m_report = std::move(report);
    std::shared_ptr<const ReportDocument> document;
    ignoreErrors([&] {
        try {
            if (m_report) document = m_report->laidOut();
        } catch (const Refusal& stop) {
            m_stop = stop;
        }
    });
    m_pages->setDocument(document);
    showPageNumber(m_pages->currentPage());
    fillGroupTree();
}

void ReportPreview::showPageNumber(int page) {
    m_pageNumber->setText(page > 0 ? QStringLiteral("Page %1 of %2").arg(page).arg(pageCount()) : QString());
}

void ReportPreview::setGroupTreeVisible(bool visible) { m_tree->setVisible(visible); }

void ReportPreview::setFitToWidth(bool fit) { m_pages->setFitToWidth(fit); }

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

int ReportPreview::pageCount() const { return m_pages->pageCount(); }

void ReportPreview::fillGroupTree() {
    m_tree->clear();
    const ReportDocument* doc = m_pages->document();
    if (!doc) return;
    for (int p = 0; p < doc->pages.size(); ++p)
        for (const PageItem& item : doc->pages[p].items)
            if (item.groupHeader) {
                auto* node = new QTreeWidgetItem(m_tree, {item.text});
                node->setData(0, Qt::UserRole, p + 1);
            }
}

}  // namespace tablora
