#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// Turns the ids stored in a file into positions in the list of records read
// so far. The valid ids are 0 to size-1, but a table of `size` entries is
// never made up front: a hostile file may claim two billion. The dense part
// grows only in proportion to the records put in, so memory follows the
// file; ids far beyond that (possible only in files we did not write) go to
// a map.
class IdTable {
public:
    explicit IdTable(int32_t size) : size_(size) {}

    bool Contains(int32_t id) const { return id >= 0 && id < size_; }

    // `id` must satisfy Contains. A later record with the same id wins.
    void Put(int32_t id, uint32_t position)
    {
        const auto index = static_cast<size_t>(id);
        ++stored_;
        if (index >= dense_.size() && index < 2 * stored_ + kSlack) dense_.resize(index + 1, kAbsent);
        if (index < dense_.size())
            dense_[index] = position;
        else
            sparse_[id] = position;
    }

    // The position put last with this id, if any was.
    std::optional<uint32_t> Find(int32_t id) const
    {
        if (!Contains(id)) return std::nullopt;
        const auto index = static_cast<size_t>(id);
        if (index < dense_.size() && dense_[index] != kAbsent) return dense_[index];
        if (sparse_.empty()) return std::nullopt;
        const auto found = sparse_.find(id);
        if (found == sparse_.end()) return std::nullopt;
        return found->second;
    }

private:
    static constexpr size_t kSlack = 1024;
    static constexpr uint32_t kAbsent = UINT32_MAX;

    int32_t size_;
    size_t stored_ = 0;
    std::vector<uint32_t> dense_;
    std::unordered_map<int32_t, uint32_t> sparse_;
};
