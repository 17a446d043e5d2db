// A length-prefixed text of fixed capacity, as every slot of the chart
// document is stored. It holds code page 437 bytes; anything longer than the
// capacity is cut.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace charvo {

template <std::size_t Capacity>
class PString {
    static_assert(Capacity <= 255, "the length is one byte");

  public:
    PString() = default;
    PString(std::string_view text) { Assign(text); }  // NOLINT: a slot takes any text

    // Lets a slot take a literal or another text directly: slot = "15".
    PString& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
        // memmove: the text may be a view of this very string (a.Assign(a.view().substr(1))).
        if (length_ > 0) std::memmove(chars_.data(), text.data(), length_);
    }
    // Appends when there is room; returns whether it did.
    bool Append(char c) {
        if (length_ >= Capacity) return false;
        chars_[length_++] = c;
        return true;
    }
    void RemoveLast() {
        if (length_ > 0) --length_;
    }
    void Clear() { length_ = 0; }

    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    static constexpr std::size_t capacity() { return Capacity; }
    char operator[](std::size_t i) const { return chars_[i]; }
    std::string_view view() const { return {chars_.data(), length_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT: reads like the text it is

    friend bool operator==(const PString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const PString& a, const PString& b) { return a.view() == b.view(); }

  private:
    std::uint8_t length_ = 0;
    std::array<char, Capacity> chars_{};
};

}  // namespace charvo
