/*
 * Keeps edits in a linear-probing index over a power-of-two slot vector, and lays each edit's
 * header, key and text into shared blocks by a bump pointer. add and set call grow_for before
 * probing, which keeps the index at most five eighths full so that a probe always meets an empty
 * slot. erase shifts later slots back rather than marking holes. Erased and replaced edits keep
 * their bytes until the blocks are freed.
 */
#include "conversion/titles/edit_table.hpp"

#include "conversion/titles/quick_filter.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace calvaro {

namespace {

// Edits are laid into blocks of this size; a larger one gets a block of its own.
constexpr std::size_t kBlockBytes = 64 * 1024;

}  // namespace

EditTable::EditTable(std::initializer_list<std::pair<std::string_view, std::string_view>> edits)
{
    grow_for(edits.size());
    for (const auto& [key, text] : edits)
        set(key, text);
}

EditTable& EditTable::operator=(EditTable&& other) noexcept
{
    slots_ = std::exchange(other.slots_, {});
    size_ = std::exchange(other.size_, 0);
    blocks_ = std::exchange(other.blocks_, {});
    free_ = std::exchange(other.free_, nullptr);
    room_ = std::exchange(other.room_, 0);
    return *this;
}

void EditTable::grow_for(std::size_t count)
{
    // At most five eighths full, so that a lookup seldom reads past the
    // first slot's cache line.
    if (8 * count <= 5 * slots_.size())
        return;
    // For 11 edits in 16 slots, 88 > 80, so wanted is bit_ceil(max(18, 16)) = 32.
    const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(8 * count / 5 + 1, 16));
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(wanted));
    const std::size_t mask = slots_.size() - 1;
    // Keys are distinct, so each slot is placed again by its kept hash alone, and no edit moves.
    for (const Slot& slot : old) {
        if (slot.edit == nullptr)
            continue;
        std::size_t at = slot.hash & mask;
        while (slots_[at].edit != nullptr)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

std::size_t EditTable::slot_of(std::string_view key, std::uint64_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].edit != nullptr && (slots_[at].hash != hash || slots_[at].edit->key() != key))
        at = (at + 1) & mask;
    return at;
}

EditTable::Edit* EditTable::find(std::string_view key) const
{
    if (size_ == 0)
        return nullptr;
    return slots_[slot_of(key, whole_text_hash(key))].edit;
}

EditTable::Edit* EditTable::store(std::string_view key, std::string_view text)
{
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
    if (key.size() > most || text.size() > most)
        throw std::length_error("an edit's text is too long");
    const std::size_t bytes = sizeof(Edit) + key.size() + text.size();
    // Rounds up so that the next edit starts aligned: with an alignment of 8, 33 bytes take 40.
    const std::size_t taken = (bytes + alignof(Edit) - 1) / alignof(Edit) * alignof(Edit);
    // An edit above kBlockBytes gets a block of exactly its size, and the rest of the old block
    // goes unused.
    if (taken > room_) {
        const std::size_t block = std::max(taken, kBlockBytes);
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(block));
        free_ = blocks_.back().get();
        room_ = block;
    }
    unsigned char* at = free_;
    free_ += taken;
    room_ -= taken;
    char* after = reinterpret_cast<char*>(at + sizeof(Edit));
    // memcpy is skipped for an empty view, whose data() may be null.
    if (!key.empty())
        std::memcpy(after, key.data(), key.size());
    if (!text.empty())
        std::memcpy(after + key.size(), text.data(), text.size());
    return ::new (at) Edit(after, static_cast<std::uint32_t>(key.size()), static_cast<std::uint32_t>(text.size()));
}

EditTable::Edit* EditTable::add(std::string_view key, std::string_view text)
{
    // Grows before taking the slot's reference, as growing replaces slots_.
    grow_for(size_ + 1);
    const std::uint64_t hash = whole_text_hash(key);
    Slot& slot = slots_[slot_of(key, hash)];
    if (slot.edit != nullptr)
        return nullptr;
    slot = Slot{hash, store(key, text)};
    ++size_;
    return slot.edit;
}

EditTable::Edit& EditTable::set(std::string_view key, std::string_view text)
{
    grow_for(size_ + 1);
    const std::uint64_t hash = whole_text_hash(key);
    Slot& slot = slots_[slot_of(key, hash)];
    if (slot.edit == nullptr)
        ++size_;
    // The edit replaced keeps its bytes in its block, and the new one starts unused.
    slot = Slot{hash, store(key, text)};
    return *slot.edit;
}

bool EditTable::erase(std::string_view key)
{
    if (size_ == 0)
        return false;
    std::size_t hole = slot_of(key, whole_text_hash(key));
    if (slots_[hole].edit == nullptr)
        return false;
    // Moves back each later slot of the run that may no longer be found past
    // the hole, then empties the last hole.
    const std::size_t mask = slots_.size() - 1;
    // With 16 slots, erasing at 14, where slot 15 has home 14 and slot 0 has home 15: slot 15
    // moves to 14. Then slot 0, whose home 15 lies outside (15, 0], moves to 15, and slot 0 is
    // emptied.
    for (std::size_t at = (hole + 1) & mask; slots_[at].edit != nullptr; at = (at + 1) & mask) {
        const std::size_t home = slots_[at].hash & mask;
        // Whether home lies cyclically in (hole, at]: then the slot stays.
        const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (!stays) {
            slots_[hole] = slots_[at];
            hole = at;
        }
    }
    // The last moved-from slot is emptied, and the erased edit's bytes stay in their block.
    slots_[hole] = Slot{};
    --size_;
    return true;
}

}  // namespace calvaro
