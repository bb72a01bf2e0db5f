#pragma once
#include "posting/company/frmEntryMarkup.h"

namespace tablora {

// "COMPANY MEDICINES (DIFFERENT MARKUP)" for out-patients: the company-medicine
// window built with the out-patient variant.
class frmEntryOPMarkUp : public frmEntryMarkup {
public:
    explicit frmEntryOPMarkUp(QWidget* parent = nullptr);
    // The menu's opener: a fresh window, shown modally.
    static bool open(const QMap<QString, QString>& properties);
};

}  // namespace tablora
