#pragma once

#include "ui/PushNoticeListener.h"

#include <QObject>
#include <QString>

class InventoryDocument;
class ServerNoticeBar;

// While the document is a server's inventory, listens for other desks'
// pushes of it and tells of them, and of a lost connection, in the bar.
class ServerWatch : public QObject {
    Q_OBJECT
public:
    ServerWatch(InventoryDocument& document, ServerNoticeBar& bar, QObject* parent = nullptr);

private:
    // The document moved, or has a new revision.
    void Follow();

    InventoryDocument& document_;
    ServerNoticeBar& bar_;
    PushNoticeListener listener_;
    QString watched_;  // the connection and the name listened for; empty: none
};
