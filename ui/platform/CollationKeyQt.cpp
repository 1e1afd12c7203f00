/*
 * Wraps QCollatorSortKey; keys compare meaningfully only when made by equally configured
 * collators.
 */
#include "ui/platform/CollationKey.h"

CollationKey::CollationKey(const QCollator& collator, const QString& text) : key_(collator.sortKey(text)) {}

int CollationKey::compare(const CollationKey& other) const { return key_.compare(other.key_); }
