/*
 * Keeps one connection waiting for push notices and signals the newer ones. Listen starts a worker
 * thread that connects; its result comes back to the listener's own thread, where Connected puts a
 * socket notifier on it and Read passes each notice to Tell. A failed attempt or read ends in
 * Lose, which starts the timer for the next Connect. The counter attempt_ ties a result to the
 * latest request.
 */
#include "ui/PushNoticeListener.h"

#include "exchange/PostgresConnection.h"
#include "exchange/PostgresPull.h"

#include <QSocketNotifier>
#include <QThread>

#include <chrono>

namespace {

constexpr std::chrono::seconds kRetryAfter{3};

// What a worker's attempt to connect found.
struct Attempt {
    std::unique_ptr<PostgresConnection> connection;
    // Holds the inventory's listed state whatever its revision; Tell drops it unless it is newer.
    std::vector<PushNotice> missed;  // a push since the window read its revision
    QString failure;
};

}  // namespace

PushNoticeListener::PushNoticeListener(QObject* parent) : QObject(parent)
{
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryAfter);
    connect(&retry_, &QTimer::timeout, this, &PushNoticeListener::Connect);
}

PushNoticeListener::~PushNoticeListener() { Drop(); }

void PushNoticeListener::Listen(const ServerLogin& login, const QString& name, int64_t revision)
{
    Stop();
    login_ = login;
    name_ = name;
    revision_ = revision;
    listening_ = true;
    Connect();
}

// Raising attempt_ makes a worker still under way report in vain. held_ stays as it was, so a hold
// outlasts a new Listen.
void PushNoticeListener::Stop()
{
    Drop();
    listening_ = false;
    lost_ = false;
    waiting_.clear();
    retry_.stop();
    ++attempt_;
}

void PushNoticeListener::SetRevision(int64_t revision) { revision_ = revision; }

// Waiting notices are compared with the revision at release, so SetRevision has to come before
// Hold(false): at revision 7, a held notice of 8 stays silent once SetRevision(8) has run, but is
// signalled without it.
void PushNoticeListener::Hold(bool held)
{
    held_ = held;
    if (held_) return;
    const std::vector<PushNotice> waiting = std::move(waiting_);
    waiting_.clear();
    for (const PushNotice& notice : waiting) Tell(notice);
}

void PushNoticeListener::Drop()
{
    // It may be the one whose signal runs now.
    if (notifier_) {
        // Disabled before the connection goes, because it watches that connection's socket.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
    }
    notifier_ = nullptr;
    connection_.reset();
}

void PushNoticeListener::Connect()
{
    const unsigned attempt = ++attempt_;
    auto found = std::make_shared<Attempt>();
    QThread* worker = QThread::create([found, login = login_, name = name_] {
        try {
            auto connection = std::make_unique<PostgresConnection>(
                login.conninfo, login.Options(QStringLiteral("ostrivan listen ") + name));
            // Listening comes before listing: a push between the two may show up twice, whereas
            // the other order would miss it.
            connection->ExecuteScript((std::string("LISTEN ") + kPushChannel).c_str());
            // Listening from here on; what was pushed before is in the list.
            for (const InventorySummary& inventory : ListInventories(*connection))
                if (inventory.name == name)
                    found->missed.push_back(
                        {inventory.name, inventory.revision, inventory.pushedBy,
                         QString(inventory.pushedAt).replace(QLatin1Char(' '), QLatin1Char('T')) + QLatin1Char('Z')});
            found->connection = std::move(connection);
        } catch (const std::exception& error) {
            found->failure = QString::fromUtf8(error.what());
        }
    });
    // The worker may outlive the listener: it then cleans up after itself.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With `this` as context the lambda runs in the listener's thread, and not at all once the
    // listener is gone. The worker has finished writing `found` by then.
    connect(worker, &QThread::finished, this, [this, found, attempt] {
        if (attempt != attempt_) return;
        if (!found->connection) return Lose(found->failure);
        Connected(std::move(found->connection), found->missed);
    });
    worker->start();
}

void PushNoticeListener::Connected(std::unique_ptr<PostgresConnection> connection,
                                   const std::vector<PushNotice>& missed)
{
    connection_ = std::move(connection);
    notifier_ = new QSocketNotifier(connection_->Socket(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PushNoticeListener::Read);
    // Only a connection that follows a loss is announced; the first one is silent.
    if (lost_) {
        lost_ = false;
        emit restored();
    }
    for (const PushNotice& notice : missed) Tell(notice);
    Read();  // what came while the notifier was not there
}

void PushNoticeListener::Read()
{
    try {
        for (const std::string& payload : connection_->TakeNotifications(kPushChannel))
            if (const std::optional<PushNotice> notice = ReadPushNotice(payload)) Tell(*notice);
    } catch (const std::exception& error) {
        Lose(QString::fromUtf8(error.what()));
    }
}

void PushNoticeListener::Tell(const PushNotice& notice)
{
    // The channel's name carries no inventory, so notices about others arrive too.
    if (notice.inventory != name_) return;
    if (held_) {
        waiting_.push_back(notice);
        return;
    }
    if (notice.revision > revision_) emit pushed(notice);
}

// Each failed retry comes through here again, so `lost` is emitted every time.
void PushNoticeListener::Lose(const QString& reason)
{
    Drop();
    if (!listening_) return;
    lost_ = true;
    emit lost(reason);
    retry_.start();
}
