#pragma once
#include "shared/entry/EntryLine.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tablora {

class FlexGrid;

// "Posted Medicines": the pharmacy lines of one paid receipt, one of which is
// taken for return. An empty item code in the result means nothing was taken.
class frmPostedOR : public QDialog {
    Q_OBJECT
public:
    explicit frmPostedOR(const QString& orNumber, QWidget* parent = nullptr);

    EntryLine result;

    FlexGrid* flexORDetails = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdSelect_Click();

private:
    void showAdvices(const QString& orNumber, const QString& itemId);
    QString m_orNumber;
};

}  // namespace tablora
