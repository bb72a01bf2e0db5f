#pragma once
#include "platform/Prompt.h"

#include <QString>

namespace tablora {

// Why a save cannot go on. It is told once the save's unit of work has rolled
// back: nobody reads a message while the save holds its locks. A check returns
// one (an empty one lets the save go on); a step deep inside a posting may
// throw one instead, which the save sequence and the save handlers catch and
// tell after the rollback.
class Refusal {
public:
    Refusal() = default;
    // A refusal with no text refuses without a word: its caller says why.
    explicit Refusal(QString text, QString title = QStringLiteral("Tablora"),
                     Prompt::Icon icon = Prompt::Icon::Information);
    explicit operator bool() const { return m_refuses; }
    const QString& text() const { return m_text; }
    // Shows the text, if it has one.
    void tell() const;

private:
    bool m_refuses = false;
    QString m_text;
    QString m_title;
    Prompt::Icon m_icon = Prompt::Icon::Information;
};

}  // namespace tablora
