#pragma once
#include "shared/ChoicePicture.h"

#include <QDialog>
#include <QVector>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;

namespace tablora {

struct EntryLine;

// The unit price and amount given for one line.
struct PriceGiven {
    double unitPrice = 0;
    double amount = 0;
};

// Changes the unit price of one line; the only way out is a price above 0.
class frmPriceInOut : public QDialog {
    Q_OBJECT
public:
    explicit frmPriceInOut(QWidget* parent = nullptr);
    ~frmPriceInOut() override;

    // What the window shows: the item's own price (ItemPrice), the line's
    // price now (NewItemPrice), its quantity and amount.
    double NewItemPrice = 0;
    double ItemPrice = 0;
    // Any issued quantity; a ward may be issued more than 32767 units.
    double ItemQuantity = 0;
    QString ItemDesc;
    double TotalAmount = 0;

    QLabel* lblCaption = nullptr;
    QLabel* lblDesc = nullptr;
    QVector<QLabel*> Label1;
    QLabel* lblQuantity = nullptr;
    QLabel* lblOldPrice = nullptr;
    QFrame* Shape1 = nullptr;
    QLineEdit* txtNewPrice = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    std::unique_ptr<ChoicePicture> imgProceed;

    // Takes the price in the box and closes, or refuses it.
    void imgProceed_Click();
    // The price and amount given at the last showing; none until Proceed took one.
    const std::optional<PriceGiven>& given() const { return m_given; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The new price typed: a price above 0 whose amount at the quantity is in range.
    std::optional<double> typedPrice() const;
    bool checkPrice();
    void refusePrice();
    bool txtNewPrice_KeyPress(int key);

    bool m_moving = false;
    std::optional<PriceGiven> m_given;
};

// Asks a new unit price for one line: the item's own price, the price it has
// now and its amount are shown. None unless a price above 0 was given.
std::optional<PriceGiven> askPrice(QWidget* parent, const QString& description, double quantity, double actualPrice,
                                   double currentPrice, double amount);
// askPrice for a priced, issued line from its unit price, the answer rounded
// to the centavo; none for a line not priced or issued yet.
std::optional<PriceGiven> askLinePrice(QWidget* parent, const EntryLine& line);

}  // namespace tablora
