/*
 * Turns a notification's JSON into a PushNotice, insisting only on a text inventory and a numeric
 * revision; the other two fields may come out empty.
 */
#include "exchange/PostgresNotices.h"

#include <QJsonDocument>
#include <QJsonObject>

std::optional<PushNotice> ReadPushNotice(std::string_view payload)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(payload.data(), qsizetype(payload.size())));
    // Text that is not JSON gives an empty object here, whose missing values the type test below
    // turns down.
    const QJsonObject notice = document.object();
    const QJsonValue inventory = notice.value(QLatin1String("inventory"));
    const QJsonValue revision = notice.value(QLatin1String("revision"));
    if (!inventory.isString() || !revision.isDouble()) return std::nullopt;
    return PushNotice{inventory.toString(), revision.toInteger(), notice.value(QLatin1String("pushed_by")).toString(),
                      notice.value(QLatin1String("pushed_at")).toString()};
}
