#pragma once
#include "shared/ChoicePicture.h"

#include <QDialog>
#include <QVector>
#include <vector>

class QLabel;

namespace tablora {

// Makes the pharmacist confirm an unusually large entry with the mouse.
class frmOverQty : public QDialog {
    Q_OBJECT
public:
    enum class Answer { None, Yes, No };
    Q_ENUM(Answer)

    explicit frmOverQty(QWidget* parent = nullptr);
    void done(int result) override;

    // The last answer; None before the first.
    Answer answer() const { return m_answer; }

    QString DrugName;
    double Quantity = 0;
    double UnitPrice = 0;

    // Label1(0) drug, (1)-(3) captions, (4) quantity, (5) unit price, (6) total.
    QVector<QLabel*> Label1;
    // "YES" and "NO".
    std::vector<ChoicePicture> pictures;

    // Whether the line keeps its quantity: at once for an ordinary entry (at
    // most 100 units and 5,000.00), else as the pharmacist answers here.
    static bool Confirm(QWidget* parent, const QString& drugName, double quantity, double unitPrice);

    // The texts of the quantity, unit price and total labels.
    static QString quantityText(double quantity);
    static QString amountText(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void choose(Answer answer);
    Answer m_answer = Answer::None;
};

}  // namespace tablora
