#pragma once
// Byte encoders and decoders of the binary files the program writes and reads (Shapefile, dBASE,
// binary grids). The byte order is always explicit; numbers are IEEE 754 as the machine holds them.
// Decoders read the first bytes of `bytes`; bytes missing at its end count as 0. Readers of outside
// files use ByteReader instead, which refuses a read that runs past the end of the data.

#include <cstdint>
#include <string>
#include <string_view>

namespace vl::text {

// The four bytes of the low 32 bits of `value` (two's complement for negative values), most
// significant first when `bigEndian`, least significant first otherwise.
std::string EncodeInt32Bytes(std::int64_t value, bool bigEndian);
std::int32_t DecodeInt32Bytes(std::string_view bytes, bool bigEndian);
std::uint32_t DecodeUInt32Bytes(std::string_view bytes, bool bigEndian);

// Two bytes of the low 16 bits of `value` (dBASE header and record lengths, grid sizes).
std::string EncodeUInt16Bytes(std::uint32_t value, bool bigEndian);
std::uint16_t DecodeUInt16Bytes(std::string_view bytes, bool bigEndian);
std::int16_t DecodeInt16Bytes(std::string_view bytes, bool bigEndian);

// The eight bytes of an IEEE 754 binary64 number. Negative zero is written as zero.
std::string EncodeFloat64Bytes(double value, bool bigEndian = false);
double DecodeFloat64Bytes(std::string_view bytes, bool bigEndian = false);

// The four bytes of an IEEE 754 binary32 number (Surfer 6 grids).
std::string EncodeFloat32Bytes(float value, bool bigEndian = false);
float DecodeFloat32Bytes(std::string_view bytes, bool bigEndian = false);

// Checked reads from a byte buffer: every read names its size, and a read that would run past the
// end fails (nothing is consumed), so a short or truncated file is told apart from one whose missing
// bytes happen to be zero.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    // The next `n` bytes; false when fewer remain.
    bool Take(std::size_t n, std::string_view& out);
    bool Skip(std::size_t n);
    bool ReadInt16(std::int16_t& v, bool bigEndian = false);
    bool ReadInt32(std::int32_t& v, bool bigEndian = false);
    bool ReadUInt32(std::uint32_t& v, bool bigEndian = false);
    bool ReadFloat32(float& v, bool bigEndian = false);
    bool ReadFloat64(double& v, bool bigEndian = false);

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace vl::text
