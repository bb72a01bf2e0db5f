#pragma once
#include <QMainWindow>

class QLabel;

namespace tablora {

// The main window: the run lasts as long as it is open.
class frmPharma : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPharma(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    // True when the window may close.
    bool Form_QueryUnload();
    void Form_Unload();

    QLabel* statusUser = nullptr;
    QLabel* statusServer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace tablora
