/*
 * Turns integers and floating-point numbers into byte strings and back, in either byte order.
 * Encoders hand a bit pattern to Bytes and decoders rebuild it with Bits, so byte order is settled
 * in those two helpers. ByteReader walks a position through a buffer: its typed reads get their
 * bytes from Take and decode them after it succeeds, so a failed read leaves both the position and
 * the output variable as they were.
 */
#include "core/text/binary.h"

#include <bit>

namespace vl::text {

namespace {

// `n` bytes of `bits`, in the order asked for.
std::string Bytes(std::uint64_t bits, int n, bool bigEndian) {
    std::string out(static_cast<std::size_t>(n), '\0');
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<char>((bits >> (8 * i)) & 0xFF);
        // Step i carries the i-th least significant byte: for 0x01020304 big-endian, 04 comes
        // first in the loop and lands at index 3.
        out[static_cast<std::size_t>(bigEndian ? n - 1 - i : i)] = b;
    }
    return out;
}

// Inverse of Bytes. A missing tail byte counts as 0 in its own place, so the bytes 01 02 read as
// four give 0x01020000 big-endian but 0x0201 little-endian.
std::uint64_t Bits(std::string_view bytes, int n, bool bigEndian) {
    std::uint64_t bits = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(bigEndian ? n - 1 - i : i);
        // Going through uint8_t matters where char is signed: 0xFF would otherwise widen to all
        // ones and overwrite the higher bytes.
        const std::uint64_t b = at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
        bits |= b << (8 * i);
    }
    return bits;
}

} // namespace

std::string EncodeInt32Bytes(std::int64_t value, bool bigEndian) {
    return Bytes(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu, 4, bigEndian);
}

std::int32_t DecodeInt32Bytes(std::string_view bytes, bool bigEndian) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(bytes, 4, bigEndian)));
}

std::uint32_t DecodeUInt32Bytes(std::string_view bytes, bool bigEndian) {
    return static_cast<std::uint32_t>(Bits(bytes, 4, bigEndian));
}

std::string EncodeUInt16Bytes(std::uint32_t value, bool bigEndian) {
    return Bytes(value & 0xFFFFu, 2, bigEndian);
}

std::uint16_t DecodeUInt16Bytes(std::string_view bytes, bool bigEndian) {
    return static_cast<std::uint16_t>(Bits(bytes, 2, bigEndian));
}

std::int16_t DecodeInt16Bytes(std::string_view bytes, bool bigEndian) {
    // The same 16 bits reread as two's complement: FF FE big-endian is 65534 unsigned and -2 here.
    return static_cast<std::int16_t>(DecodeUInt16Bytes(bytes, bigEndian));
}

std::string EncodeFloat64Bytes(double value, bool bigEndian) {
    if (value == 0) value = 0; // negative zero as zero
    return Bytes(std::bit_cast<std::uint64_t>(value), 8, bigEndian);
}

double DecodeFloat64Bytes(std::string_view bytes, bool bigEndian) {
    return std::bit_cast<double>(Bits(bytes, 8, bigEndian));
}

std::string EncodeFloat32Bytes(float value, bool bigEndian) {
    // The comparison holds for negative zero too, so the assignment drops its sign bit before the
    // bits are taken.
    if (value == 0) value = 0;
    return Bytes(std::bit_cast<std::uint32_t>(value), 4, bigEndian);
}

float DecodeFloat32Bytes(std::string_view bytes, bool bigEndian) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(Bits(bytes, 4, bigEndian)));
}

bool ByteReader::Take(std::size_t n, std::string_view& out) {
    // Compared with what remains rather than as pos_ + n, which could wrap for a huge n. This test
    // keeps pos_ within the data, which Remaining relies on for its subtraction.
    if (n > Remaining()) return false;
    // A view into the reader's data, not a copy, so it is valid as long as that buffer is.
    out = data_.substr(pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::Skip(std::size_t n) {
    std::string_view ignored;
    return Take(n, ignored);
}

bool ByteReader::ReadInt16(std::int16_t& v, bool bigEndian) {
    std::string_view b;
    if (!Take(2, b)) return false;
    v = DecodeInt16Bytes(b, bigEndian);
    return true;
}

bool ByteReader::ReadInt32(std::int32_t& v, bool bigEndian) {
    std::string_view b;
    if (!Take(4, b)) return false;
    v = DecodeInt32Bytes(b, bigEndian);
    return true;
}

bool ByteReader::ReadUInt32(std::uint32_t& v, bool bigEndian) {
    std::string_view b;
    if (!Take(4, b)) return false;
    v = DecodeUInt32Bytes(b, bigEndian);
    return true;
}

bool ByteReader::ReadFloat32(float& v, bool bigEndian) {
    std::string_view b;
    if (!Take(4, b)) return false;
    v = DecodeFloat32Bytes(b, bigEndian);
    return true;
}

bool ByteReader::ReadFloat64(double& v, bool bigEndian) {
    std::string_view b;
    if (!Take(8, b)) return false;
    v = DecodeFloat64Bytes(b, bigEndian);
    return true;
}

} // namespace vl::text
