#include "app/TypedText.h"
#include "platform/Prompt.h"

#include <QLineEdit>
#include <QValidator>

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

// The character (a letter, or both halves of an emoji) that starts at i, which is moved past it.
char32_t nextCharacter(const QString& text, qsizetype& i) {
    char32_t c = text.at(i++).unicode();
    if (QChar::isHighSurrogate(c) && i < text.size() && text.at(i).isLowSurrogate())
        c = QChar::surrogateToUcs4(char16_t(c), text.at(i++).unicode());
    return c;
}

const QString kHoldName = QStringLiteral("widthHold");
// A line edit's own maximum length, which holds no box to anything.
constexpr int kUnbound = 32767;

// The width a box is held to. It judges edits only: a text the program set leaves nothing to undo.
class WidthHold : public QValidator {
public:
    explicit WidthHold(QLineEdit* box) : QValidator(box), m_box(box), m_held(box->text()) {
        setObjectName(kHoldName);
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_held = text;
            m_told = false;
        });
        // Keys pressed one after another at the width are told once; a paste after a move or a selection anew.
        connect(box, &QLineEdit::cursorPositionChanged, this, [this] { m_told = false; });
        connect(box, &QLineEdit::selectionChanged, this, [this] { m_told = false; });
        connect(box, &QLineEdit::inputRejected, this, &WidthHold::tell);
    }

    State validate(QString& text, int&) const override {
        const bool grows = width > 0 && text.size() > width && text.size() > m_held.size();
        return grows && m_box->isUndoAvailable() ? Invalid : Acceptable;
    }

    QString caption;
    int width = 0;

private:
    // After the key or paste is undone: the message waits until the box holds what it kept.
    void tell() {
        if (m_told) return;
        m_told = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                refuse(QStringLiteral("%1 can take at most %2 characters; what was typed or pasted was not taken.")
                           .arg(caption)
                           .arg(width));
            },
            Qt::QueuedConnection);
    }

    QLineEdit* m_box;
    QString m_held;
    bool m_told = false;
};

WidthHold* holdOf(const QLineEdit* box) {
    return dynamic_cast<WidthHold*>(box->findChild<QValidator*>(kHoldName, Qt::FindDirectChildrenOnly));
}
}  // namespace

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
    for (const TypedField& field : fields) {
        if (!field.typed) continue;
        QString problem;
        if (const QString foreign = outsideServerCodePage(field.text); !foreign.isEmpty())
            problem = QStringLiteral("%1 holds a character that cannot be stored: %2. Please remove it.")
                          .arg(field.caption, foreign);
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
    WidthHold* hold = holdOf(box);
    if (!hold) {
        hold = new WidthHold(box);
        box->setValidator(hold);
    }
    hold->caption = caption;
    hold->width = width < kUnbound ? width : 0;
}

TypedField heldField(const QLineEdit* box) { return heldField(box, box->text()); }

TypedField heldField(const QLineEdit* box, const QString& text) {
    const WidthHold* hold = holdOf(box);
    return {text, hold ? hold->caption : QString(), hold ? hold->width : 0, box->isModified()};
}

}  // namespace tablora
