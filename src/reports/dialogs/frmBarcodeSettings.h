#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tablora {

// The stored label settings with their defaults, as the label printing reads them.
struct BarcodeLabelSetup {
    QString font;
    double fontSize = 0;
    double top = 0;
    double left = 0;
    QString textFont;
    double textSize = 0;

    static BarcodeLabelSetup load();
};

// The workstation's barcode label settings (fonts, sizes, offsets), the
// choice of the "Barcode" printer and a test print.
class frmBarcodeSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmBarcodeSettings(QWidget* parent = nullptr);

    QLineEdit* txtFont = nullptr;
    QLineEdit* txtSize = nullptr;
    QLineEdit* txtTop = nullptr;
    QLineEdit* txtLeft = nullptr;
    QLineEdit* txtFontR = nullptr;
    QLineEdit* txtSizeR = nullptr;
    QCheckBox* chkUseHardCode = nullptr;
    QPushButton* cmd39 = nullptr;
    QPushButton* cmdIDA = nullptr;
    QPushButton* cmdSetPrinter = nullptr;
    QPushButton* cmdSetFont = nullptr;
    QPushButton* cmdTestPrint = nullptr;
    QPushButton* cmdOK = nullptr;

    // Makes the first installed printer named exactly `printerName` the
    // program's current printer.
    bool SelectPrinter(const QString& printerName);

    void chkUseHardCode_Click();
    void cmdSetFont_Click();
    void cmdTestPrint_Click();
    void cmdOK_Click();

private:
    void Form_Load();
    QLineEdit* addBox(const QString& name, const QString& caption, int top);
    QPushButton* addButton(const QString& name, const QString& caption, int top);
};

}  // namespace tablora
