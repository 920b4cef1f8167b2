#include "support/responder.h"

using namespace Qt::StringLiterals;

namespace ld::test {

ScriptedResponder::ScriptedResponder() : m_previous(ui::responder()) { ui::setResponder(this); }
ScriptedResponder::~ScriptedResponder() { ui::setResponder(m_previous); }

void ScriptedResponder::information(const QString& caption, const QString& text) {
    m_messages.push_back({u"information"_s, caption, text});
}

bool ScriptedResponder::question(const QString& caption, const QString& text) {
    m_messages.push_back({u"question"_s, caption, text});
    if (m_answers.empty()) return defaultAnswer;
    const int a = m_answers.front();
    m_answers.pop_front();
    return a != 0;
}

int ScriptedResponder::choose(const QString& caption, const QString& text, const QStringList&) {
    m_messages.push_back({u"choose"_s, caption, text});
    if (m_answers.empty()) return 0;
    const int a = m_answers.front();
    m_answers.pop_front();
    return a;
}

QStringList ScriptedResponder::texts() const {
    QStringList out;
    for (const auto& m : m_messages) out << m.text;
    return out;
}

bool ScriptedResponder::saw(const QString& text) const {
    for (const auto& m : m_messages) {
        if (m.text == text) return true;
    }
    return false;
}

}  // namespace ld::test
