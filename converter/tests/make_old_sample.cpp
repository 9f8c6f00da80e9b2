// Writes two game folders of previous-layout files for running the converter by hand:
// <out>/ok (all convertible) and <out>/mixed (one file current, one broken).
#include <cstdio>
#include <exception>
#include <string>

#include "converter/tests/oldsample.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    try {
        writeoldsample(out + "/ok", false);
        writeoldsample(out + "/mixed", true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
