#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

// Turns the ids stored in a file into the records read so far. The valid
// ids are 0 to size-1, but a table of `size` entries is never made up
// front: a hostile file may claim two billion. The dense part grows only
// in proportion to the records put in, so memory follows the file; ids far
// beyond that (possible only in files we did not write) go to a map.
template <typename Record>
class IdTable {
public:
    explicit IdTable(int32_t size) : size_(size) {}

    bool Contains(int32_t id) const { return id >= 0 && id < size_; }

    // `id` must satisfy Contains. A later record with the same id wins.
    void Put(int32_t id, Record* record)
    {
        const auto index = static_cast<size_t>(id);
        ++stored_;
        if (index >= dense_.size() && index < 2 * stored_ + kSlack) dense_.resize(index + 1);
        if (index < dense_.size())
            dense_[index] = record;
        else
            sparse_[id] = record;
    }

    // The record put last with this id, or null when none was.
    Record* Find(int32_t id) const
    {
        if (!Contains(id)) return nullptr;
        const auto index = static_cast<size_t>(id);
        if (index < dense_.size() && dense_[index] != nullptr) return dense_[index];
        const auto found = sparse_.find(id);
        return found != sparse_.end() ? found->second : nullptr;
    }

private:
    static constexpr size_t kSlack = 1024;

    int32_t size_;
    size_t stored_ = 0;
    std::vector<Record*> dense_;
    std::unordered_map<int32_t, Record*> sparse_;
};
