#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "kit/ui/messages.h"

namespace ld::test {

// Records every message the program shows and answers every question, so no
// test ever blocks on a dialog. Questions take the queued answers in order,
// then `defaultAnswer`.
class ScriptedResponder : public ui::Responder {
public:
    struct Message {
        QString kind;  // "information", "question" or "choose"
        QString caption;
        QString text;
    };

    ScriptedResponder();
    ~ScriptedResponder() override;

    void information(const QString& caption, const QString& text) override;
    bool question(const QString& caption, const QString& text) override;
    int choose(const QString& caption, const QString& text, const QStringList& buttons) override;

    void answer(bool yes) { m_answers.push_back(yes ? 1 : 0); }
    void answerChoice(int index) { m_answers.push_back(index); }
    bool defaultAnswer = true;

    const std::vector<Message>& messages() const { return m_messages; }
    QStringList texts() const;
    QString lastText() const { return m_messages.empty() ? QString() : m_messages.back().text; }
    bool saw(const QString& text) const;
    void clear() { m_messages.clear(); }

private:
    ui::Responder* m_previous;
    std::vector<Message> m_messages;
    std::deque<int> m_answers;
};

}  // namespace ld::test
