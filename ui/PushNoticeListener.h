#pragma once

#include "ui/InventoryLocation.h"

#include "exchange/PostgresNotices.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class PostgresConnection;
class QSocketNotifier;

// Listens, on a connection of its own, for the pushes of one inventory on
// one server. The connection is made in a worker thread and then watched
// from the window's, so the window never waits for the server; a lost one
// is made again every few seconds.
class PushNoticeListener : public QObject {
    Q_OBJECT
public:
    explicit PushNoticeListener(QObject* parent = nullptr);
    ~PushNoticeListener() override;

    // Listens for pushes of `name` at `login` that make a revision above
    // `revision`, and no longer for anything else.
    void Listen(const ServerLogin& login, const QString& name, int64_t revision);
    void Stop();
    // The revision the window has now: a push up to it is its own, no news.
    void SetRevision(int64_t revision);
    // While held, the notices wait: the window's own push is under way,
    // and the revision it makes is not known yet.
    void Hold(bool held);

signals:
    void pushed(const PushNotice& notice);
    // The connection is lost, or could not be made, for `reason`; it is
    // tried again.
    void lost(const QString& reason);
    // It is there again.
    void restored();

private:
    void Connect();
    void Connected(std::unique_ptr<PostgresConnection> connection, const std::vector<PushNotice>& missed);
    void Read();
    void Lose(const QString& reason);
    void Tell(const PushNotice& notice);
    void Drop();

    ServerLogin login_;
    QString name_;
    int64_t revision_ = 0;
    bool listening_ = false;
    bool held_ = false;
    bool lost_ = false;
    std::vector<PushNotice> waiting_;  // while held
    unsigned attempt_ = 0;             // tells a worker's result from a stale one
    std::unique_ptr<PostgresConnection> connection_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer retry_;
};
