/*
 * Pins the exact bytes that the integer and floating-point encoders produce, and checks that the
 * decoders undo them. Encoders return raw bytes in a string, which Hex turns into spaced digits to
 * compare with expected text. A true flag means most significant byte first. Round trips alone
 * would accept a mistake made the same way in both directions, so fixed byte patterns stand beside
 * them.
 */
#include "core/text/binary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vl::text;

namespace {

// The loop variable is unsigned because a signed char of 0x80 or more would shift to a negative
// index into the digit table. 0xE8 picks d[14] and d[8], giving "E8".
std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += d[b >> 4];
        out += d[b & 15];
    }
    return out;
}

TEST(EncodeInt32Bytes, BothByteOrders) {
    struct Case {
        long long value;
        bool big;
        const char* hex;
    } cases[] = {
        {9994, true, "00 00 27 0A"},         {1000, false, "E8 03 00 00"},
        {1 << 24, true, "01 00 00 00"},      {2000000000, true, "77 35 94 00"},
        {2000000000, false, "00 94 35 77"},  {0, true, "00 00 00 00"},
        {0, false, "00 00 00 00"},           {-1, false, "FF FF FF FF"},
        {4294967295LL, true, "FF FF FF FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(EncodeInt32Bytes(c.value, c.big)), c.hex) << c.value;
}

TEST(DecodeInt32Bytes, SignedAndUnsigned) {
    EXPECT_EQ(DecodeInt32Bytes(EncodeInt32Bytes(9994, true), true), 9994);
    EXPECT_EQ(DecodeInt32Bytes(EncodeInt32Bytes(-5, false), false), -5);
    // Four FF bytes are 4294967295 unsigned but -1 signed, so only the decoder chosen tells them
    // apart.
    EXPECT_EQ(DecodeUInt32Bytes(std::string(4, '\xFF'), false), 4294967295u);
    EXPECT_EQ(DecodeInt32Bytes(std::string(4, '\xFF'), true), -1);
    EXPECT_EQ(DecodeUInt32Bytes(std::string("\x01\x02", 2), false), 0x0201u); // missing bytes count as 0
    EXPECT_EQ(DecodeUInt32Bytes("", true), 0u);
}

TEST(UInt16Bytes, BothByteOrders) {
    EXPECT_EQ(Hex(EncodeUInt16Bytes(0x1234, true)), "12 34");
    EXPECT_EQ(Hex(EncodeUInt16Bytes(0x1234, false)), "34 12");
    EXPECT_EQ(DecodeUInt16Bytes("\x34\x12", false), 0x1234);
    // FF FE read high byte first is 65534, and 65534 - 65536 = -2.
    EXPECT_EQ(DecodeInt16Bytes("\xFF\xFE", true), -2);
}

// Negative zero must lose its sign here; its plain IEEE form would end in 80 instead of 00.
TEST(EncodeFloat64Bytes, StandardEncodingLeastSignificantFirst) {
    struct Case {
        double value;
        const char* hex;
    } cases[] = {
        {1, "00 00 00 00 00 00 F0 3F"},
        {-987.125, "00 00 00 00 00 D9 8E C0"},
        {0.1, "9A 99 99 99 99 99 B9 3F"},
        {2000000000, "00 00 00 00 65 CD DD 41"},
        {0.0001, "2D 43 1C EB E2 36 1A 3F"}, // the exact value, last place included
        {0, "00 00 00 00 00 00 00 00"},
        {-0.0, "00 00 00 00 00 00 00 00"},
        {std::ldexp(1.0, -64), "00 00 00 00 00 00 F0 3B"},
        {std::ldexp(1.0, -12), "00 00 00 00 00 00 30 3F"},
        {-1, "00 00 00 00 00 00 F0 BF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(EncodeFloat64Bytes(c.value)), c.hex) << c.value;
    EXPECT_EQ(Hex(EncodeFloat64Bytes(1, true)), "3F F0 00 00 00 00 00 00");
}

TEST(DecodeFloat64Bytes, RoundTripInBothOrders) {
    const std::vector<double> values = {0, 1, -2, 0.1, 1e-20, 1e300, -987.125, 5e-324, 1e100};
    for (double v : values)
        for (bool big : {false, true}) EXPECT_EQ(DecodeFloat64Bytes(EncodeFloat64Bytes(v, big), big), v) << v;
    // The explicit length 8 is needed because the literal starts with a zero byte, where
    // conversion from a plain C string would stop.
    EXPECT_EQ(DecodeFloat64Bytes(std::string("\0\0\0\0\0\0\0\xC0", 8)), -2);
}

TEST(Float32Bytes, RoundTrip) {
    EXPECT_EQ(Hex(EncodeFloat32Bytes(1.5f)), "00 00 C0 3F");
    EXPECT_EQ(DecodeFloat32Bytes(std::string("\0\0\xC0\x3F", 4)), 1.5f);
    EXPECT_EQ(DecodeFloat32Bytes(EncodeFloat32Bytes(-3.25f, true), true), -3.25f);
}

} // namespace
