/*
 * Asks for a new unit price for one line and returns it with the resulting amount. askPrice fills
 * the public fields and the show event copies them into the controls, so they must be set before
 * the window opens. Leaving the price box or pressing Enter in it checks the price and refreshes
 * the total; Enter in the total box or a click on the Proceed picture checks it again, stores
 * m_given and closes. Until m_given is set, Escape and close events have no effect.
 */
#include "shared/frmPriceInOut.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "shared/entry/EntryLine.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace tablora {
namespace {

QRect pixels(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, bool bordered,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(rect);
    l->setAlignment(align);
    if (bordered) l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, const QRect& rect) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(rect);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

frmPriceInOut::frmPriceInOut(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPriceInOut"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setFixedSize(twips(4710), twips(2805));
    setStyleSheet(QStringLiteral("frmPriceInOut { background: white; }"));
    setMouseTracking(true);

    label(this, QStringLiteral("imgHand"), QStringLiteral("\u270B"), pixels(60, 120, 690, 900), false)
        ->setStyleSheet(QStringLiteral("font-size: 28pt;"));
    lblCaption = label(this, QStringLiteral("lblCaption"), QString(), pixels(750, 60, 3750, 390), false);
    lblCaption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    lblDesc = label(this, QStringLiteral("lblDesc"), QString(), pixels(870, 480, 3630, 390), false);
    Label1 << label(this, QStringLiteral("Label1(0)"), QStringLiteral(" Qty."), pixels(990, 930, 525, 315), true);
    lblQuantity = label(this, QStringLiteral("lblQuantity"), QString(), pixels(1530, 930, 705, 315), true);
    Label1 << label(this, QStringLiteral("Label1(1)"), QStringLiteral(" Actual Price"), pixels(2250, 930, 1215, 315),
                    true);
    lblOldPrice = label(this, QStringLiteral("lblOldPrice"), QString(), pixels(3480, 930, 1155, 315), true);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(pixels(1020, 1350, 3585, 1005));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);

    Label1 << label(this, QStringLiteral("Label1(2)"), QStringLiteral("New Price"), pixels(1110, 1440, 1575, 345), true,
                    Qt::AlignCenter);
    txtNewPrice = box(this, QStringLiteral("txtNewPrice"), pixels(2760, 1440, 1725, 375));
    Label1 << label(this, QStringLiteral("Label1(3)"), QStringLiteral("Total Amount"), pixels(1110, 1830, 1575, 375),
                    true, Qt::AlignCenter);
    txtTotalAmount = box(this, QStringLiteral("txtTotalAmount"), pixels(2760, 1830, 1725, 375));
    // A read-only box still takes the focus, which lets Enter here stand for Proceed.
    txtTotalAmount->setReadOnly(true);
    txtNewPrice->installEventFilter(this);
    txtTotalAmount->installEventFilter(this);

    imgProceed = std::make_unique<ChoicePicture>(this, QStringLiteral("imgProceed"),
                                                 QStringLiteral("Proceed with transaction."), QColor(0, 0, 192),
                                                 QRect(1665, 2430, 3015, 285), this);
}

frmPriceInOut::~frmPriceInOut() {
    // The boxes are child widgets, deleted later by the base class destructor. Without this,
    // events they get meanwhile could reach eventFilter while the members it reads are being
    // destroyed.
    txtNewPrice->removeEventFilter(this);
    txtTotalAmount->removeEventFilter(this);
}

std::optional<double> frmPriceInOut::typedPrice() const {
    // Text that does not parse, zero, a negative price and too large an amount all give none. The
    // limit is on the product, not on the price, and a product equal to kMaxAmount still passes.
    double price = 0;
    // The line's amount at that price must stay an amount the postings hold.
    if (!readPrice(txtNewPrice->text(), &price) || price <= 0 || price * ItemQuantity > kMaxAmount) return std::nullopt;
    return price;
}

void frmPriceInOut::Form_Load() {
    // A price kept from an earlier showing would let closeEvent through and stop the check on
    // leaving the box.
    m_given.reset();
    lblCaption->setText(QStringLiteral("Change In-Patient Price"));
    lblDesc->setText(ItemDesc);
    lblOldPrice->setText(formatNumber(ItemPrice, QStringLiteral("######00.00")));
    lblQuantity->setText(formatNumber(ItemQuantity, QStringLiteral("######0")));
    txtNewPrice->setText(formatNumber(NewItemPrice, QStringLiteral("#######0.00")));
    txtTotalAmount->setText(formatNumber(TotalAmount, QStringLiteral("######0.00")));
}

void frmPriceInOut::refusePrice() {
    Prompt::message(QStringLiteral("Please enter valid amount."), QStringLiteral("Message"), Prompt::Icon::Information);
    // The box goes back to the item's own price, not to the NewItemPrice it opened with.
    txtNewPrice->setText(lblOldPrice->text());
    txtNewPrice->setFocus();
    txtNewPrice->selectAll();
}

