#include "reports/dialogs/frmBarcodeSettings.h"
#include "app/Messages.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/WindowFont.h"
#include "reports/engine/LabelPrinter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {
namespace {

const QString kApplication = QStringLiteral("Tablora");
const QString kSection = QStringLiteral("Printer");

const QString kDefaultFont = QStringLiteral("Code 128");

QString setting(const QString& key, const QString& fallback) {
    return GetSetting(kApplication, kSection, key, fallback);
}

QString storedFont() { return setting(QStringLiteral("Font"), kDefaultFont); }
QString storedFontSize() { return setting(QStringLiteral("FontSize"), QStringLiteral("25")); }
QString storedTop() { return setting(QStringLiteral("top"), QStringLiteral("200")); }
QString storedLeft() { return setting(QStringLiteral("left"), QStringLiteral("100")); }
QString storedTextFont() { return setting(QStringLiteral("txtFontR"), QStringLiteral("Arial Narrow")); }
QString storedTextSize() { return setting(QStringLiteral("txtSizeR"), QStringLiteral("8")); }

}  // namespace

BarcodeLabelSetup BarcodeLabelSetup::load() {
    BarcodeLabelSetup setup;
    setup.font = storedFont();
    setup.fontSize = leadingNumber(storedFontSize());
    setup.top = leadingNumber(storedTop());
    setup.left = leadingNumber(storedLeft());
    setup.textFont = storedTextFont();
    setup.textSize = leadingNumber(storedTextSize());
    return setup;
}

frmBarcodeSettings::frmBarcodeSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBarcodeSettings"));
    setWindowTitle(QStringLiteral("Barcode Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setFixedSize(twips(7680), twips(3540));

    txtFont = addBox(QStringLiteral("txtFont"), QStringLiteral("Barcode Font"), 60);
    txtSize = addBox(QStringLiteral("txtSize"), QStringLiteral("B. Font Size"), 465);
    txtTop = addBox(QStringLiteral("txtTop"), QStringLiteral("Top"), 840);
    txtLeft = addBox(QStringLiteral("txtLeft"), QStringLiteral("Left"), 1200);
    txtFontR = addBox(QStringLiteral("txtFontR"), QStringLiteral("Font"), 1680);
    txtSizeR = addBox(QStringLiteral("txtSizeR"), QStringLiteral("Font Size"), 2085);

    chkUseHardCode = new QCheckBox(QStringLiteral("Use Hard Code ( Barcode Printer Settings)"), this);
    chkUseHardCode->setObjectName(QStringLiteral("chkUseHardCode"));
    chkUseHardCode->setGeometry(twips(240), twips(2640), twips(4200), twips(345));

    cmd39 = addButton(QStringLiteral("cmd39"), QStringLiteral("FREE 3 OF 9"), 120);
    cmdIDA = addButton(QStringLiteral("cmdIDA"), QStringLiteral("IDAUTOMATIONHC39M"), 600);
    cmdSetPrinter = addButton(QStringLiteral("cmdSetPrinter"), QStringLiteral("set printer to \"Barcode\""), 1200);
    cmdSetFont = addButton(QStringLiteral("cmdSetFont"), QStringLiteral("set font"), 1680);
    cmdTestPrint = addButton(QStringLiteral("cmdTestPrint"), QStringLiteral("Test Print"), 2160);
    cmdOK = new QPushButton(QStringLiteral("Save"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(5280), twips(2880), twips(1440), twips(510));
    cmdOK->setAutoDefault(false);

    // Clicks only: loading the stored state must not write it back.
    connect(chkUseHardCode, &QCheckBox::clicked, this, &frmBarcodeSettings::chkUseHardCode_Click);
    connect(cmd39, &QPushButton::clicked, this, [this] { txtFont->setText(cmd39->text()); });
    connect(cmdIDA, &QPushButton::clicked, this, [this] { txtFont->setText(cmdIDA->text()); });
    connect(cmdSetPrinter, &QPushButton::clicked, this,
            [this] { runUnhandled([this] { SelectPrinter(QStringLiteral("Barcode")); }); });
    connect(cmdSetFont, &QPushButton::clicked, this, &frmBarcodeSettings::cmdSetFont_Click);
    connect(cmdTestPrint, &QPushButton::clicked, this, &frmBarcodeSettings::cmdTestPrint_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBarcodeSettings::cmdOK_Click);

    Form_Load();
}

QLineEdit* frmBarcodeSettings::addBox(const QString& name, const QString& caption, int top) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(twips(120), twips(top), twips(1260), twips(345));
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(twips(1410), twips(top), twips(2385), twips(345));
    return box;
}

QPushButton* frmBarcodeSettings::addButton(const QString& name, const QString& caption, int top) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(twips(4560), twips(top), twips(2775), twips(375));
    button->setAutoDefault(false);
    return button;
}

