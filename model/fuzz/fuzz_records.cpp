// libFuzzer target of the record readers: any byte image must be read or refused with
// EGameError, never crash, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>

#include "model/fuzz/record_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (recordreaders::titlestate(), true);
    (void)ready;
    recordreaders::readall(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
