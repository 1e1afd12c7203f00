#pragma once

#include "exchange/PostgresNotices.h"

#include <QFrame>

#include <cstdint>

class QLabel;
class QPushButton;

// The bar above the list that tells of the server: another desk's push,
// with Reload, or a lost connection.
class ServerNoticeBar : public QFrame {
    Q_OBJECT
public:
    explicit ServerNoticeBar(QWidget* parent = nullptr);

    void ShowPush(const PushNotice& notice);
    void ShowLost(const QString& reason);
    // The connection is there again: a lost one's notice goes, a push's stays.
    void ShowRestored();
    void Clear();
    // The revision of the push it tells of; 0: none.
    int64_t PushedRevision() const { return pushedRevision_; }

signals:
    void reloadRequested();
    // It showed or went: the list makes room for it or takes it back.
    void shownOrHidden();

private:
    void Show(const QString& text, bool reload);

    QLabel* text_ = nullptr;
    QPushButton* reload_ = nullptr;
    int64_t pushedRevision_ = 0;
};
