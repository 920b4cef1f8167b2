#pragma once

namespace ld::shell {

// One run of the program after the copy check: splash, connection file and
// settings, account-set chooser (or the connection settings), login, main
// window, message loop. Returns the exit code; restartRequested() tells the
// caller to run it again. The splash is skipped when LEDGERDESK_NO_SPLASH is set.
int runProgram();

}  // namespace ld::shell
