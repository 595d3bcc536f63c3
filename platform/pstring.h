// Fixed-capacity strings of CP437 bytes: a String[N] that cuts on assignment.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class PString {
    static_assert(N <= 255, "a String[N] holds at most 255 characters");

public:
    static constexpr std::size_t capacity = N;

    constexpr PString() = default;
    constexpr PString(std::string_view s) { assign(s); }  // NOLINT: implicit cut is the point
    constexpr PString(const char* s) { assign(std::string_view(s)); }
    template <std::size_t M>
    constexpr PString(const PString<M>& o) {
        assign(o.view());
    }

    constexpr PString& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    constexpr PString& operator=(const char* s) {
        assign(std::string_view(s));
        return *this;
    }
    template <std::size_t M>
    constexpr PString& operator=(const PString<M>& o) {
        assign(o.view());
        return *this;
    }

    constexpr void assign(std::string_view s) {
        len_ = static_cast<std::uint8_t>(std::min(s.size(), N));
        if (std::is_constant_evaluated() || len_ > 16)
            std::copy_n(s.data(), len_, buf_.data());
        else
            CopySmall(s.data(), len_, buf_.data());
    }

    // Appends as much as fits; the rest is cut.
    constexpr PString& operator+=(std::string_view s) {
        std::size_t n = std::min(s.size(), N - len_);
        std::copy_n(s.data(), n, buf_.data() + len_);
        len_ = static_cast<std::uint8_t>(len_ + n);
        return *this;
    }
    constexpr PString& operator+=(char c) { return *this += std::string_view(&c, 1); }

    constexpr std::size_t size() const { return len_; }
    constexpr std::size_t length() const { return len_; }
    constexpr bool empty() const { return len_ == 0; }
    constexpr void clear() { len_ = 0; }
    constexpr void resize(std::size_t n, char fill = ' ') {
        n = std::min(n, N);
        for (std::size_t i = len_; i < n; ++i) buf_[i] = fill;
        len_ = static_cast<std::uint8_t>(n);
    }

    // 0-based access; callers that follow the 1-based text of a procedure subtract 1.
    constexpr char operator[](std::size_t i) const { return buf_[i]; }
    constexpr char& operator[](std::size_t i) { return buf_[i]; }
    constexpr unsigned char byte(std::size_t i) const { return static_cast<unsigned char>(buf_[i]); }

    constexpr std::string_view view() const { return std::string_view(buf_.data(), len_); }
    constexpr operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    const char* data() const { return buf_.data(); }

    // Byte order comparison (char_traits<char> compares as unsigned char).
    template <std::size_t M>
    constexpr int compare(const PString<M>& o) const {
        return view().compare(o.view());
    }
    constexpr int compare(std::string_view o) const { return view().compare(o); }

    friend constexpr bool operator==(const PString& a, std::string_view b) { return a.view() == b; }
    template <std::size_t M>
    friend constexpr bool operator==(const PString& a, const PString<M>& b) {
        return a.view() == b.view();
    }
    template <std::size_t M>
    friend constexpr bool operator<(const PString& a, const PString<M>& b) {
        return a.view() < b.view();
    }

private:
    // Up to 16 bytes as two overlapping fixed-size copies, without a call: names are
    // assigned once per catalog line, where a library call costs more than the copy.
    // Both halves are loaded before either is stored, so a part of this string may be
    // assigned to it.
    static void CopySmall(const char* from, std::size_t n, char* to) {
        if (n >= 8) {
            std::uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else {
            std::copy_n(from, n, to);
        }
    }
    std::array<char, N> buf_{};
    std::uint8_t len_ = 0;
};

using Str5 = PString<5>;
using Str11 = PString<11>;
using Str12 = PString<12>;
using Str13 = PString<13>;
using Str80 = PString<80>;
using Str255 = PString<255>;
