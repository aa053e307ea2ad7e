// Delimited text import: the first byte picks the open dialog's entry (separator), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/delimited.h"
#include "exchange_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int entry = data[0] % 5 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    vl::fuzz::StoreAndCompute(vl::exchange::ReadDelimited(bytes, entry));
    return 0;
}
