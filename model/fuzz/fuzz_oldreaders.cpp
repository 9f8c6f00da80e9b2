// libFuzzer target of the previous-layout readers: any byte image must be converted or
// left as it was, never crash, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/fuzz/old_readers.h"

namespace {

// The converter works on the current folder: every input runs in one scratch game folder
// of the run, and the folder the fuzzer was started in is current again after it, so that
// relative corpus paths hold. The scratch folder goes when the run ends.
std::string scratch;
int startfolder = -1, scratchfolder = -1;

void removescratch() {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

bool hasflag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A crash is written while the scratch folder is current: it goes to the start folder
    // unless the command says where.
    static std::vector<char*> args(*argv, *argv + *argc);
    static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
    if (!hasflag(*argc, *argv, "-artifact_prefix=") && !hasflag(*argc, *argv, "-exact_artifact_path=")) {
        args.push_back(prefix.data());
        *argc = static_cast<int>(args.size());
        args.push_back(nullptr);
        *argv = args.data();
    }
    scratch = (std::filesystem::temp_directory_path() / "fuzz_oldreaders_XXXXXX").string();
    if (!::mkdtemp(scratch.data())) std::abort();
    std::atexit(removescratch);
    for (const char* d : {"/data/tmp", "/data/savedata", "/data/vs"}) ForceDirectories(scratch + d);
    startfolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    scratchfolder = ::open(scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startfolder < 0 || scratchfolder < 0) std::abort();
    oldreaders::placeholders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (::fchdir(scratchfolder) != 0) std::abort();
    oldreaders::convertboth(std::string_view(reinterpret_cast<const char*>(data), size));
    if (::fchdir(startfolder) != 0) std::abort();
    return 0;
}
