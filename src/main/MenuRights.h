#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tablora {

// The signed-in user's row of tbPharmaUserSettings as the main window applies it.
struct MenuRights {
    // The right columns in the order the main window applies them.
    static const QStringList& columns();
    bool found = false;
    // A null or missing right is no right.
    std::array<bool, 9> rights{};
    // Site menus: the income menus at TEZOL, "List of Corrected Items" at GUFA (shown for a user
    // without a row); unset elsewhere.
    std::optional<bool> incomeMenus, correctedItems;

    bool right(const QString& column) const { return rights[size_t(columns().indexOf(column))]; }
};

MenuRights readMenuRights(const QString& userId, const QString& clientCode);

}  // namespace tablora
