/*
 * Shows a report on screen under a row of tools, with its groups in a tree beside the pages. The
 * page view holds the document and the current page; the label, number box and tree are filled
 * from it rather than keeping a state of their own. Move buttons, typed numbers and tree clicks
 * ask the view for a page, and its page-change signal brings the new number back to the label and
 * box. Printing starts from the report itself, not from the pages on screen.
 */
#include "reports/engine/ReportPreview.h"
#include "platform/AppError.h"
#include "platform/Prompt.h"
#include "reports/engine/PageView.h"
#include "reports/engine/PrintOutcome.h"
#include "reports/engine/ReportPainter.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tablora {

// The tool row has to exist before addMoves and addZooms, which append to it, so the order of
// calls here is the order on screen. The tree starts hidden, and showGroupTree decides when it
// appears.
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
    m_tools = new QHBoxLayout;
    m_tools->setContentsMargins(4, 2, 4, 2);
    m_tools->addWidget(m_print);
    addMoves();
    addZooms();
    m_tools->addStretch(1);
    m_tools->addWidget(m_pageNumber);
    auto* panes = new QHBoxLayout;
    panes->addWidget(m_tree);
    panes->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(m_tools);
    layout->addLayout(panes, 1);
    connect(m_print, &QToolButton::clicked, this, &ReportPreview::printButton_Click);
    connect(m_pages, &PageView::currentPageChanged, this, &ReportPreview::showPageNumber);
    connect(m_tree, &QTreeWidget::itemClicked, this, &ReportPreview::goToGroup);
    // Activation covers the keyboard. Where one click raises both signals, the second merely asks
    // for the same page again.
    connect(m_tree, &QTreeWidget::itemActivated, this, &ReportPreview::goToGroup);
}

// Button and keys share one action, so both run the same command. Only the first key is named in
// the tool tip: Zoom In answers to two keys but shows just its Ctrl and Plus.
void ReportPreview::addTool(const QString& name, const QString& text, const QIcon& icon,
                            const QList<QKeySequence>& keys, const std::function<void()>& command) {
    auto* action = new QAction(icon, text, this);
    action->setShortcuts(keys);
    // The keys work wherever the focus is in the window, the report window's own buttons included.
    action->setShortcutContext(Qt::WindowShortcut);
    const QString shortcut = keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::NativeText);
    action->setToolTip(shortcut.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, shortcut));
    addAction(action);
    connect(action, &QAction::triggered, this, command);
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    // A tool without an icon, as the zooms are, would be a blank button in the icon-only style, so
    // it shows its text.
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    m_tools->addWidget(button);
}

// The moves pass no keys: those named in their texts are not registered as shortcuts here, and the
// empty list keeps addTool from adding a second key to the tool tip.
void ReportPreview::addMoves() {
    const QStyle* look = style();
    addTool(QStringLiteral("cmdFirstPage"), QStringLiteral("First page (Home)"),
            look->standardIcon(QStyle::SP_MediaSkipBackward), {}, [this] { m_pages->setCurrentPage(1); });
    addTool(QStringLiteral("cmdPreviousPage"), QStringLiteral("Previous page (Page Up)"),
            look->standardIcon(QStyle::SP_MediaSeekBackward), {},
            [this] { m_pages->setCurrentPage(m_pages->currentPage() - 1); });
    m_pageBox = new QLineEdit(this);
    m_pageBox->setObjectName(QStringLiteral("txtPage"));
    m_pageBox->setToolTip(QStringLiteral("Type a page number and press Enter (%1)")
                              .arg(QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText)));
    // Zero digits are allowed because a line edit reports the end of editing only for acceptable
    // input; an emptied box must still get its number back. Six digits at most, 999999, always fit
    // an int.
    m_pageBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this));
    m_pageBox->setAlignment(Qt::AlignRight);
    m_pageBox->setFixedWidth(m_pageBox->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 8);
    // Enter has to be caught before the line edit sees it: its editingFinished would put the
    // current page back over the typed number before that was read.
    m_pageBox->installEventFilter(this);
    m_tools->addWidget(m_pageBox);
    // Leaving the box without Enter drops what was typed and shows the current page again.
    connect(m_pageBox, &QLineEdit::editingFinished, this, [this] { showPageNumber(m_pages->currentPage()); });
    auto* typePage = new QAction(this);
    typePage->setShortcut(Qt::CTRL | Qt::Key_G);
    typePage->setShortcutContext(Qt::WindowShortcut);
    addAction(typePage);
    connect(typePage, &QAction::triggered, this, [this] {
        m_pageBox->setFocus(Qt::ShortcutFocusReason);
        // With the old number selected, the first digit typed replaces it.
        m_pageBox->selectAll();
    });
    addTool(QStringLiteral("cmdNextPage"), QStringLiteral("Next page (Page Down)"),
            look->standardIcon(QStyle::SP_MediaSeekForward), {},
            [this] { m_pages->setCurrentPage(m_pages->currentPage() + 1); });
    addTool(QStringLiteral("cmdLastPage"), QStringLiteral("Last page (End)"),
            look->standardIcon(QStyle::SP_MediaSkipForward), {},
            [this] { m_pages->setCurrentPage(m_pages->pageCount()); });
}

