#pragma once
#include <QDialog>
#include <QMap>

class QLineEdit;
class QPushButton;

namespace tablora {

// "Verification": a billing document checked by its reference number and
// printed under the opener's report code.
class frmVerification : public QDialog {
    Q_OBJECT
public:
    explicit frmVerification(int reportType, QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    int ReportType = 0;
    QLineEdit* txtRefNum = nullptr;
    QPushButton* optOptions[2] = {};  // OK, Cancel

    // Leaving the reference box: false keeps the focus there.
    bool txtRefNum_Validate();
    void optOptions_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tablora
