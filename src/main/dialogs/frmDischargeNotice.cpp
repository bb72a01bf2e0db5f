/*
 * Lists the discharge notices for the pharmacy and lets the user pick one admission, provided no
 * request for it is still pending. ask() runs the window modally and returns m_selected, which
 * holds an admission after an accepted selection and is empty after a refusal or a plain close.
 * Showing the window pauses the main window's announcer and reloads the list from the database.
 * Both accepting and rejecting end in done(), which starts the notice timer again.
 */
#include "main/dialogs/frmDischargeNotice.h"
#include "app/mdlMain.h"
#include "database/Database.h"
#include "main/Assistant.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/Prompt.h"
#include "platform/VbDate.h"
#include "platform/WindowFont.h"
#include "reports/engine/frmView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tablora {

namespace {

// Column 0 keeps the word "clear" or "open" under this role, so a row's status can be read without
// comparing icons.
const int kIconRole = Qt::UserRole;

// The two status pictures: a green tick for a cleared notice, an orange dot for an open one.
QPixmap statusPicture(bool cleared) {
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined pixels, so it is made transparent before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cleared ? QColor(40, 160, 60) : QColor(240, 140, 20));
    // A 14-pixel circle at offset 1 leaves a one-pixel margin in the 16-pixel square, so its
    // smoothed edge is not cut off.
    p.drawEllipse(1, 1, 14, 14);
    if (cleared) {
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 5)}));
    }
    return pixmap;
}

// Appends picture and caption to the row and returns the picture's label, because the caller still
// has to give it an object name.
QLabel* legend(QWidget* parent, const QPixmap& picture, const QString& text, QHBoxLayout* row) {
    auto* image = new QLabel(parent);
    image->setPixmap(picture);
    row->addWidget(image);
    auto* label = new QLabel(text, parent);
    row->addWidget(label);
    return image;
}

}  // namespace

// 5 March 2024 14:07:09 gives "3/5/2024 2:07:09 PM", and the same day at midnight gives
// "3/5/2024". A time on the zero date shows the time alone, and the zero date at midnight gives an
// empty string. Null or blank input is empty too, while text that does not parse as a date comes
// back unchanged.
QString generalDate(const QVariant& value) {
    if (value.isNull() || value.toString().trimmed().isEmpty()) return {};
    const QDateTime d = toDateTime(value);
    if (!d.isValid()) return value.toString();
    QStringList parts;
    if (d.date() != zeroDate().date()) parts << d.date().toString(QStringLiteral("M/d/yyyy"));
    if (d.time() != QTime(0, 0)) parts << d.time().toString(QStringLiteral("h:mm:ss AP"));
    return parts.join(u' ');
}

frmDischargeNotice::frmDischargeNotice(const NoticeAnnouncer& announcer, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_announcer(announcer) {
    setObjectName(QStringLiteral("frmDischargeNotice"));
    setWindowTitle(QStringLiteral("Discharge Notice"));
    setFont(windowFont());
    setFixedSize(twips(10410), twips(4620));
    auto* layout = new QVBoxLayout(this);
    auto* band = new QLabel(QStringLiteral("Discharge Notice"), this);
    band->setObjectName(QStringLiteral("Label1"));
    band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    band->setStyleSheet(
        QStringLiteral("color: white; font-size: 10.5pt; padding-right: 12px; "
                       "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(192,192,255), "
                       "stop:0.47 rgb(192,192,255), stop:0.471 rgb(0,0,128), stop:1 rgb(0,0,128));"));
    band->setFixedHeight(twips(435));
    layout->addWidget(band);
    lvwRequest = new QTreeWidget(this);
    lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lvwRequest);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Legend:"), this));
    legend(this, statusPicture(true), QStringLiteral("Cleared"), row)->setObjectName(QStringLiteral("imgClear"));
    legend(this, statusPicture(false), QStringLiteral("Not Cleared"), row)->setObjectName(QStringLiteral("imgOpen"));
    row->addStretch();
    const auto button = [this, row](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, Enter in the dialog would press one of the buttons, since QDialog makes
        // push buttons auto-default.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    cmdSelect = button("cmdSelect", "&Select");
    cmdPrint = button("cmdPrint", "&Print");
    cmdClose = button("cmdClose", "&Close");
    layout->addLayout(row);
    connect(cmdSelect, &QPushButton::clicked, this, &frmDischargeNotice::cmdSelect_Click);
    // The signal's item and column are dropped: the handler reads the current row itself, so a
    // double click and the button take the same path.
    connect(lvwRequest, &QTreeWidget::itemDoubleClicked, this, &frmDischargeNotice::cmdSelect_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDischargeNotice::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDischargeNotice::cmdClose_Click);
}

// The list is read at each showing, not in the constructor, so a window shown again has current
// notices.
void frmDischargeNotice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Load();
}

