// Jama import.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/survey_text_readers.h"
#include "exchange_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view borrows the fuzzer's buffer without copying, so sanitizers can catch a read past
    // the input's end.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vl::fuzz::StoreAndCompute(vl::exchange::ReadJama(bytes));
    return 0;
}
