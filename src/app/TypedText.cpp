#include "app/TypedText.h"
#include "platform/Prompt.h"

#include <QLineEdit>

#include <algorithm>
#include <iterator>

namespace tablora {

namespace {
bool isLineMark(QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; }

bool turnsDirection(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool storable(QChar c) { return isLineMark(c) || !isHiddenMark(c); }

// Code page 1252: Latin-1 without its C1 controls, and these in their place.
bool inCodePage1252(char32_t c) {
    static constexpr char32_t kInPlaceOfC1[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                                0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    return std::find(std::begin(kInPlaceOfC1), std::end(kInPlaceOfC1), c) != std::end(kInPlaceOfC1);
}

void refuse(const QString& problem) { Prompt::message(problem, QStringLiteral("Tablora"), Prompt::Icon::Exclamation); }
}  // namespace

QString outsideServerCodePage(const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype from = i;
        char32_t c = text.at(i++).unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text.at(i).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i++).unicode());
        if (!inCodePage1252(c)) return text.mid(from, i - from);
    }
    return {};
}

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
    else if (const QString foreign = outsideServerCodePage(text); !foreign.isEmpty())
        problem = QStringLiteral("The %1 hold a character that cannot be stored: %2. Please remove it.")
                      .arg(caption, foreign);
    else if (maxLength > 0 && text.size() > maxLength)
        problem = QStringLiteral("The %1 are too long: at most %2 characters. Please shorten them.")
                      .arg(caption)
                      .arg(maxLength);
    if (problem.isEmpty()) return true;
    refuse(problem);
    return false;
}

bool acceptTypedFields(const QList<TypedField>& fields) {
    for (const TypedField& field : fields)
        if (const QString foreign = outsideServerCodePage(field.text); !foreign.isEmpty()) {
            refuse(QStringLiteral("%1 holds a character that cannot be stored: %2. Please remove it.")
                       .arg(field.caption, foreign));
            return false;
        }
    return true;
}

void holdWidth(QLineEdit* box, const QList<int>& widths) {
    int width = box->maxLength();
    for (const int w : widths)
        if (w > 0) width = qMin(width, w);
    box->setMaxLength(width);
}

}  // namespace tablora
