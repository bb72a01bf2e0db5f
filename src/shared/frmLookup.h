#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;
class PagedList;

// Finds a card type (1), a registered card (2) or a business class (3) by
// code or name; Find answers the chosen code.
class frmLookup : public QDialog {
    Q_OBJECT
public:
    // The one dialog of the process; its values outlive each showing.
    static frmLookup& instance();
    // The openers' protocol: a single match is taken unseen, otherwise the
    // user picks. Answers the chosen code (empty: nothing chosen).
    static QString Find(int lookupType, const QString& searchText);

    bool blnExactMatch = false;
    QString CardTypeID;
    QString SearchString;
    void setLookupType(qint32 type) { m_lookupType = qint16(type); }

    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    FlexGrid* grdLookup = nullptr;
    QPushButton* cmdSelect = nullptr;  // cmdOptions(1)
    QPushButton* cmdCancel = nullptr;  // cmdOptions(0)

    // The load step: clears the result, shows the search text and searches it.
    void Form_Load();
    bool SearchCodes(const QString& text);
    void cmdSearch_Click();
    void cmdSelect_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit frmLookup(QWidget* parent = nullptr);
    QString query(const QString& text, QVariantList& params) const;

    qint16 m_lookupType = 0;
    PagedList* m_list = nullptr;
    QString m_chosen;  // the code the user selected; empty after each load
};

}  // namespace tablora
