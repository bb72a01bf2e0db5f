#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;
class PagedList;

// "Product Search": picks an item of the master, or of one location's active
// stock, by code or by the start of its name; Show answers the code and
// leaves the name in ItemName.
class frmItemLookup : public QDialog {
    Q_OBJECT
public:
    static frmItemLookup& instance();

    bool blnExactMatch = false;
    QString ItemName;
    QString SearchString;
    void setLookupType(qint32 type) { m_lookupType = qint16(type); }
    void setLocationName(const QString& name) { m_locationName = name; }
    void setLocationCode(const QString& code) { m_locationCode = code; }

    QLabel* Label3 = nullptr;
    QLineEdit* txtLocation = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    FlexGrid* grdLookup = nullptr;
    QPushButton* cmdSelect = nullptr;  // cmdOptions(1)
    QPushButton* cmdClose = nullptr;   // cmdOptions(0)

    // The opener's call: loads (searching SearchString), shows the window
    // modally and answers the chosen item code (empty: nothing chosen).
    QString Show();
    void Form_Load();
    bool SearchItems(const QString& text);
    void cmdSearch_Click();
    void cmdSelect_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit frmItemLookup(QWidget* parent = nullptr);

    qint16 m_lookupType = 0;
    QString m_locationName;
    QString m_locationCode;
    PagedList* m_list = nullptr;
    QString m_chosen;
};

}  // namespace tablora
