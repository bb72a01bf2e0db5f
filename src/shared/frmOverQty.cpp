#include "shared/frmOverQty.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "shared/HandSymbol.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tablora {
namespace {

QLabel* textLabel(QWidget* parent, const QString& name, const QString& text, const QRect& twipsRect) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(twips(twipsRect.x()), twips(twipsRect.y()), twips(twipsRect.width()), twips(twipsRect.height()));
    return label;
}

}  // namespace

bool frmOverQty::Confirm(QWidget* parent, const QString& drugName, double quantity, double unitPrice) {
    if (quantity <= 100 && quantity * unitPrice <= 5000) return true;
    frmOverQty overQty(parent);
    overQty.DrugName = drugName;
    overQty.Quantity = quantity;
    overQty.UnitPrice = unitPrice;
    Prompt::exec(&overQty);
    return overQty.answer() != Answer::No;
}

frmOverQty::frmOverQty(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOverQty"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setFixedSize(twips(5970), twips(4815));
    setAutoFillBackground(true);
    setMouseTracking(true);

    auto* hand = new HandSymbol(this);
    hand->setObjectName(QStringLiteral("imgHand"));
    hand->setGeometry(twips(240), twips(240), twips(1200), twips(1200));
    textLabel(this, QStringLiteral("lblHeading"), QStringLiteral("Transaction Suspended"), QRect(1560, 420, 4200, 420))
        ->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #c00000;"));
    textLabel(this, QStringLiteral("lblVerify"), QStringLiteral("Pls. verify the following quantities"),
              QRect(1560, 960, 4200, 330));
    textLabel(this, QStringLiteral("lblQuestion"), QStringLiteral("Are the enries correct?"),
              QRect(1320, 3600, 4200, 330))
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));

    Label1 << textLabel(this, QStringLiteral("Label1(0)"), QString(), QRect(1320, 1740, 3900, 825));
    Label1[0]->setWordWrap(true);
    Label1[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QStringList captions{QStringLiteral("Quantity       :"), QStringLiteral("Unit Price    :"),
                               QStringLiteral("Total values:")};
    const int tops[] = {2640, 2940, 3240};
    for (int i = 0; i < 3; ++i)
        Label1 << textLabel(this, QStringLiteral("Label1(%1)").arg(i + 1), captions[i],
                            QRect(1320, tops[i], 1500, 285));
    for (int i = 0; i < 3; ++i)
        Label1 << textLabel(this, QStringLiteral("Label1(%1)").arg(i + 4), QString(), QRect(2820, tops[i], 2400, 285));

    pictures.emplace_back(this, QStringLiteral("imgYes"), QStringLiteral("YES"), QColor(0, 128, 0),
                          QRect(2040, 4140, 750, 450), this);
    pictures.emplace_back(this, QStringLiteral("imgNo"), QStringLiteral("NO"), QColor(192, 0, 0),
                          QRect(3480, 4140, 750, 450), this);
    for (ChoicePicture& p : pictures) {
        p.plain->setAlignment(Qt::AlignCenter);
        p.lit->setAlignment(Qt::AlignCenter);
    }
}

QString frmOverQty::quantityText(double quantity) { return QString::number(quantity, 'g', 15); }

QString frmOverQty::amountText(double value) { return formatNumber(value, QStringLiteral("#######.00")); }

void frmOverQty::Form_Load() {
    Label1[0]->setText(DrugName);
    Label1[4]->setText(quantityText(Quantity));
    Label1[5]->setText(amountText(UnitPrice));
    Label1[6]->setText(amountText(Quantity * UnitPrice));
}

void frmOverQty::choose(Answer answer) {
    m_answer = answer;
    done(QDialog::Accepted);
}

void frmOverQty::keyPressEvent(QKeyEvent* event) {
    // Only "NO" has a key; "YES" takes the mouse.
    if (event->key() == Qt::Key_Escape) choose(Answer::No);
}

void frmOverQty::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Form_Load();
}

void frmOverQty::done(int result) {
    // No close box: closed any other way, the entry is rejected.
    if (result == QDialog::Rejected) m_answer = Answer::No;
    QDialog::done(result);
}

void frmOverQty::mouseMoveEvent(QMouseEvent* event) {
    for (ChoicePicture& p : pictures) p.setLit(false);
    QDialog::mouseMoveEvent(event);
}

bool frmOverQty::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < int(pictures.size()); ++i) {
        if (!pictures[i].owns(watched)) continue;
        if (event->type() == QEvent::MouseMove) {
            pictures[i].setLit(true);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            choose(i == 0 ? Answer::Yes : Answer::No);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tablora
