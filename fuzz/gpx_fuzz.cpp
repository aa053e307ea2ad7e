// GPX track import, without and with the conversion of the coordinates to Gauss-Krüger (the one the
// program uses where no calculator window is loaded: the same arithmetic and bounds).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/gpx.h"
#include "exchange_fuzz_common.h"
#include "layers/exchange_seams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    vl::exchange::GaussKrugerConversion convert = [](std::string_view lon, std::string_view lat, std::string& e,
                                                     std::string& n) {
        return vl::layers::GpxToGaussKruger(lon, lat, e, n);
    };
    vl::fuzz::StoreAndCompute(vl::exchange::ReadGpx(bytes, data[0] & 1 ? &convert : nullptr));
    return 0;
}
