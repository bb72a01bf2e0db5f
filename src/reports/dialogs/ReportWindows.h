#pragma once
#include <QMap>
#include <QString>
#include <functional>

namespace tablora {

// The report dialogs the main window's menus open, by window name. Each opener
// takes the menu's settings ("ReportType", "<control>.Visible", "Show") and
// answers false (nothing for the caller to reload).
using ReportWindowOpener = std::function<bool(const QMap<QString, QString>& settings)>;
QMap<QString, ReportWindowOpener> reportWindowOpeners();

}  // namespace tablora