// Refreshes the total only; m_given is left to imgProceed_Click, so a checked price is not yet an
// accepted one.
bool frmPriceInOut::checkPrice() {
    const std::optional<double> price = typedPrice();
    if (!price) {
        refusePrice();
        return false;
    }
    // The line's own quantity, not the whole number the label shows: 2.5 at 10 is 25.00.
    const double total = *price * ItemQuantity;
    txtTotalAmount->setText(formatNumber(total, QStringLiteral("########00.00")));
    return true;
}

void frmPriceInOut::imgProceed_Click() {
    // Checked again because Proceed can come with text in the box that checkPrice has not
    // accepted.
    const std::optional<double> typed = typedPrice();
    if (!typed) {
        refusePrice();
        return;
    }
    const double price = *typed;
    // The amount goes back as the plain decimal text shows it (15 digits), so
    // 0.1 x 3 returns 0.3 and not its binary neighbour.
    const QString total = QString::number(price * ItemQuantity, 'g', 15);
    txtTotalAmount->setText(total);
    // Set before done, since the focus and close handlers test m_given: while the window goes away
    // the price must not be checked again, nor the closing refused.
    m_given = PriceGiven{price, total.toDouble()};
    done(QDialog::Accepted);
}

bool frmPriceInOut::txtNewPrice_KeyPress(int key) {
    if (!isEnter(key)) return false;
    {
        // setFocus delivers the FocusOut of the price box at once, and that would run checkPrice
        // too; a bad price would bring up the message twice. The guard ends with this block,
        // before the one check below.
        QScopedValueRollback<bool> moving(m_moving, true);
        txtTotalAmount->setFocus();
    }
    checkPrice();
    return true;
}

void frmPriceInOut::keyPressEvent(QKeyEvent* event) {
    // Escape and Enter do not close this window.
    event->accept();
}

void frmPriceInOut::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window brought back by the system keeps what was typed.
    if (event->spontaneous()) return;
    Form_Load();
    txtNewPrice->setFocus();
    txtNewPrice->selectAll();
}

void frmPriceInOut::closeEvent(QCloseEvent* event) {
    // Only a stored price lets the window close; a system close such as Alt+F4 is ignored before
    // that.
    if (m_given) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
}

void frmPriceInOut::mouseMoveEvent(QMouseEvent* event) {
    imgProceed->setLit(false);
    QDialog::mouseMoveEvent(event);
}

bool frmPriceInOut::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtNewPrice) {
        if (type == QEvent::KeyPress && txtNewPrice_KeyPress(static_cast<QKeyEvent*>(event)->key())) return true;
        if (type == QEvent::FocusIn) txtNewPrice->selectAll();
        // Leaving by Tab or mouse checks the price, but not when Enter is already doing so, when
        // the window is hidden or once a price was taken.
        if (type == QEvent::FocusOut && !m_moving && isVisible() && !m_given) {
            // A message box or menu taking the focus is not the user leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) checkPrice();
        }
        return false;
    }
    if (watched == txtTotalAmount) {
        // Together with Enter in the price box this makes two presses: the first moves here and
        // shows the total, the second accepts it.
        if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)->key())) {
            imgProceed_Click();
            return true;
        }
        return false;
    }
    if (imgProceed && imgProceed->owns(watched)) {
        if (type == QEvent::MouseMove) {
            imgProceed->setLit(true);
            return true;
        }
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            imgProceed_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<PriceGiven> askPrice(QWidget* parent, const QString& description, double quantity, double actualPrice,
                                   double currentPrice, double amount) {
    frmPriceInOut dialog(parent);
    dialog.ItemDesc = description;
    dialog.ItemQuantity = quantity;
    dialog.ItemPrice = actualPrice;
    dialog.NewItemPrice = currentPrice;
    dialog.TotalAmount = amount;
    if (Prompt::exec(&dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.given();
}

std::optional<PriceGiven> askLinePrice(QWidget* parent, const EntryLine& line) {
    if (!line.isPriced() || !line.issued) return std::nullopt;
    // The line's unitPrice is shown as the actual price, and lastUnitPrice fills the price box. A
    // missing one becomes 0, and a 0 left in the box is refused.
    const auto given = askPrice(parent, line.description, line.issuedQuantity(), line.unitPrice.value_or(0),
                                line.lastUnitPrice.value_or(0), line.amountValue().toDouble());
    if (!given) return std::nullopt;
    // Each is rounded on its own, the amount from the unrounded price: a given price of 1.234 at
    // 100 units returns 1.23 and 123.40, not 123.00.
    return PriceGiven{roundHalfAway(given->unitPrice, 2), roundHalfAway(given->amount, 2)};
}

}  // namespace tablora
