// The one reader and writer of stored layouts: field by field, little-endian, every length checked.
//
// Neither throws nor touches memory outside its bytes. A read past the end gives zero (or nothing)
// and is remembered, so a caller reads a whole record and asks ok() once.
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <type_traits>

#include "platform/types.h"

namespace korvan {

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The part of [offset, offset + length) that lies inside the bytes.
inline ByteSpan Slice(ByteSpan bytes, std::size_t offset, std::size_t length = SIZE_MAX) {
    const ByteSpan rest = bytes.subspan(std::min(offset, bytes.size()));
    return rest.first(std::min(length, rest.size()));
}

// The integer at an offset; 0 when it does not lie wholly inside the bytes.
template <std::integral T>
T LoadAt(ByteSpan bytes, std::size_t offset) {
    const ByteSpan field = Slice(bytes, offset, sizeof(T));
    if (field.size() < sizeof(T))
        return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= std::uint64_t{field[i]} << (8 * i);
    return static_cast<T>(value);
}

// Overwrites the integer at an offset; false, and nothing written, when it does not fit.
template <std::integral T>
bool StoreAt(std::span<std::uint8_t> bytes, std::size_t offset, std::type_identity_t<T> value) {
    if (Slice(bytes, offset, sizeof(T)).size() < sizeof(T))
        return false;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    return true;
}

// A text field of fixed width, up to its first NUL.
inline std::string_view LoadTextAt(ByteSpan bytes, std::size_t offset, std::size_t width) {
    const std::string_view field = AsText(Slice(bytes, offset, width));
    return field.substr(0, field.find('\0'));
}

// Overwrites a text field of fixed width, cutting or padding; false when the field does not fit.
inline bool StoreTextAt(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                        std::string_view text, char pad) {
    if (Slice(bytes, offset, width).size() < width)
        return false;
    for (std::size_t i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : pad);
    return true;
}

// Reads fields in order from bytes that it does not own.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes, std::size_t offset = 0) : bytes_(bytes) { seek(offset); }

    bool ok() const { return ok_; }
    bool atEnd() const { return remaining() == 0; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

    void seek(std::size_t offset) {
        position_ = 0;
        skip(offset);
    }
    void skip(std::size_t count) { bytes(count); }

    std::uint8_t u8() { return integer<std::uint8_t>(); }
    std::uint16_t u16() { return integer<std::uint16_t>(); }
    std::int16_t i16() { return integer<std::int16_t>(); }
    std::uint32_t u32() { return integer<std::uint32_t>(); }
    std::int32_t i32() { return integer<std::int32_t>(); }
    double f64() { return std::bit_cast<double>(integer<std::uint64_t>()); }

    // Exactly `count` bytes, or none.
    ByteSpan bytes(std::size_t count) {
        const ByteSpan field = Slice(bytes_, position_, count);
        position_ += field.size();
        if (field.size() == count)
            return field;
        ok_ = false;
        return {};
    }
    // A field of fixed width, up to its first NUL.
    std::string_view text(std::size_t width) { return LoadTextAt(bytes(width), 0, width); }
    // Up to and past the next NUL. The end of the bytes closes a text too.
    std::string_view terminatedText() {
        const std::string_view found = LoadTextAt(bytes_, position_, remaining());
        skip(std::min(found.size() + 1, remaining()));
        return found;
    }

private:
    template <std::integral T>
    T integer() {
        return LoadAt<T>(bytes(sizeof(T)), 0);
    }

    ByteSpan bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

// Appends fields in order. An integer is cut to the width of its field.
class ByteWriter {
public:
    ByteWriter& u8(std::integral auto value) { return integer<std::uint8_t>(value); }
    ByteWriter& u16(std::integral auto value) { return integer<std::uint16_t>(value); }
    ByteWriter& i16(std::integral auto value) { return integer<std::int16_t>(value); }
    ByteWriter& u32(std::integral auto value) { return integer<std::uint32_t>(value); }
    ByteWriter& i32(std::integral auto value) { return integer<std::int32_t>(value); }
    ByteWriter& f64(double value) { return integer<std::uint64_t>(std::bit_cast<std::uint64_t>(value)); }

    ByteWriter& bytes(ByteSpan more) {
        const std::size_t offset = grow(more.size());
        std::copy(more.begin(), more.end(), bytes_.data() + offset);
        return *this;
    }
    ByteWriter& zeros(std::size_t count) {
        grow(count);
        return *this;
    }
    ByteWriter& text(std::string_view text, std::size_t width, char pad = '\0') {
        const std::size_t offset = grow(width);
        StoreTextAt(bytes_, offset, width, text, pad);
        return *this;
    }
    ByteWriter& terminatedText(std::string_view text) { return bytes(AsBytes(text)).u8(0); }

    std::size_t size() const { return bytes_.size(); }
    const Bytes& data() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

private:
    std::size_t grow(std::size_t count) {
        bytes_.resize(bytes_.size() + count);
        return bytes_.size() - count;
    }
    template <std::integral T>
    ByteWriter& integer(std::integral auto value) {
        const std::size_t offset = grow(sizeof(T));
        StoreAt<T>(bytes_, offset, static_cast<T>(value));
        return *this;
    }

    Bytes bytes_;
};

}  // namespace korvan
