// GPX track import, without and with a conversion of the coordinates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text/number.h"
#include "exchange/gpx.h"
#include "exchange_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    vl::exchange::GaussKrugerConversion convert = [](std::string_view lon, std::string_view lat, std::string& e,
                                                     std::string& n) {
        e = vl::text::PlainNumber(vl::text::NumericValue(lon) * 1000);
        n = vl::text::PlainNumber(vl::text::NumericValue(lat) * 1000);
        return true;
    };
    vl::fuzz::StoreAndCompute(vl::exchange::ReadGpx(bytes, data[0] & 1 ? &convert : nullptr));
    return 0;
}
