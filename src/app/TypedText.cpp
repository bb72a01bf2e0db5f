#include "app/TypedText.h"
#include "platform/Prompt.h"

#include <algorithm>

namespace tablora {

namespace {
bool storable(QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' || c.category() != QChar::Other_Control; }
}  // namespace

bool acceptTypedText(const QString& text, const QString& caption, int maxLength) {
    QString problem;
    if (!std::all_of(text.begin(), text.end(), storable))
        problem = QStringLiteral("The %1 hold a character that cannot be stored. Please remove it.").arg(caption);
    else if (maxLength > 0 && text.size() > maxLength)
        problem = QStringLiteral("The %1 are too long: at most %2 characters. Please shorten them.")
                      .arg(caption)
                      .arg(maxLength);
    if (problem.isEmpty()) return true;
    Prompt::message(problem, QStringLiteral("Tablora"), Prompt::Icon::Exclamation);
    return false;
}

}  // namespace tablora
