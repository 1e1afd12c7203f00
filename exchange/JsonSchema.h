#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The keys of a JSON export: the writer writes them in this order, the
// reader takes them in any order, each exactly once.

enum class JsonValue { Number, Text, List };

struct JsonKey {
    std::string_view name;
    JsonValue value;
};

// The document's keys: the counters, then the lists, each in the order of
// RecordKind, so key kFirstJsonList + kind is the list of that kind.
inline constexpr JsonKey kJsonDocumentKeys[] = {{"nextBrandId", JsonValue::Number}, {"nextModelId", JsonValue::Number},
                                                {"nextCarId", JsonValue::Number},   {"brands", JsonValue::List},
                                                {"models", JsonValue::List},        {"cars", JsonValue::List}};
inline constexpr size_t kFirstJsonList = 3;

// A record's keys: its id first. A model and a car then give their
// parent's id, their text and their number; a brand its name.
inline constexpr JsonKey kJsonBrandKeys[] = {{"id", JsonValue::Number}, {"name", JsonValue::Text}};
inline constexpr JsonKey kJsonModelKeys[] = {{"id", JsonValue::Number},
                                             {"brand", JsonValue::Number},
                                             {"name", JsonValue::Text},
                                             {"doorCount", JsonValue::Number}};
inline constexpr JsonKey kJsonCarKeys[] = {
    {"id", JsonValue::Number}, {"model", JsonValue::Number}, {"plate", JsonValue::Text}, {"year", JsonValue::Number}};
// In the order of RecordKind.
inline constexpr std::span<const JsonKey> kJsonRecordKeys[] = {kJsonBrandKeys, kJsonModelKeys, kJsonCarKeys};
