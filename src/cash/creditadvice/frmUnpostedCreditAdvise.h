#pragma once
#include <QDialog>

class QPushButton;

namespace tablora {

class FlexGrid;

// "Unposted Credit Advise": the advice lines of a receipt (or of one of its
// items) whatever their status, and the reprint of the chosen advice's slip.
class frmUnpostedCreditAdvise : public QDialog {
    Q_OBJECT
public:
    frmUnpostedCreditAdvise(QString orNumber, QString itemId, QWidget* parent = nullptr);

    FlexGrid* fgList = nullptr;
    QPushButton* cmdReprint = nullptr;

    void cmdReprint_Click();
    // The main window's entry, given ORNumber and ItemID.
    static bool open(const QMap<QString, QString>& properties);

private:
    void Form_Load();
    QString m_orNumber, m_itemId;
};

// Asks for the remarks where the site wants them on the slip, else empty.
QString creditSlipRemarks();
// Prints the advice's slip when it was saved, else says so; answers whether it printed.
bool printCreditSlip(const QString& orNumber, const QString& adviseNo, const QString& remarks);

}  // namespace tablora
