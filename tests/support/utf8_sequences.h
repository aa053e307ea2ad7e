#pragma once
// Byte sequences at the edges of well-formed UTF-8 (the standard's table of well-formed sequences):
// those whose bit patterns look like UTF-8 but are not (surrogates, overlong forms, values beyond
// U+10FFFF), stray and cut-short bytes, and the well-formed ones next to them. Shared by the tests
// of the check, of the project file and of the imports, so that all of them agree on one table.

#include <string>
#include <vector>

namespace vl::testing {

struct Utf8Sequence {
    const char* what;
    std::string bytes;
    bool wellFormed;
};

inline std::vector<Utf8Sequence> Utf8EdgeSequences() {
    return {
        {"a surrogate (U+D800)", "\xED\xA0\x80", false},
        {"the last surrogate (U+DFFF)", "\xED\xBF\xBF", false},
        {"an overlong U+03D0", "\xE0\x8F\x90", false},
        {"a value beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"an overlong U+0000 in three bytes", "\xE0\x80\x80", false},
        {"an overlong euro sign in four bytes", "\xF0\x82\x82\xAC", false},
        {"an overlong U+0000 in two bytes", "\xC0\x80", false},
        {"an overlong U+007F in two bytes", "\xC1\xBF", false},
        {"a lead byte beyond U+10FFFF (F5)", "\xF5\x80\x80\x80", false},
        {"a five-byte form", "\xF8\x88\x80\x80\x80", false},
        {"a byte that is never UTF-8 (FF)", "\xFF", false},
        {"a lone continuation byte", "\x80", false},
        {"two bytes of a three-byte sequence at the end", "\xE2\x82", false},
        {"a lead byte at the end", "\xC4", false},
        {"the last character below the surrogates (U+D7FF)", "\xED\x9F\xBF", true},
        {"the first character after them (U+E000)", "\xEE\x80\x80", true},
        {"U+FFFF", "\xEF\xBF\xBF", true},
        {"the last character (U+10FFFF)", "\xF4\x8F\xBF\xBF", true},
        {"the first two-byte character (U+0080)", "\xC2\x80", true},
        {"the first three-byte character (U+0800)", "\xE0\xA0\x80", true},
        {"the first four-byte character (U+10000)", "\xF0\x90\x80\x80", true},
    };
}

} // namespace vl::testing
