#include "app/TypedText.h"
#include "platform/Prompt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>
#include <utility>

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

// The character (a letter, or both halves of an emoji) that starts at i, which is moved past it.
char32_t nextCharacter(const QString& text, qsizetype& i) {
    char32_t c = text.at(i++).unicode();
    if (QChar::isHighSurrogate(c) && i < text.size() && text.at(i).isLowSurrogate())
        c = QChar::surrogateToUcs4(char16_t(c), text.at(i++).unicode());
    return c;
}

// A character that shows no mark of its own: an accent alone, a zero-width or other blank, a control.
bool unseen(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return true;
    default: return false;
    }
}

// The character's Unicode name ("ZERO WIDTH SPACE"); empty where it has none.
QString characterName(char32_t c) {
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(c), U_UNICODE_CHAR_NAME, name, int32_t(sizeof name), &status);
    return U_SUCCESS(status) ? QString::fromLatin1(name, qMin(length, int32_t(sizeof name))) : QString();
}

const QString kHoldName = QStringLiteral("lineHold");
// A line edit's own maximum length, which holds no box to anything.
constexpr int kUnbound = 32767;

// What an edit put into a box: the text between what it left of the old text's start and end.
struct Put {
    qsizetype from = 0;
    qsizetype length = 0;
};

Put putBetween(const QString& before, const QString& after) {
    const qsizetype most = qMin(before.size(), after.size());
    qsizetype head = 0;
    while (head < most && before.at(head) == after.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < most - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail)) ++tail;
    return {head, after.size() - head - tail};
}

// The text put, its line marks at both ends dropped.
Put withoutEndMarks(const QString& text, Put put) {
    while (put.length > 0 && isLineMark(text.at(put.from))) {
        ++put.from;
        --put.length;
    }
    while (put.length > 0 && isLineMark(text.at(put.from + put.length - 1))) --put.length;
    return put;
}

// What a one-line box keeps of a person's edits. It judges edits only: a text the program set leaves nothing
// to undo, and is shown as it stands.
class LineHold : public QValidator {
public:
    explicit LineHold(QLineEdit* box) : QValidator(box), m_box(box), m_held(box->text()) {
        setObjectName(kHoldName);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_held = text;
            m_told.clear();
        });
        // The box takes what it kept of an edit as a text of its own, which would count as the program's.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (std::exchange(m_reworded, false)) m_box->setModified(true);
        });
        // Keys pressed one after another at the width are told once; a paste after a move or a selection anew.
        connect(box, &QLineEdit::cursorPositionChanged, this, [this] { m_told.clear(); });
        connect(box, &QLineEdit::selectionChanged, this, [this] { m_told.clear(); });
        connect(box, &QLineEdit::inputRejected, this, &LineHold::tell);
    }

    State validate(QString& text, int& pos) const override {
        if (!m_box->isUndoAvailable()) return Acceptable;
        const Put edit = putBetween(m_held, text);
        const Put put = withoutEndMarks(text, edit);
        const QString putText = text.mid(put.from, put.length);
        if (std::any_of(putText.begin(), putText.end(), isLineMark)) {
            m_refusal = caption + QStringLiteral(
                                      " takes one line; what was pasted holds a line break or tab within "
                                      "it and was not taken.");
            return Invalid;
        }
        const QString head = composedText(text.left(edit.from) + putText);
        const QString kept = composedText(head + text.mid(edit.from + edit.length));
        if (width > 0 && kept.size() > width && kept.size() > m_held.size()) {
            m_refusal = QStringLiteral("%1 can take at most %2 characters; what was typed or pasted was not taken.")
                            .arg(caption)
                            .arg(width);
            return Invalid;
        }
        if (kept == text) return Acceptable;
        m_reworded = true;
        text = kept;
        pos = int(qMin(head.size(), kept.size()));
        return Acceptable;
    }

    QString caption;
    int width = 0;

private:
    // After the key or paste is undone: the message waits until the box holds what it kept.
    void tell() {
        if (m_told == m_refusal) return;
        m_told = m_refusal;
        QMetaObject::invokeMethod(
            this, [problem = m_refusal] { refuse(problem); }, Qt::QueuedConnection);
    }

    QLineEdit* m_box;
    QString m_held;
    mutable QString m_refusal;
    mutable bool m_reworded = false;
    QString m_told;
};

