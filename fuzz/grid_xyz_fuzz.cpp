// Grid reader on any bytes: XYZ lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "grid_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    grid_fuzz::ReadAndUse(bytes, 2);
    return 0;
}