void frmDischargeNotice::Form_Load() {
    reportAndEnd(QStringLiteral("prjTablora.frmDischargeNotice.Form_Load"), [this](ErrorScope& scope) {
        scope.line(100);
        // Each announcer pointer may be null, so each is tested. The notice timer stays stopped
        // until done() starts it again.
        if (m_announcer.merlin) m_announcer.merlin->Hide();
        if (m_announcer.merlinRepeat) m_announcer.merlinRepeat->stop();
        if (m_announcer.notice) m_announcer.notice->stop();
        // A window shown a second time must not report the admission chosen at an earlier showing.
        m_selected.reset();
        scope.line(102);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor puts the cursor back however the block is left, including by an exception
        // from the database call.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The query runs before the list is cleared, so if it throws, the rows already shown stay.
        Recordset rs = db().call(QStringLiteral("Pharma_LoadDischargeNotice"), {QStringLiteral("PH")});
        scope.line(104);
        lvwRequest->clear();
        lvwRequest->setHeaderLabels({QStringLiteral("Patient"), QStringLiteral("Room"), QStringLiteral("Adm. #"),
                                     QStringLiteral("Discharge Nurse"), QStringLiteral("Notice Time")});
        lvwRequest->setColumnWidth(0, twips(3000));
        lvwRequest->setColumnWidth(4, twips(2100));
        const QPixmap clear = statusPicture(true), open = statusPicture(false);
        for (; !rs.eof(); rs.MoveNext()) {
            auto* item = new QTreeWidgetItem(lvwRequest);
            item->setText(0, rs.text(QStringLiteral("PatientName")));
            item->setText(1, rs.text(QStringLiteral("RoomID")));
            item->setText(2, rs.text(QStringLiteral("IDNum")));
            item->setText(3, rs.text(QStringLiteral("DischargeNurse")));
            item->setText(4, generalDate(rs.value(QStringLiteral("NoticeDate"))));
            // A set ClearDate is what makes a notice cleared; cleared notices stay in the list and
            // differ by icon and stored word.
            const bool cleared = dateSet(rs.value(QStringLiteral("ClearDate")));
            item->setIcon(0, cleared ? clear : open);
            item->setData(0, kIconRole, cleared ? QStringLiteral("clear") : QStringLiteral("open"));
        }
    });
}

// The result is copied out before the local window is destroyed, as selected() returns a reference
// into it.
std::optional<QString> frmDischargeNotice::ask(const NoticeAnnouncer& announcer, QWidget* parent) {
    frmDischargeNotice notices(announcer, parent);
    Prompt::exec(&notices);
    return notices.selected();
}

bool frmDischargeNotice::CheckPending(const QString& admission) {
    Recordset rs = db().call(QStringLiteral("Pharma_CheckWithPending"), {admission.trimmed(), QStringLiteral("PH")});
    // No row counts as nothing pending, as does a total of zero.
    return !rs.eof() && rs.valueOr(QStringLiteral("total"), 0).toDouble() > 0;
}

// An empty Refusal means the admission may go on; callers test the result as a condition.
Refusal withPendingRequests(const QString& admission) {
    if (!frmDischargeNotice::CheckPending(admission)) return {};
    return Refusal(QStringLiteral("Sorry, but you cannot clear patient with pending requests.\r\n"
                                  "Please process the request/s first."),
                   QStringLiteral("With Pending"));
}

void frmDischargeNotice::cmdSelect_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmDischargeNotice.cmdSelect_Click"), [this](ErrorScope& scope) {
        scope.line(100);
        QTreeWidgetItem* item = lvwRequest->currentItem();
        // A tree can have a current item that is not selected, so both are checked; otherwise a
        // row not highlighted could be taken.
        if (!item || !item->isSelected()) return;
        const QString admission = item->text(2);
        scope.line(102);
        // On a refusal the window stays open, and the user can pick another patient.
        if (const Refusal pending = withPendingRequests(admission)) {
            pending.tell();
            m_selected.reset();
            return;
        }
        // Set before accept(), so the admission is already in place when the modal run ends and
        // ask() reads it.
        m_selected = admission;
        accept();
    });
}

void frmDischargeNotice::cmdPrint_Click() {
    reportAndEnd(QStringLiteral("prjTablora.frmDischargeNotice.cmdPrint_Click"), [](ErrorScope& scope) {
        scope.line(100);
        // The viewer is a shared instance, so the report number has to be set before it is shown.
        frmView& view = frmView::instance();
        view.WhatReport = 17;
        Prompt::exec(&view);
    });
}

void frmDischargeNotice::cmdClose_Click() { reject(); }

// "&Close", Escape and the close box.
void frmDischargeNotice::reject() {
    // Dropping the selection first makes closing without a choice return no admission.
    m_selected.reset();
    QDialog::reject();
}

// accept() and reject() both arrive here, so the timer is restarted in one place whatever the
// outcome.
void frmDischargeNotice::done(int result) {
    QDialog::done(result);
    if (m_announcer.notice) m_announcer.notice->start();
}

}  // namespace tablora
