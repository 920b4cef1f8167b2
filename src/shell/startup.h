#pragma once

#include <functional>

#include <QLabel>

class QTimer;

namespace ld::shell {

// The splash window "启动界面": shown first at start-up and closed by its own
// timer after three seconds. LEDGERDESK_SPLASH_MS sets another duration in
// milliseconds (tests shorten it; 0 skips the splash).
class SplashWindow : public QLabel {
    Q_OBJECT
public:
    static constexpr int kDefaultMs = 3000;
    SplashWindow();
    // The duration from the environment, or three seconds.
    static int duration();
    // Shows the window and starts the timer that closes it.
    void start();
    QTimer* timer() const { return m_timer; }

signals:
    void finished();

private:
    QTimer* m_timer;
};

// Sets the default locale to Simplified Chinese (dates, month names and
// numbers of Qt's widgets, whatever LANG says) and loads Qt's own Chinese
// texts (the buttons of message boxes, the file, print and preview dialogs)
// into the application once; a missing translations package leaves them as
// they are. The file dialogs are Qt's own, which follow those texts. Answers
// whether they were loaded.
bool installQtTranslator();

// Qt's file dialogs write dates and sizes in the environment's locale, which
// the default locale does not reach: the program's own environment is set to
// Simplified Chinese whatever LANG or LC_ALL say. Called before the
// application object exists, which reads the environment once.
void useChineseEnvironment();

// One run of the program after the copy check: splash, connection file and
// settings, account-set chooser (or the connection settings), login, main
// window, message loop. Returns the exit code; restartRequested() tells the
// caller to run it again. The splash is skipped when LEDGERDESK_NO_SPLASH is set.
// `registerAreas` registers every area's menu actions after the login.
int runProgram(const std::function<void()>& registerAreas);

}  // namespace ld::shell
