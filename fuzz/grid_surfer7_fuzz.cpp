// Grid reader on any bytes: Surfer 7 binary grids (the input follows the DSRB tag).
#include <cstddef>
#include <cstdint>
#include <string>

#include "grid_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes("DSRB" + std::string(reinterpret_cast<const char*>(data), size));
    grid_fuzz::ReadAndUse(bytes, 1);
    return 0;
}
