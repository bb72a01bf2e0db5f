#include "platform/SearchText.h"
#include "platform/Prompt.h"

namespace tablora {

QString searchTooLongText() { return QStringLiteral("The search text is too long."); }

std::optional<QString> searchPrefixPattern(const QString& text) {
    const std::optional<QString> contained = searchContainsPattern(text);
    if (!contained) return std::nullopt;
    return contained->mid(1);
}

std::optional<QString> searchContainsPattern(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() > kMaxSearchLength) {
        Prompt::message(searchTooLongText(), QStringLiteral("Message"), Prompt::Icon::Information);
        return std::nullopt;
    }
    return u'%' + trimmed + u'%';
}

}  // namespace tablora
