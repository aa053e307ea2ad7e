// The check that a printed PDF file reached the disc whole, on any bytes: it must never read outside
// them, and a file it takes stays taken with blank lines after its end but not once cut before
// "%%EOF".

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "views/output/pdf_whole.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!vl::IsWholePdf(bytes)) return 0;
    if (!vl::IsWholePdf(bytes + "\r\n")) Fail("a blank line after the end changed the answer");
    const std::size_t eof = bytes.rfind("%%EOF");
    if (eof == std::string::npos) Fail("taken without %%EOF");
    if (vl::IsWholePdf(std::string_view(bytes).substr(0, eof + 4))) Fail("taken when cut inside %%EOF");
    return 0;
}
