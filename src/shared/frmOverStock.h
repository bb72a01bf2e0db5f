#pragma once
#include "shared/ChoicePicture.h"

#include <QDialog>
#include <vector>

namespace tablora {

enum class OverStockChoice { Proceed, Substitute, Cancel };

// Asked when a line's quantity is more than the stock on hand: proceed, find
// a substitute drug, or cancel. The answer stays readable after it closes.
class frmOverStock : public QDialog {
    Q_OBJECT
public:
    explicit frmOverStock(QWidget* parent = nullptr);
    void done(int result) override;

    // The words of the answer for the choice log.
    QString LogChoice;
    // The answer of the last showing; Cancel before the first.
    OverStockChoice choice() const { return m_choice; }
    // Answers and closes; the log tells a click from Enter.
    void answer(OverStockChoice choice, bool clicked);
    // Moves the highlighted choice one up or down, wrapping round.
    void UpDown(bool up);

    // The choice the keys highlight: 1 proceed, 2 substitute, 3 cancel, 0 none.
    int highlighted() const { return m_highlighted; }
    // Proceed, substitute and cancel, in that order.
    std::vector<ChoicePicture> pictures;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void showPlainPictures();

    int m_highlighted = 0;
    OverStockChoice m_choice = OverStockChoice::Cancel;
};

// Asks the question; the words of the choice go to log when given.
OverStockChoice askOverStock(QWidget* parent, QString* log = nullptr);

}  // namespace tablora
