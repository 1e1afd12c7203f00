/*
 * Keeps the listener and the notice bar in step with the document. Each change of the document
 * runs Follow, which stops listening, starts on another inventory or just passes on the new
 * revision; the listener's signals go straight to the bar.
 */
#include "ui/ServerWatch.h"

#include "ui/InventoryDocument.h"
#include "ui/ServerNoticeBar.h"

ServerWatch::ServerWatch(InventoryDocument& document, ServerNoticeBar& bar, QObject* parent)
    : QObject(parent), document_(document), bar_(bar)
{
    connect(&document_, &InventoryDocument::changed, this, &ServerWatch::Follow);
    connect(&document_, &InventoryDocument::serverWork, &listener_, &PushNoticeListener::Hold);
    connect(&listener_, &PushNoticeListener::pushed, &bar_, &ServerNoticeBar::ShowPush);
    connect(&listener_, &PushNoticeListener::lost, &bar_, &ServerNoticeBar::ShowLost);
    connect(&listener_, &PushNoticeListener::restored, &bar_, &ServerNoticeBar::ShowRestored);
}

void ServerWatch::Follow()
{
    const ServerLocation* server = document_.Server();
    // Not yet there: nothing of it to hear of.
    if (!server || server->revision == 0) {
        if (!watched_.isEmpty()) {
            listener_.Stop();
            bar_.Clear();
        }
        watched_.clear();
        return;
    }
    // The newline keeps connection and name apart: "ab" with "c" must not equal "a" with "bc".
    const QString watched = server->login.conninfo + QLatin1Char('\n') + server->name;
    if (watched != watched_) {
        watched_ = watched;
        // The old notice was about another inventory, so it goes before listening starts anew.
        bar_.Clear();
        listener_.Listen(server->login, server->name, server->revision);
        return;
    }
    // A notice of revision 7 goes once the document is at 7 or later, but stays while it is at 6.
    listener_.SetRevision(server->revision);
    // What it told of is in the window now, saved over or reloaded.
    if (bar_.PushedRevision() != 0 && bar_.PushedRevision() <= server->revision) bar_.Clear();
}
