#include "main/frmPharma.h"
#include "app/GridUtils.h"
#include "app/PatientChecks.h"
#include "main/PharmaCommands.h"
#include "main/WorkQueue.h"
#include "platform/AppError.h"
#include "platform/FlexGrid.h"
#include "platform/Geometry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

namespace tablora {

namespace {

QLabel* badge(QWidget* parent, const char* name, const char* caption, bool visible = true) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setVisible(visible);
    label->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    label->setFont(f);
    parent->layout()->addWidget(label);
    return label;
}

// A count stays readable up to four digits.
void holdFourDigits(QLabel* count) {
    const QMargins m = count->contentsMargins();
    count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + m.left() + m.right() +
                           2 * count->margin());
}

// The toolbar shows its widgets by their actions, so each badge box sits in a holder of its own.
QWidget* badgeBox(QToolBar* bar, const char* name) {
    auto* holder = new QWidget(bar);
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget(holder);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    outer->addWidget(box);
    bar->addWidget(holder);
    return box;
}

}  // namespace

void frmPharma::buildPanes() {
    // The badges have a toolbar row of their own, so that the buttons never push them out of sight.
    addToolBarBreak();
    tbrAlerts = addToolBar(QString());
    tbrAlerts->setObjectName(QStringLiteral("tbrAlerts"));
    tbrAlerts->setMovable(false);
    auto* communication = new QToolButton(tbrAlerts);
    communication->setObjectName(QStringLiteral("cmdCommunication"));
    communication->setToolTip(QStringLiteral("List Credit Memo Communication"));
    communication->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    communication->setFixedSize(twips(615), twips(495));
    tbrAlerts->addWidget(communication);
    connect(communication, &QToolButton::clicked, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmPharma.cmdCommunication_Click"), [this](ErrorScope& s) {
            s.line(100);
            if (!IsNoDirectReturnSupplies()) {
                openProcessingWindow(workqueue::WindowRoute{QStringLiteral("frmListPharmaCommunication"),
                                                            {},
                                                            {},
                                                            /*inPatient*/ false,
                                                            {QStringLiteral("canReturned")}},
                                     nullptr);
                return;
            }
            // Where stations' returns are posted, the button leads to the requests waiting.
            QTreeWidgetItem* item = node(QStringLiteral("_7.1.1"));
            if (!item) return;
            treCategory->setCurrentItem(item);
            treCategory->expandItem(item);
            treCategory_NodeClick(item);
        });
    });
    QWidget* pending = badgeBox(tbrAlerts, "pictPending");
    badge(pending, "lblPendingBlue", "Pending Request :");
    badge(pending, "lblPendingRed", " Pending Request", false);
    QWidget* picture1 = badgeBox(tbrAlerts, "Picture1");
    badge(picture1, "lblPendingBlueIn", "In-Patient");
    badge(picture1, "lblPendingBlackIn", "In-Patient", false);
    holdFourDigits(badge(badgeBox(tbrAlerts, "Picture4"), "lblCountInReq", ""));
    QWidget* picture2 = badgeBox(tbrAlerts, "Picture2");
    badge(picture2, "lblPendingBlueOut", "Out-Patient");
    badge(picture2, "lblPendingBlackOut", "Out-Patient", false);
    holdFourDigits(badge(badgeBox(tbrAlerts, "Picture5"), "lblCountOutReq", ""));
    QWidget* picture3 = badgeBox(tbrAlerts, "Picture3");
    badge(picture3, "lblPendingBlueER", "E. R. Patient");
    badge(picture3, "lblPendingBlackER", "E. R. Patient", false);
    QLabel* countER = badge(picture3, "lblCountOutReqER", "0");
    QFont bold = countER->font();
    bold.setBold(true);
    countER->setFont(bold);
    holdFourDigits(countER);
    QWidget* vantel = badgeBox(tbrAlerts, "picVantel");
    badge(vantel, "lblVantelBlue", "Package Request");
    badge(vantel, "lblVantel", "Package Request", false);
    QWidget* cash = badgeBox(tbrAlerts, "pctCash");
    badge(cash, "lblCashPatient", "CASH Patient")->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    holdFourDigits(badge(cash, "lblCashNum", "", false));
    cash->setVisible(false);
    QWidget* blinks = badgeBox(tbrAlerts, "pctBlinks");
    badge(blinks, "lblCriticalStocks", "Critical Stocks ");
    badge(blinks, "lblExpiringDrugs", "Expiring Drugs");
    // The idle counter, never shown.
    auto* tcount = new QGroupBox(QStringLiteral("TCount"), this);
    tcount->setObjectName(QStringLiteral("Frame1"));
    auto* label2 = new QLabel(tcount);
    label2->setObjectName(QStringLiteral("Label2"));
    tcount->hide();

    auto* central = new QWidget(this);
    setCentralWidget(central);
    fraCategory = new QGroupBox(QStringLiteral("&Category"), central);
    fraCategory->setObjectName(QStringLiteral("fraCategory"));
    treCategory = new QTreeWidget(fraCategory);
    treCategory->setObjectName(QStringLiteral("treCategory"));
    treCategory->setHeaderHidden(true);
    treCategory->installEventFilter(this);
    pictSearch = new QFrame(fraCategory);
    pictSearch->setObjectName(QStringLiteral("pictSearch"));
    pictSearch->setAutoFillBackground(true);
    pictSearch->setBackgroundRole(QPalette::Highlight);
    pictSearch->setGeometry(twips(2130), twips(150), twips(2580), twips(510));
    auto* label1 = new QLabel(QStringLiteral("Patient / #:"), pictSearch);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(twips(60), twips(150));
    txtSearch = new QLineEdit(pictSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(twips(1125), twips(135), twips(1410), twips(330));
    txtSearch->installEventFilter(this);
    pictSearch->hide();

    fraList = new QGroupBox(QStringLiteral("Patient &List"), central);
    fraList->setObjectName(QStringLiteral("fraList"));
    flexMSHList = new FlexGrid(fraList);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setFiguresShownWhole();
    flexMSHList->installEventFilter(this);
    flexMSHList->viewport()->installEventFilter(this);
    for (auto** title : {&lblLocationBack, &lblLocation}) {
        *title = new QLabel(fraList);
        (*title)->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Segoe UI"));
        f.setPointSize(36);
        (*title)->setFont(f);
        (*title)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblLocationBack->setObjectName(QStringLiteral("lblLocationBack"));
    lblLocation->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0); background: transparent;"));
    lblLocationBack->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128); background: transparent;"));

    imgSplitter = new QWidget(central);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SizeHorCursor);
    imgSplitter->installEventFilter(this);
    fraSplitter = new QFrame(central);
    fraSplitter->setObjectName(QStringLiteral("fraSplitter"));
    fraSplitter->setAutoFillBackground(true);
    fraSplitter->setBackgroundRole(QPalette::Dark);
    fraSplitter->hide();
    fraCategory->setGeometry(twips(10), 0, twips(4740), 400);
    imgSplitter->resize(twips(75), 300);

    // The list follows the current node however it was reached (mouse, arrow keys);
    // a click on the node already current loads its list again.
    connect(treCategory, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!current) return;
        m_nodeJustChanged = true;
        treCategory_NodeClick(current);
    });
    connect(treCategory, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!std::exchange(m_nodeJustChanged, false)) treCategory_NodeClick(item);
    });
    connect(flexMSHList, &FlexGrid::DblClick, this, &frmPharma::flexMSHList_DblClick);
    connect(flexMSHList, &FlexGrid::EnterCell, this, [this] {
        reportAndEnd(QStringLiteral("prjTablora.frmPharma.flexMSHList_EnterCell"), [this](ErrorScope& scope) {
            scope.line(100);
            ColorGrid(*flexMSHList, true);
            intListRow = flexMSHList->Row();
            if (!m_emptyList) m_listPatient = flexMSHList->TextMatrix(intListRow, 1).trimmed();
        });
    });
    connect(flexMSHList, &FlexGrid::LeaveCell, this, [this] { ColorGrid(*flexMSHList, false); });
    ClearGrid();
}

