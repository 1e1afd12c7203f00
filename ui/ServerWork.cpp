#include "ui/ServerWork.h"

#include "ui/PasswordPrompt.h"
#include "ui/ProgramName.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Shorter work shows nothing.
constexpr std::chrono::milliseconds kShownAfter{500};
// A cancel that came between two statements finds nothing to stop: it is
// sent again until the work ends.
constexpr std::chrono::milliseconds kCancelAgainAfter{200};

// What the worker and the window share; it outlives either of them.
struct Shared {
    std::mutex mutex;
    std::unique_ptr<PostgresCanceller> canceller;
    std::atomic<bool> cancelled = false;
    std::atomic<bool> connected = false;
    // Set as the work ends, before the thread's finished signal: unlike
    // QThread::isFinished, true whenever that signal has come.
    std::atomic<bool> done = false;
    std::exception_ptr failure;
};

void SendCancel(const std::shared_ptr<Shared>& shared)
{
    // The cancel opens a connection of its own, which may take a while
    // when the server is far or gone: never in the window's thread.
    std::thread([shared] {
        const std::lock_guard lock(shared->mutex);
        if (shared->canceller) shared->canceller->Cancel();
    }).detach();
}

// One try with the login as it is.
bool RunOnce(QWidget* owner, const ServerLogin& login, const QString& doing,
             const std::function<void(PostgresConnection&)>& work, bool& connected)
{
    auto shared = std::make_shared<Shared>();
    std::unique_ptr<QThread> worker(QThread::create([shared, &login, &work] {
        try {
            PostgresConnection connection(login.conninfo, login.Options());
            {
                const std::lock_guard lock(shared->mutex);
                shared->canceller = connection.Canceller();
            }
            shared->connected = true;
            if (!shared->cancelled) work(connection);
        } catch (...) {
            shared->failure = std::current_exception();
        }
        shared->done = true;
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The windows repaint meanwhile, but an edit must not change the
    // inventory the work may be reading.
    QTimer::singleShot(kShownAfter, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!shared->done) {
        QProgressDialog progress(doing, QCoreApplication::translate("ServerWork", "Cancel"), 0, 0, owner);
        progress.setWindowTitle(ProgramName());
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        QTimer again;
        QObject::connect(&again, &QTimer::timeout, [shared] { SendCancel(shared); });
        const auto cancel = [&] {
            if (shared->cancelled.exchange(true)) return;
            progress.setLabelText(QCoreApplication::translate("ServerWork", "Cancelling…"));
            SendCancel(shared);
            again.start(kCancelAgainAfter);
        };
        // Esc closes the window without its Cancel button.
        QObject::connect(&progress, &QProgressDialog::canceled, cancel);
        QObject::connect(&progress, &QDialog::rejected, cancel);
        progress.show();
        if (!shared->done) loop.exec();
    }
    worker->wait();
    connected = shared->connected;
    if (shared->cancelled) return false;
    if (shared->failure) std::rethrow_exception(shared->failure);
    return true;
}

}  // namespace

bool RunAtServer(QWidget* owner, ServerLogin& login, const QString& doing,
                 const std::function<void(PostgresConnection&)>& work)
{
    if (!owner) owner = QApplication::activeWindow();
    bool asked = false;
    while (true) {
        bool connected = false;
        try {
            return RunOnce(owner, login, doing, work, connected);
        } catch (const PostgresPasswordNeeded& refusal) {
            if (!login.password.isEmpty()) throw;
            login.password = AskPassword(owner, refusal.message());
            if (login.password.isEmpty()) return false;
            asked = true;
        } catch (const PostgresError&) {
            // A password the server refused is asked for again next time.
            if (asked && !connected) login.password.clear();
            throw;
        }
    }
}
