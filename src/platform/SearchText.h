#pragma once
#include <QString>
#include <optional>

namespace tablora {

// The longest text a search looks for: no name or code is longer, and SQLite
// refuses a LIKE pattern beyond 50,000 bytes.
constexpr int kMaxSearchLength = 255;
// "The search text is too long."
QString searchTooLongText();
// The LIKE pattern of the names and codes that start with a typed search text
// (trimmed). A text beyond the longest is refused: the user is told, nullopt.
std::optional<QString> searchPrefixPattern(const QString& text);
// The same for the names and codes that hold the text anywhere.
std::optional<QString> searchContainsPattern(const QString& text);

}  // namespace tablora
