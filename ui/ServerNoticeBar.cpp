/*
 * Shows one notice at a time, either a push or a lost connection, and signals when the bar appears
 * or goes. A nonzero `pushedRevision_` marks a push notice, which outranks connection notices
 * until Clear() is called.
 */
#include "ui/ServerNoticeBar.h"

#include "ui/ServerInventories.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ServerNoticeBar::ServerNoticeBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("serverNoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    // The server's reasons can be long: they wrap rather than go unseen.
    text_->setWordWrap(true);
    text_->setForegroundRole(QPalette::ToolTipText);
    reload_ = new QPushButton(tr("&Reload"), this);
    reload_->setObjectName(QStringLiteral("reload"));
    reload_->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(text_, 1);
    layout->addWidget(reload_);
    connect(reload_, &QPushButton::clicked, this, &ServerNoticeBar::reloadRequested);
    // Hidden explicitly, so that the bar does not appear along with its parent.
    hide();
}

void ServerNoticeBar::ShowPush(const PushNotice& notice)
{
    // Set for as long as the notice stands; ShowLost and ShowRestored then leave the bar alone.
    pushedRevision_ = notice.revision;
    Show(tr("Revision %1 was pushed by %2 at %3.")
             .arg(notice.revision)
             .arg(notice.pushedBy, ShownPushTime(notice.pushedAt)),
         true);
}

void ServerNoticeBar::ShowLost(const QString& reason)
{
    // A push already told of stays to be reloaded once the server is back.
    if (pushedRevision_ != 0) return;
    Show(tr("The connection to the server is lost; trying again. %1").arg(reason), false);
}

void ServerNoticeBar::ShowRestored()
{
    if (pushedRevision_ == 0) Clear();
}

void ServerNoticeBar::Clear()
{
    // Reset even when the bar is already hidden; only the signal depends on its having been shown.
    pushedRevision_ = 0;
    if (isHidden()) return;
    hide();
    emit shownOrHidden();
}

void ServerNoticeBar::Show(const QString& text, bool reload)
{
    text_->setText(text);
    text_->setToolTip(text);
    reload_->setVisible(reload);
    // Read before show(), which changes it. A new text in a bar already shown sends no signal.
    const bool wasHidden = isHidden();
    show();
    if (wasHidden) emit shownOrHidden();
}