LineHold* holdOf(const QLineEdit* box) {
    return dynamic_cast<LineHold*>(box->findChild<QValidator*>(kHoldName, Qt::FindDirectChildrenOnly));
}
}  // namespace

QString composedText(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

QString outsideServerCodePage(const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype from = i;
        if (!inCodePage1252(nextCharacter(text, i))) return text.mid(from, i - from);
    }
    return {};
}

QString typedUpper(const QString& text) {
    QString upper;
    upper.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype from = i;
        const char32_t c = nextCharacter(text, i);
        const char32_t capital = QChar::toUpper(c);
        upper += capital != c && inCodePage1252(capital) ? QString::fromUcs4(&capital, 1) : text.mid(from, i - from);
    }
    return upper;
}

void typeCapitals(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = typedUpper(text);
        if (upper == text) return;
        const int cursor = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(cursor);
        box->setModified(true);
    });
}

QString keptByServer(const QString& text, int width) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype from = i;
        kept += inCodePage1252(nextCharacter(text, i)) ? text.mid(from, i - from) : QStringLiteral("?");
    }
    return width > 0 ? kept.left(width) : kept;
}

QString shownCharacter(const QString& character) {
    qsizetype at = 0;
    const char32_t c = character.isEmpty() ? 0 : nextCharacter(character, at);
    const QString code = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    if (!unseen(c)) return QStringLiteral("%1 (%2)").arg(character, code);
    const QString name = characterName(c);
    return name.isEmpty() ? code : code + u' ' + name;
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
    const auto hidden = std::find_if_not(text.begin(), text.end(), storable);
    const QString foreign = hidden != text.end() ? QString(*hidden) : outsideServerCodePage(text);
    if (!foreign.isEmpty())
        problem = QStringLiteral("The %1 hold a character that cannot be stored: %2. Please remove it.")
                      .arg(caption, shownCharacter(foreign));
    else if (maxLength > 0 && text.size() > maxLength)
        problem = QStringLiteral("The %1 are too long: at most %2 characters. Please shorten them.")
                      .arg(caption)
                      .arg(maxLength);
    if (problem.isEmpty()) return true;
    refuse(problem);
    return false;
}

bool acceptTypedText(QPlainTextEdit* box, const QString& caption, int maxLength) {
    const QString text = box->toPlainText();
    if (const QString composed = composedText(text); composed != text) {
        // Where the person was, counted in the composed text.
        const int at = int(composedText(text.left(box->textCursor().position())).size());
        box->setPlainText(composed);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(qMin(at, int(composed.size())));
        box->setTextCursor(cursor);
    }
    return acceptTypedText(box->toPlainText(), caption, maxLength);
}

bool acceptTypedFields(const QList<TypedField>& fields) {
    for (const TypedField& field : fields) {
        if (!field.typed) continue;
        QString problem;
        if (const QString foreign = outsideServerCodePage(field.text); !foreign.isEmpty())
            problem = QStringLiteral("%1 holds a character that cannot be stored: %2. Please remove it.")
                          .arg(field.caption, shownCharacter(foreign));
        else if (field.width > 0 && field.text.size() > field.width)
            problem = QStringLiteral("%1 is longer than the server keeps: at most %2 characters. Please shorten it.")
                          .arg(field.caption)
                          .arg(field.width);
        if (problem.isEmpty()) continue;
        refuse(problem);
        return false;
    }
    return true;
}

void holdWidth(QLineEdit* box, const QString& caption, const QList<int>& widths) {
    int width = box->maxLength();
    for (const int w : widths)
        if (w > 0) width = qMin(width, w);
    // The box itself would cut what the program fills in.
    box->setMaxLength(kUnbound);
    LineHold* hold = holdOf(box);
    if (!hold) {
        hold = new LineHold(box);
        box->setValidator(hold);
    }
    hold->caption = caption;
    hold->width = width < kUnbound ? width : 0;
}

TypedField heldField(const QLineEdit* box) { return heldField(box, box->text()); }

TypedField heldField(const QLineEdit* box, const QString& text) {
    const LineHold* hold = holdOf(box);
    return {text, hold ? hold->caption : QString(), hold ? hold->width : 0, box->isModified()};
}

}  // namespace tablora
