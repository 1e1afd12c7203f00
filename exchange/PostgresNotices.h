#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// What a push tells every listening session, in its transaction: the
// channel, and its payload, one JSON object.
constexpr const char* kPushChannel = "ostrivan_pushed";

struct PushNotice {
    QString inventory;
    int64_t revision = 0;
    QString pushedBy;
    QString pushedAt;  // ISO 8601 with the zone
};

// The notice in `payload`; none when it is not one (another program's
// notice on the same channel).
std::optional<PushNotice> ReadPushNotice(std::string_view payload);
