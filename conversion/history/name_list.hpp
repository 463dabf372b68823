#pragma once
// An entry's game names, held back to back in one block of memory, joined by
// commas. Names lines come by the hundred thousand: the block and the table of
// where each name ends are reused from entry to entry, so filling the list
// allocates nothing once it has grown.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

class NameList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        iterator() = default;
        iterator(const NameList* list, std::size_t at) : list_(list), at_(at) {}
        std::string_view operator*() const { return (*list_)[at_]; }
        iterator& operator++()
        {
            ++at_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const NameList* list_ = nullptr;
        std::size_t at_ = 0;
    };

    NameList() = default;
    NameList(std::initializer_list<std::string_view> names);
    explicit NameList(const std::vector<std::string>& names);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1] + 1;
        return std::string_view(joined_.data() + start, ends_[i] - start);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

    // Past the end of each name, at least this many bytes can be read (what
    // they hold is of no meaning), so that a short name can be copied as one
    // block of that size.
    static constexpr std::size_t kReadableAfter = 32;

    // The names with a comma between each two ("A,B,C").
    std::string_view joined() const { return std::string_view(joined_.data(), empty() ? 0 : ends_[count_ - 1]); }

    void clear() { count_ = 0; }
    void push_back(std::string_view name);

    // Sets the names from text: every name that a comma ends, up to the first
    // empty one, upper-cased (a to z only). What follows the last comma forms
    // no name.
    void assign_upper(std::string_view text);

    std::vector<std::string> strings() const;

    bool operator==(const NameList& other) const
    {
        return joined() == other.joined() &&
               std::equal(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(count_), other.ends_.begin(),
                          other.ends_.begin() + static_cast<std::ptrdiff_t>(other.count_));
    }

private:
    // Makes joined_ at least size bytes long, and kReadableAfter more, keeping
    // its bytes.
    char* room_for(std::size_t size);

    // The names, and after the last one what may follow it; only grows.
    std::vector<char> joined_;
    // Where each name ends in joined_: the first count_ entries; only grows.
    std::vector<std::size_t> ends_;
    std::size_t count_ = 0;
};

}  // namespace calvaro
