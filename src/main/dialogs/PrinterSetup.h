#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

namespace tablora {

// "Printer Setup": chooses the program's current printer among the installed ones.
class PrinterSetup : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetup(QWidget* parent = nullptr);

    QComboBox* cboPrinter = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
};

}  // namespace tablora
