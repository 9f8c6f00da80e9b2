// libFuzzer target of the previous-layout readers: any byte image must be converted or
// left as it was, never crash, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/fuzz/old_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        // The converter works on the current folder: one scratch game folder for the run.
        std::string dir = "/tmp/fuzz_oldreaders_XXXXXX";
        if (!::mkdtemp(dir.data())) std::abort();
        oldreaders::gamefolder(dir);
        oldreaders::placeholders();
        return true;
    }();
    (void)ready;
    oldreaders::convertboth(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
