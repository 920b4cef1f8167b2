#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QFontMetrics;
class QWidget;

namespace ld::ui {

// The caption every message box carries unless a form says otherwise.
QString defaultCaption();

// What a step shows for a database fault when it has no text of its own.
inline const QString kDatabaseFault = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

// Shows an information box.
void information(QWidget* parent, const QString& text, const QString& caption = defaultCaption());
// Asks a yes/no question; true means yes.
bool question(QWidget* parent, const QString& text, const QString& caption = defaultCaption());
// Shows a message with its own buttons (texts as "连接&O"); returns the index of
// the button pressed, or -1 when the box was closed.
int choose(QWidget* parent, const QString& text, const QStringList& buttons, const QString& caption = defaultCaption());

// A message's text as the message boxes show it: a line wider than about 30
// Chinese characters is broken after a punctuation mark (a comma, a full
// stop, a question mark) where one lies in the line's last two thirds, else
// into pieces of even width, so no line holds only the last character or two
// of a word. Lines the text already has stay.
QString messageLines(const QString& text, const QFontMetrics& fm);

// Receives every message instead of a real box. Tests install one so that no
// test ever blocks on a dialog; it records the messages and answers questions.
class Responder {
public:
    virtual ~Responder() = default;
    virtual void information(const QString& caption, const QString& text) = 0;
    virtual bool question(const QString& caption, const QString& text) = 0;
    virtual int choose(const QString& caption, const QString& text, const QStringList& buttons) = 0;
};

// Installs a responder (nullptr restores real message boxes).
void setResponder(Responder* responder);
Responder* responder();

// The one wrapper around a form's handler: a refusal (db::Refusal) is shown
// with its own message; an unexpected fault (a database error or any other
// exception) is logged and shown as the handler's fixed message, so no
// exception crosses from one form to another. Returns false when the handler
// failed or was refused.
bool guarded(QWidget* parent, const QString& failureMessage, const std::function<void()>& handler);
// Logs an unexpected fault without the bound values of its statement.
void logFault(const std::exception& e);

}  // namespace ld::ui
