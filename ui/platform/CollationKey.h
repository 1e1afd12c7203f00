#pragma once

#include <QByteArray>
#include <QCollator>
#include <QString>

#ifndef Q_OS_WIN
#include <QCollatorSortKey>
#endif

// A text's place in a collator's order, made once so that sorting many
// texts compares keys, not texts. Qt's own keys do on most systems; on
// Windows Qt 6.4's keys hold uninitialised bytes and order equal texts
// apart, so there the key is the system's, made as CompareStringEx orders.
class CollationKey {
public:
    CollationKey(const QCollator& collator, const QString& text);
    // Below 0, 0 or above 0, as the collator compares the two texts.
    int compare(const CollationKey& other) const;

private:
#ifdef Q_OS_WIN
    QByteArray bytes_;
#else
    QCollatorSortKey key_;
#endif
};
