#include "shared/LookupKeys.h"
#include "app/TypedText.h"
#include "platform/FlexGrid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tablora {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(const LookupKeys& keys, QObject* parent) : QObject(parent), m_keys(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const bool inSearch = watched == m_keys.search;
            m_keys.searchButton->setDefault(inSearch);
            m_keys.selectButton->setDefault(!inSearch);
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == m_keys.search) {
            if (enter) {
                m_keys.onSearch();
                return true;
            }
            if (key->key() == Qt::Key_Down && m_keys.downMovesToList && m_keys.list->isEnabled()) {
                m_keys.list->setFocus();
                return true;
            }
            return false;
        }
        return listKey(key, enter);
    }

private:
    bool listKey(QKeyEvent* key, bool enter) {
        if (enter) {
            if (m_keys.selectButton->isEnabled()) m_keys.onSelect();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            const int n = m_keys.search->text().trimmed().size();
            if (n > 0) m_keys.search->setText(m_keys.search->text().left(n - 1));
            return true;
        }
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && !(key->modifiers() & ~Qt::ShiftModifier)) {
            m_keys.search->setFocus();
            m_keys.search->setText(QString(QChar(key->key())));
            m_keys.search->setCursorPosition(1);
            return true;
        }
        return false;
    }

    LookupKeys m_keys;
};

}  // namespace

void wireLookupKeys(const LookupKeys& keys) {
    keys.searchButton->setAutoDefault(false);
    keys.selectButton->setAutoDefault(false);
    QLineEdit* search = keys.search;
    typeCapitals(search);
    auto* filter = new KeyFilter(keys, search);
    search->installEventFilter(filter);
    keys.list->installEventFilter(filter);
    QObject::connect(keys.list, &FlexGrid::DblClick, search, [keys] {
        if (keys.selectButton->isEnabled()) keys.onSelect();
    });
}

}  // namespace tablora
