/*
 * Lets the user edit two whole numbers, a discount percentage and a refresh time in minutes, and
 * stores them through gOptions. The constructor builds the boxes and then calls Form_Load, so
 * gOptions must exist before the window does. OK checks both boxes, saves them, and then updates
 * the globals that the running program uses. Escape closes without saving.
 */
#include "app/frmOptions.h"
#include "app/SaveFailure.h"
#include "app/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Geometry.h"
#include "platform/Numbers.h"
#include "platform/Prompt.h"
#include "platform/WindowFont.h"
#include "suite/OptionsService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace tablora {

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(windowFont());
    resize(twips(3810), twips(2055));

    auto* frame1 = new QGroupBox(QStringLiteral("Senior Citizens"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(frame1);
    txtSCDiscount = new QLineEdit(frame1);
    txtSCDiscount->setObjectName(QStringLiteral("txtSCDiscount"));
    g1->addWidget(new QLabel(QStringLiteral("Senior Citizen Discount"), frame1), 0, 0);
    g1->addWidget(txtSCDiscount, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("%"), frame1), 0, 2);

    auto* frame2 = new QGroupBox(QStringLiteral("Communication Files"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(frame2);
    txtRefreshRate = new QLineEdit(frame2);
    txtRefreshRate->setObjectName(QStringLiteral("txtRefreshRate"));
    g2->addWidget(new QLabel(QStringLiteral("Comm. File List Refresh Rate"), frame2), 0, 0);
    g2->addWidget(txtRefreshRate, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("mins."), frame2), 0, 2);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Keeps Enter in one of the boxes from pressing the button, so saving takes a deliberate click
    // or the access key.
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    // Must follow the creation of both boxes, since it writes into them.
    Form_Load();
}

void frmOptions::Form_Load() {
    runUnhandled([this] {
        gOptions->GetOptions();
        txtSCDiscount->setText(gOptions->SeniorCitizenDiscount().toString());
        txtRefreshRate->setText(gOptions->CommunicationTimer().toString());
    });
}

namespace {
// The box's number as the options store it; a number they cannot hold is refused with a message.
std::optional<qint16> optionNumber(QLineEdit* box) {
    // The range is tested on the rounded number, before the cast: 32767.4 becomes 32767 and
    // passes, while 32768 would not fit a qint16 and is refused. Halves go to the even neighbour,
    // so 12.5 is taken as 12.
    const double value = roundHalfEven(leadingNumber(box->text()), 0);
    if (value >= -32768.0 && value <= 32767.0) return qint16(value);
    Prompt::message(QStringLiteral("The number %1 is out of range: enter at most 32767.").arg(box->text().trimmed()),
                    QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    box->setFocus();
    return std::nullopt;
}

// A discount is a share of the price: outside 0 to 100 it would charge more than the price, or pay the senior back.
std::optional<qint16> discountPercent(QLineEdit* box) {
    // An empty result passes straight through, because optionNumber has already shown its message.
    // The limits apply to the rounded number, so 100.4 counts as 100.
    const std::optional<qint16> percent = optionNumber(box);
    if (!percent || (*percent >= 0 && *percent <= 100)) return percent;
    Prompt::message(QStringLiteral("The senior citizen discount %1 is not a percentage: enter 0 to 100.")
                        .arg(box->text().trimmed()),
                    QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    box->setFocus();
    return std::nullopt;
}
}  // namespace

void frmOptions::cmdOK_Click() {
    runUnhandled([this] {
        // The discount is checked only once the minutes are good, so one click shows at most one
        // message and the focus stays on the box it names. A discount with a value therefore
        // implies that the minutes have one too.
        const std::optional<qint16> minutes = optionNumber(txtRefreshRate);
        const std::optional<qint16> discount = minutes ? discountPercent(txtSCDiscount) : std::nullopt;
        if (!discount) return;
        keepWorkOnFailure([&] {
            qint16 storedMinutes = *minutes, storedDiscount = *discount;
            // Saving comes first: if it throws, the globals keep the old numbers and close() is
            // not reached, so the typed values remain on screen. The lambda refers to the locals
            // of this click and must run before the click ends.
            gOptions->UpdateOptions(storedMinutes, storedDiscount);
            gCommRefreshMinutes = storedMinutes;
            gSeniorDiscountPercent = storedDiscount;
            close();
        });
    });
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tablora
