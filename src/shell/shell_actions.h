#pragma once

namespace ld::shell {
// Registers the shell's own actions: administration forms, re-login, change
// of password, calculator and text editor.
void registerShellActions();
}  // namespace ld::shell