void ReportPreview::addZooms() {
    addTool(QStringLiteral("cmdZoomOut"), QStringLiteral("Zoom Out"), {}, {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
            [this] { m_pages->zoomOut(); });
    addTool(QStringLiteral("cmdZoomIn"), QStringLiteral("Zoom In"), {},
            {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            [this] { m_pages->zoomIn(); });
    addTool(QStringLiteral("cmdFitWidth"), QStringLiteral("Fit Width"), {}, {QKeySequence(Qt::CTRL | Qt::Key_2)},
            [this] { m_pages->setFitToWidth(true); });
    addTool(QStringLiteral("cmdWholePage"), QStringLiteral("Whole Page"), {}, {QKeySequence(Qt::CTRL | Qt::Key_0)},
            [this] { m_pages->setFitToWidth(false); });
}

// Without a report, or when its layout is refused, the document stays null and is still handed to
// the view in place of the earlier one. The report is kept even then, so PrintReport can still try
// it.
void ReportPreview::setReport(ReportPtr report) {
    m_report = std::move(report);
    std::shared_ptr<const ReportDocument> document;
    ignoreErrors([&] {
        try {
            // The Refusal is caught inside the ignoreErrors call so that it can be kept in m_stop.
            if (m_report) document = m_report->laidOut();
        } catch (const Refusal& stop) {
            m_stop = stop;
        }
    });
    // The view gets the document first, since the page number and the tree are both read back from
    // it.
    m_pages->setDocument(document);
    showPageNumber(m_pages->currentPage());
    fillGroupTree();
    // The reader's keys move through the pages at once.
    if (document) m_pages->setFocus();
}

// A page of 0 or less means there is none: label and box are emptied and the box is disabled. Page
// 3 of 12 gives "Page 3 of 12" and "3".
void ReportPreview::showPageNumber(int page) {
    m_pageNumber->setText(page > 0 ? QStringLiteral("Page %1 of %2").arg(page).arg(pageCount()) : QString());
    m_pageBox->setText(page > 0 ? QString::number(page) : QString());
    m_pageBox->setEnabled(page > 0);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pageBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            goToTypedPage();
            // The key ends here; passed on, Enter could press the default button of a dialog
            // around the viewer.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An empty box does not convert and leaves the page as it is. The box is then rewritten from the
// view's own page, so "007" becomes "7" once the view is on page 7, and a number the view did not
// take does not remain.
void ReportPreview::goToTypedPage() {
    bool typed = false;
    const int page = m_pageBox->text().toInt(&typed);
    if (typed) m_pages->setCurrentPage(page);
    showPageNumber(m_pages->currentPage());
    m_pages->setFocus(Qt::OtherFocusReason);
}

void ReportPreview::goToGroup(const QTreeWidgetItem* item) {
    // The item carries the one-based page number that fillGroupTree stored in it.
    if (item) m_pages->setCurrentPage(item->data(0, Qt::UserRole).toInt());
}

void ReportPreview::setGroupTreeVisible(bool visible) {
    // The wish is kept apart from what is visible: a tree wanted while the report has no groups
    // stays hidden, and appears when a later report fills it.
    m_treeWanted = visible;
    showGroupTree();
}

void ReportPreview::showGroupTree() { m_tree->setVisible(m_treeWanted && m_tree->topLevelItemCount() > 0); }

void ReportPreview::setFitToWidth(bool fit) { m_pages->setFitToWidth(fit); }

// Prints one copy, and does nothing without a report. Failures pass to the caller.
void ReportPreview::PrintReport() {
    if (m_report) PrintOut(*m_report);
}

void ReportPreview::setPrintButtonVisible(bool visible) { m_print->setVisible(visible); }

void ReportPreview::addLeadingTool(QWidget* tool) {
    // Tools line up after the print button in the order they are added: with the button at index 0
    // and a count of 0, the first goes to 1 and the next to 2. The widget becomes the tool's
    // parent and deletes it.
    m_tools->insertWidget(m_tools->indexOf(m_print) + ++m_leadingTools, tool);
}

// A print that fails is told, and the report stays on screen to try again; in a save's print (or a reprint's) the
// viewer closes and the failure is told by that print's own message.
void ReportPreview::printButton_Click() {
    try {
        PrintReport();
    } catch (...) {
        if (!keepForItsPrint()) {
            Prompt::message(describeCurrentException(), QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
        } else if (auto* viewer = qobject_cast<QDialog*>(window())) {
            viewer->reject();
        }
    }
}

int ReportPreview::pageCount() const { return m_pages->pageCount(); }

// The tree is a flat list in page order, one node for each group header item, even where texts
// repeat. Pages are counted from 0 here and from 1 in the view, so a header on pages[4] stores 5.
void ReportPreview::fillGroupTree() {
    m_tree->clear();
    if (const ReportDocument* doc = m_pages->document())
        for (int p = 0; p < doc->pages.size(); ++p)
            for (const PageItem& item : doc->pages[p].items)
                if (item.groupHeader) {
                    auto* node = new QTreeWidgetItem(m_tree, {item.text});
                    node->setData(0, Qt::UserRole, p + 1);
                }
    // Comes after the filling, because visibility depends on the number of nodes.
    showGroupTree();
}

}  // namespace tablora
