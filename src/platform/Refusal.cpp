#include "platform/Refusal.h"

namespace tablora {

Refusal::Refusal(QString text, QString title, Prompt::Icon icon)
    : m_refuses(true), m_text(std::move(text)), m_title(std::move(title)), m_icon(icon) {}

void Refusal::tell() const {
    if (!m_text.isEmpty()) Prompt::message(m_text, m_title, m_icon);
}

}  // namespace tablora