void frmPharma::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ignoreErrors([this] { resizePanes(); });
}

// Sizes in twips, as the panes were laid out.
void frmPharma::resizePanes() {
    QWidget* area = centralWidget();
    const int innerW = area->width(), innerH = area->height();
    fraCategory->setGeometry(fraCategory->x(), 0, fraCategory->width(), qMax(0, innerH - twips(100)));
    treCategory->setGeometry(twips(50), twips(250), fraCategory->width() - twips(100),
                             fraCategory->height() - twips(300));
    fraList->setGeometry(fraCategory->x() + fraCategory->width() + imgSplitter->width() - twips(20), fraCategory->y(),
                         innerW - fraCategory->width() - twips(75), fraCategory->height());
    flexMSHList->setRedraw(false);
    flexMSHList->setGeometry(twips(50), twips(250), fraList->width() - twips(120), fraList->height() - twips(1500));
    if (m_emptyList) sizeEmptyList();
    flexMSHList->setRedraw(true);
    lblLocation->setGeometry(twips(50), fraList->height() - twips(1100), fraList->width() - twips(120), twips(900));
    lblLocationBack->setGeometry(twips(50), fraList->height() - twips(1050), fraList->width() - twips(120), twips(900));
    imgSplitter->setGeometry(fraCategory->x() + fraCategory->width(), fraCategory->y() + twips(100),
                             imgSplitter->width(), fraCategory->height() - twips(100));
}

