#pragma once

#include <QString>
#include <memory>

namespace ld::settings {

// A store of secrets kept apart from the program's files: the desktop's
// credential store (the secret service or the wallet of the session) when
// the program was built with QtKeychain and the session runs one. Calls
// block until the store answers, at most a few seconds; UI thread only.
class CredentialStore {
public:
    enum class Result {
        Ok,
        NotFound,     // the store answers but holds nothing under the key
        Unavailable,  // no store runs, or it refused: keep the secret elsewhere
    };
    virtual ~CredentialStore() = default;
    virtual Result read(const QString& key, QString& value) = 0;
    virtual Result write(const QString& key, const QString& value) = 0;
    virtual Result remove(const QString& key) = 0;
};

// The desktop's credential store; nullptr when the program was built
// without one. A store that no session runs answers Unavailable.
std::unique_ptr<CredentialStore> desktopCredentialStore();

}  // namespace ld::settings
