// Compass import: the first byte picks the answer to the unit question.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/compass.h"
#include "exchange_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    vl::fuzz::StoreAndCompute(vl::exchange::ReadCompass(bytes, data[0] & 1 ? 0.3048 : 1.0));
    return 0;
}
