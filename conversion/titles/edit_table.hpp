#pragma once
// The edits in memory, keyed by the history's text. A run asks the table for
// every text it fits, so a lookup that finds an edit reads memory in two
// places only: an open-addressing index of the edits' hashes, and the edit
// itself, which lies in a large block with its key and its text right after
// it. Loading thousands of edits so takes a few allocations, not thousands.
//
// An edit never moves once stored. The bytes of an edit that is replaced or
// erased stay until the table is cleared or destroyed, so a view of a text
// given out stays valid till then.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace calvaro {

class EditTable {
public:
    class Edit {
    public:
        std::string_view key() const { return {bytes_, key_size_}; }
        std::string_view text() const { return {bytes_ + key_size_, text_size_}; }

        bool used = false;  // whether the run under way used it

    private:
        friend class EditTable;
        Edit(const char* bytes, std::uint32_t key_size, std::uint32_t text_size)
            : bytes_(bytes), key_size_(key_size), text_size_(text_size)
        {}

        const char* bytes_;  // the key, then the text
        std::uint32_t key_size_;
        std::uint32_t text_size_;
    };

private:
    struct Slot {
        std::uint64_t hash = 0;
        Edit* edit = nullptr;  // null: an empty slot
    };

    template <class Value>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Edit;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Value& operator*() const { return *at_->edit; }
        Value* operator->() const { return at_->edit; }
        Iterator& operator++()
        {
            ++at_;
            skip_empty();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const Iterator&) const = default;

    private:
        friend class EditTable;
        Iterator(const Slot* at, const Slot* end) : at_(at), end_(end) { skip_empty(); }
        void skip_empty()
        {
            while (at_ != end_ && at_->edit == nullptr)
                ++at_;
        }

        const Slot* at_ = nullptr;
        const Slot* end_ = nullptr;
    };

public:
    using iterator = Iterator<Edit>;
    using const_iterator = Iterator<const Edit>;

    EditTable() = default;
    EditTable(std::initializer_list<std::pair<std::string_view, std::string_view>> edits);
    // A table moved from is empty.
    EditTable(EditTable&& other) noexcept { *this = std::move(other); }
    EditTable& operator=(EditTable&& other) noexcept;
    EditTable(const EditTable&) = delete;
    EditTable& operator=(const EditTable&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The edit of key, or null.
    Edit* find(std::string_view key) const;
    // Adds an edit of key, unused; null when key has one already, which is
    // then left as it is.
    Edit* add(std::string_view key, std::string_view text);
    // Gives key the text, in place of any edit it has, unused.
    Edit& set(std::string_view key, std::string_view text);
    // Erases the edit of key; false when there was none.
    bool erase(std::string_view key);

    // In no particular order.
    iterator begin() { return {slots_.data(), slots_.data() + slots_.size()}; }
    iterator end() { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
    const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
    const_iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }

private:
    // The slot that holds key's edit, or the empty slot where it would go.
    std::size_t slot_of(std::string_view key, std::uint64_t hash) const;
    Edit* store(std::string_view key, std::string_view text);
    // Makes room for count edits in the index, so that adding them moves no slot.
    void grow_for(std::size_t count);

    std::vector<Slot> slots_;  // a power of two of them, or none
    std::size_t size_ = 0;
    // The blocks the edits lie in; the last has room from free_ on.
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    unsigned char* free_ = nullptr;
    std::size_t room_ = 0;
};

}  // namespace calvaro
