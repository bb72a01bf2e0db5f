#pragma once
#include "shared/SearchDialog.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace tablora {

// "Product Search": picks an item of the master, or of one location's active
// stock, by code or by the start of its name; Show answers its code and name.
class frmItemLookup : public SearchDialog {
    Q_OBJECT
public:
    static frmItemLookup& instance();

    // The item chosen; an empty code when nothing was.
    struct Item {
        QString code;
        QString name;
    };

    void setLookupType(qint32 type) { m_lookupType = qint16(type); }
    void setLocationName(const QString& name) { m_locationName = name; }
    void setLocationCode(const QString& code) { m_locationCode = code; }

    QLabel* Label3 = nullptr;
    QLineEdit* txtLocation = nullptr;

    // The opener's call: loads (searching SearchString), shows the window
    // modally and answers the chosen item.
    Item Show();
    void Form_Load();

protected:
    PagedQuery matches(const QString& text, const QString& like) override;
    void listed(int rows) override;
    void chosen(int row) override;

private:
    explicit frmItemLookup(QWidget* parent = nullptr);

    qint16 m_lookupType = 0;
    QString m_locationName;
    QString m_locationCode;
    QString m_chosenName;
};

}  // namespace tablora
