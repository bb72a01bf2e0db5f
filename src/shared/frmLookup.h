#pragma once
#include "shared/SearchDialog.h"

#include <QString>

namespace tablora {

// Finds a card type (1), a registered card (2) or a business class (3) by
// code or name; Find answers the chosen code.
class frmLookup : public SearchDialog {
    Q_OBJECT
public:
    // The one dialog of the process; its values outlive each showing.
    static frmLookup& instance();
    // What a search answers: the chosen code (empty: nothing chosen) and, for
    // a registered card, its card type.
    struct Found {
        QString code;
        QString cardTypeId;
    };
    // The openers' protocol: a single match is taken unseen, otherwise the
    // user picks.
    static Found Find(int lookupType, const QString& searchText);

    void setLookupType(qint32 type) { m_lookupType = qint16(type); }

    // The load step: clears the result, shows the search text and searches it.
    void Form_Load();

protected:
    // A failed search is told and lists nothing.
    bool search(const QString& text) override;
    PagedQuery matches(const QString& text, const QString& like) override;
    void listed(int rows) override;
    void chosen(int row) override;

private:
    explicit frmLookup(QWidget* parent = nullptr);
    PagedQuery query(const QString& text) const;

    qint16 m_lookupType = 0;
    QString m_cardTypeId;
};

}  // namespace tablora
