#pragma once
#include <QDialog>
#include <QMap>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

// "Drugs Consumption Report": one drug and a period, the drug distribution report (7).
class frmPostedDrugs : public QDialog {
    Q_OBJECT
public:
    explicit frmPostedDrugs(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QLabel* lblDrugName[4] = {};  // name, description, generic, on hand
    QDateEdit* dpStart = nullptr;
    QDateEdit* dpEnd = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdFind_Click();
    void cmdGenerate_Click();

private:
    void buildLayout();
    bool search(const QString& code);
    // The found drug's stock at the outlet the report covers, at the end of the period.
    void showOnHand();
    QString strDrugName;
    QString m_drugCode;  // the drug found last
    double m_onHandNow = 0;
};

}  // namespace tablora
