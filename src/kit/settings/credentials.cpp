#include "kit/settings/credentials.h"

#ifdef LEDGERDESK_HAVE_QTKEYCHAIN
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>
#endif

using namespace Qt::StringLiterals;

namespace ld::settings {

#ifdef LEDGERDESK_HAVE_QTKEYCHAIN

namespace {

// QtKeychain's jobs answer through the event loop; each call here waits for
// its job in a local loop, bounded so that a store that never answers (a
// session bus without the service) cannot hang the start.
class KeychainStore : public CredentialStore {
public:
    Result read(const QString& key, QString& value) override {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(key);
        const Result r = run(job);
        if (r == Result::Ok) value = job->textData();
        finish(job);
        return r;
    }
    Result write(const QString& key, const QString& value) override {
        auto* job = new QKeychain::WritePasswordJob(kService);
        job->setKey(key);
        job->setTextData(value);
        const Result r = run(job);
        finish(job);
        return r;
    }
    Result remove(const QString& key) override {
        auto* job = new QKeychain::DeletePasswordJob(kService);
        job->setKey(key);
        const Result r = run(job);
        finish(job);
        return r == Result::NotFound ? Result::Ok : r;
    }

private:
    static inline const QString kService = u"ledgerdesk"_s;
    static constexpr int kWaitMs = 5000;

    Result run(QKeychain::Job* job) {
        if (!QCoreApplication::instance()) return Result::Unavailable;
        job->setAutoDelete(false);
        // Never the library's own plain-text fallback: the program keeps its
        // fallback in its own owner-only file.
        job->setInsecureFallback(false);
        QEventLoop loop;
        bool done = false;
        QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        job->start();
        if (!done) loop.exec();
        m_pending = !done;
        if (!done) return Result::Unavailable;
        switch (job->error()) {
        case QKeychain::NoError: return Result::Ok;
        case QKeychain::EntryNotFound: return Result::NotFound;
        default: return Result::Unavailable;
        }
    }
    // A job that has not answered frees itself when it does.
    void finish(QKeychain::Job* job) {
        if (m_pending) job->setAutoDelete(true);
        else delete job;
    }
    bool m_pending = false;
};

}  // namespace

std::unique_ptr<CredentialStore> desktopCredentialStore() { return std::make_unique<KeychainStore>(); }

#else

std::unique_ptr<CredentialStore> desktopCredentialStore() { return nullptr; }

#endif

}  // namespace ld::settings