void frmBarcodeSettings::Form_Load() {
    chkUseHardCode->setChecked(leadingNumber(setting(QStringLiteral("Barcode"), QStringLiteral("0"))) != 0);
    txtFont->setText(storedFont());
    txtSize->setText(QString::number(leadingNumber(storedFontSize()), 'g', 15));
    txtTop->setText(storedTop());
    txtLeft->setText(storedLeft());
    txtFontR->setText(storedTextFont());
    txtSizeR->setText(storedTextSize());
}

void frmBarcodeSettings::chkUseHardCode_Click() {
    runUnhandled([this] {
        SaveSetting(kApplication, kSection, QStringLiteral("Barcode"),
                    chkUseHardCode->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

bool frmBarcodeSettings::SelectPrinter(const QString& printerName) {
    if (!LabelPrinter::current().selectPrinter(printerName)) return false;
    setWindowTitle(QStringLiteral("Printer selected."));
    return true;
}

void frmBarcodeSettings::cmdSetFont_Click() {
    runUnhandled([this] {
        LabelPrinter& printer = LabelPrinter::current();
        printer.setFontName(txtFont->text());
        cmdSetFont->setText(printer.FontName());
    });
}

void frmBarcodeSettings::cmdTestPrint_Click() {
    runUnhandled([this] {
        LabelPrinter& printer = LabelPrinter::current();
        printer.setFontName(txtFont->text());
        printer.setFontSize(leadingNumber(txtSize->text()));
        printer.setCurrentX(100);
        printer.setCurrentY(100);
        if (!printer.Print(QStringLiteral("*1234567890*")) || !printer.EndDoc()) ShowError(printer.lastError());
    });
}

void frmBarcodeSettings::cmdOK_Click() {
    runUnhandled([this] {
        if (txtFont->text().isEmpty()) {
            Prompt::message(QStringLiteral("Invalid font."), QStringLiteral("0"), Prompt::Icon::Information);
            txtFont->setText(kDefaultFont);
            txtFont->setFocus();
            return;
        }
        const QString size = txtSize->text();
        // A size of none or below prints the code's text with no bars.
        if (!(leadingNumber(size) > 0)) {
            Prompt::message(QStringLiteral("Invalid font size."), QStringLiteral("0"), Prompt::Icon::Information);
            txtSize->setFocus();
            return;
        }
        SaveSetting(kApplication, kSection, QStringLiteral("Font"), txtFont->text());
        SaveSetting(kApplication, kSection, QStringLiteral("FontSize"), size);
        SaveSetting(kApplication, kSection, QStringLiteral("top"), txtTop->text());
        SaveSetting(kApplication, kSection, QStringLiteral("left"), txtLeft->text());
        SaveSetting(kApplication, kSection, QStringLiteral("txtFontR"), txtFontR->text());
        SaveSetting(kApplication, kSection, QStringLiteral("txtSizeR"), txtSizeR->text());
        accept();
    });
}

}  // namespace tablora
