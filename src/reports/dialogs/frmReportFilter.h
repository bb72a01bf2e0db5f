#pragma once
#include <QDialog>
#include <QMap>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tablora {

// "List of Corrected Items": one item (or every item) and a period, report 95.
class frmReportFilter : public QDialog {
    Q_OBJECT
public:
    explicit frmReportFilter(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& settings);

    QLineEdit* txtItemCode = nullptr;
    QPushButton* cmdItemSearch = nullptr;
    QLineEdit* txtItemName = nullptr;
    QDateEdit* dpStartDate = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // True when the code box holds the item last picked (or nothing).
    bool itemResolved() const;
    void cmdItemSearch_Click();
    void cmdOK_Click();

private:
    QString m_resolvedCode;
};

}  // namespace tablora
