#pragma once
#include "posting/posted/PostedListWindow.h"

namespace tablora {

// The in-patient and out-patient lists of posted medicines: a row's charge
// slip, credit memo or adjustment slip is printed again from the stock card.
class PatientPostedList : public PostedListWindow {
    Q_OBJECT
protected:
    // openingId: the patient to list; "" opens the window for a search.
    PatientPostedList(const PostedListVariant& variant, const QString& openingId, QWidget* parent)
        : PostedListWindow(variant, parent), m_openingId(openingId) {}
    QString openingId() const override { return m_openingId; }
    void reprint() override;
    virtual void afterReprint() {}

private:
    QString m_openingId;
};

}  // namespace tablora