void frmPharma::AdjustControls() {
    ErrorScope scope(QStringLiteral("prjTablora.frmPharma.AdjustControls"));
    try {
        scope.line(100);
        const int left = workqueue::splitterLeft(fraSplitter->x(), frameGeometry().width());
        fraSplitter->move(left, fraSplitter->y());
        fraCategory->resize(left, fraCategory->height());
        treCategory->setGeometry(twips(50), twips(250), fraCategory->width() - twips(100),
                                 fraCategory->height() - twips(300));
        scope.line(102);
        fraList->setGeometry(left + fraSplitter->width(), fraList->y(),
                             centralWidget()->width() - fraCategory->width() - twips(75), fraList->height());
        flexMSHList->setRedraw(false);
        flexMSHList->setGeometry(twips(50), twips(250), fraList->width() - twips(120), fraList->height() - twips(1500));
        const int c = qRound(flexMSHList->width() * 15 / 6.0);
        const int widths[] = {c, c, 3 * c, c, 0, 0, c, 0, 0};
        for (int col = 0; col < 9 && col < flexMSHList->Cols(); ++col) flexMSHList->setColWidth(col, widths[col]);
        flexMSHList->setRedraw(true);
        imgSplitter->move(left, imgSplitter->y());
    } catch (...) {
        scope.raise();
    }
}

bool frmPharma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgSplitter) {
        if (event->type() == QEvent::MouseButtonPress) {
            fraSplitter->setGeometry(imgSplitter->geometry());
            fraSplitter->show();
            fraSplitter->raise();
            m_dragging = true;
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            reportAndEnd(QStringLiteral("prjTablora.frmPharma.imgSplitter_MouseMove"), [&](ErrorScope& scope) {
                scope.line(100);
                fraSplitter->move(fraCategory->x() + fraCategory->width() + int(mouse->position().x()) - twips(25),
                                  fraSplitter->y());
            });
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            m_dragging = false;
            AdjustControls();
            fraSplitter->hide();
            return true;
        }
    }
    if (watched == treCategory && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right && flexMSHList->isEnabled()) {
            flexMSHList->setFocus();
            return true;
        }
    }
    if (watched == txtSearch) {
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(txtSearch, &QLineEdit::selectAll, Qt::QueuedConnection);
        if (event->type() == QEvent::FocusOut) pictSearch->hide();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                reportAndEnd(QStringLiteral("prjTablora.frmPharma.txtSearch_KeyPress"), [this](ErrorScope& scope) {
                    scope.line(100);
                    LoadPatientSearch(txtSearch->text());
                });
                return true;
            }
        }
    }
    if (watched == flexMSHList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            flexMSHList_DblClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            m_commands->flexMSHList_KeyDelete();
            return true;
        }
        if (key == Qt::Key_Left && treCategory->isEnabled()) {
            treCategory->setFocus();
            return true;
        }
    }
    if (watched == flexMSHList->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const int row = flexMSHList->rowAt(int(mouse->position().y()));
            if (row >= 0) flexMSHList->setRow(row + 1);
            showListPopup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tablora
