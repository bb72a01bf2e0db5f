#pragma once
#include <QString>

namespace tablora {

// Information box under the product's title.
void ShowInfo(const QString& text);
// "An error has occured. ..." followed by the given text, under the product's title.
void ShowError(const QString& text);
// One audit-log line for the signed-in user under the module "Pharmacy".
void SaveUserLog(const QString& text);

}  // namespace tablora
