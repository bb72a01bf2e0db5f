#include "app/TypedText.h"
#include "platform/Prompt.h"

#include <algorithm>

namespace tablora {

namespace {
bool isLineMark(QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; }

bool turnsDirection(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool storable(QChar c) { return isLineMark(c) || !isHiddenMark(c); }
}  // namespace

bool isHiddenMark(QChar c) {
    return c.category() == QChar::Other_Control || turnsDirection(c) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

QString typedLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') continue;
        if (isLineMark(c) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            line += u' ';
        else if (!isHiddenMark(c))
            line += c;
    }
    return line;
}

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
