#pragma once
#include <functional>

class QLineEdit;
class QPushButton;

namespace tablora {

class FlexGrid;

// The keyboard of the lookup dialogs: typing in upper case, Enter searching
// in the search box and selecting in the list, Backspace and letters in the
// list going back to the search text, the default button following the focus.
struct LookupKeys {
    QLineEdit* search = nullptr;
    FlexGrid* list = nullptr;
    QPushButton* searchButton = nullptr;
    QPushButton* selectButton = nullptr;
    bool downMovesToList = false;
    std::function<void()> onSearch;
    std::function<void()> onSelect;
};

void wireLookupKeys(const LookupKeys& keys);

}  // namespace tablora
