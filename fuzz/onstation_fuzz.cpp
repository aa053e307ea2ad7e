// On Station import with its surface grid: the first byte picks the answer to the unit question.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "exchange/onstation.h"
#include "exchange_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool adapt = data[0] & 1;
    vl::exchange::OnStationFile file = vl::exchange::ReadOnStation(bytes, adapt ? 1 / 0.3048 : 1, adapt, 0.3048);
    if (file.grid && file.grid->cells.size() != static_cast<std::size_t>(file.grid->rows) *
                                                    static_cast<std::size_t>(file.grid->cols)) {
        std::fputs("grid cells do not match its size\n", stderr);
        std::abort();
    }
    vl::fuzz::StoreAndCompute(std::move(file.result));
    return 0;
}
