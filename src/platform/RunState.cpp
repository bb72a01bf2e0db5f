#include "platform/RunState.h"

#include <vector>

namespace tablora {

namespace {
std::vector<std::function<void()>>& clears() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

void onRunReset(std::function<void()> clear) { clears().push_back(std::move(clear)); }

void clearRegisteredRunState() {
    // A copy: clearing one may register another (a window made by a destructor).
    const auto all = clears();
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)();
}

}  // namespace tablora
