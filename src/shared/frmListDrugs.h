#pragma once
#include <QDialog>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tablora {

// "Drug Searcher": the pharmacy whose stock a posting works on, Regular
// Pharmacy ("20") or Special Pharmacy ("109").
class frmListDrugs : public QDialog {
    Q_OBJECT
public:
    explicit frmListDrugs(QWidget* parent = nullptr);
    // Where a drug look-up takes its stock from: at the site with two
    // pharmacies the pharmacist picks one; "" elsewhere.
    static QString ChooseLocation(QWidget* parent);
    // The pharmacy chosen at the last confirmation.
    const QString& locationId() const { return m_locationId; }

    QGroupBox* Frame = nullptr;
    QRadioButton* Option1_0 = nullptr;
    QRadioButton* Option1_1 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_locationId;
};

}  // namespace tablora
