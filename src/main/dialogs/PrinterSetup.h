#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace tablora {

// "Printer Setup": chooses the program's current printer among the installed
// ones. A print server that could not list them (out of reach, silent, its
// wait cancelled) or that has none is told, and the printer chosen before
// stays chosen and shown.
class PrinterSetup : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetup(QWidget* parent = nullptr);

    QComboBox* cboPrinter = nullptr;
    QLabel* lblServer = nullptr;  // what could not be read; hidden when the list was read
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();

private:
    bool choose(const QString& printer);
    bool m_listed = false;
};

}  // namespace tablora
