#include "shared/HandSymbol.h"
#include "shared/frmOverQty.h"
#include "shared/frmOverStock.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <memory>

using namespace tablora;

class WarningHand : public QObject {
    Q_OBJECT
private slots:
    void theWarningDialogsDrawTheirHand_data() {
        QTest::addColumn<bool>("overStock");
        QTest::newRow("over-stock") << true;
        QTest::newRow("over-quantity") << false;
    }
    void theWarningDialogsDrawTheirHand() {
        QFETCH(bool, overStock);
        test::Fixture f;
        std::unique_ptr<QDialog> dialog;
        if (overStock)
            dialog = std::make_unique<frmOverStock>();
        else
            dialog = std::make_unique<frmOverQty>();
        dialog->show();
        auto* hand = dialog->findChild<QWidget*>("imgHand");
        QVERIFY(hand && !qobject_cast<QLabel*>(hand));
        const QImage drawn = dialog->grab(hand->geometry()).toImage();
        int skin = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) skin += drawn.pixelColor(x, y) == HandSymbol::skin();
        // The palm and fingers fill a good part of the square.
        QVERIFY2(skin > drawn.width() * drawn.height() / 5, qPrintable(QString::number(skin)));
    }
};

TABLORA_TEST(WarningHand)
#include "tst_WarningHand.moc"
