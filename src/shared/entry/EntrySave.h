#pragma once
#include "platform/AppError.h"

#include <QString>
#include <functional>

namespace tablora {

class GridCellEditor;

// An entry window's save command: runSave, once what stands typed in the open
// entry box has gone through its column's commit as Enter would take it. A
// commit that refuses the value keeps the box open, and nothing is saved.
void runEntrySave(GridCellEditor& editor, const QString& location, const std::function<void(ErrorScope&)>& body,
                  const std::function<void()>& keep = {});

}  // namespace tablora
