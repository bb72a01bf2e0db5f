#pragma once
#include "shared/entry/EntryLine.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace tablora {

class FlexGrid;

// "Posted Medicines": the pharmacy lines of one paid receipt, one of which is
// taken for return.
class frmPostedOR : public QDialog {
    Q_OBJECT
public:
    explicit frmPostedOR(const QString& orNumber, QWidget* parent = nullptr);
    // Shows the receipt's lines; the line taken for return, none when nothing was taken.
    static std::optional<EntryLine> ask(const QString& orNumber, QWidget* parent);
    // The line taken at the last Select; none until one was.
    const std::optional<EntryLine>& taken() const { return m_taken; }

    FlexGrid* flexORDetails = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdSelect_Click();

private:
    void showAdvices(const QString& orNumber, const QString& itemId);
    QString m_orNumber;
    std::optional<EntryLine> m_taken;
};

}  // namespace tablora
