#pragma once
#include "posting/posted/PostedListWindow.h"

#include <QMap>

class QRadioButton;

namespace tablora {

// The pharmacy lines one patient bought for cash and paid at the cashier,
// with totals, the senior-citizen card, the printed lists and the slip reprint.
class frmListPostedCash : public PostedListWindow {
    Q_OBJECT
public:
    explicit frmListPostedCash(QWidget* parent = nullptr);
    static bool open(const QMap<QString, QString>& properties);

    QRadioButton* optInPatient = nullptr;
    QRadioButton* optOutPatient = nullptr;

protected:
    QString openingId() const override { return QString(); }
    bool loadPatient() override;
    Recordset postedList() const override;
    void showTotals(const Recordset& list) override;
    // Only an issue has a slip: the assessment's.
    void reprint() override;

private:
    void GetChargeRecords1();
};

}  // namespace tablora
