#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

namespace tablora {

// Shown while the start-up connects the components: one bar step each.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QProgressBar* pb = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tablora
