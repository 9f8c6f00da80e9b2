// Reading a supplied picture, as its window does whenever it opens: the picture decoded
// and kept at the size of the control that draws it, which for every supplied picture is
// its own size. The file's bytes are read once, outside the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Bitmap.h"
#include "platform/core/Files.h"

namespace {

struct Supplied {
    const char* file;
    int width, height;  // the control that draws it
};

const Supplied supplied[] = {
    {"skin/title.jpg", 640, 480}, {"skin/main.jpg", 660, 461},   {"skin/save.jpg", 700, 520},
    {"skin/caster.jpg", 162, 122}, {"skin/caster2.bmp", 350, 262},
};

void BM_SuppliedPicture(benchmark::State& state) {
    const Supplied& s = supplied[state.range(0)];
    const std::string data = ReadWholeFile(std::string(SOCCER_PRISTINE_DATA_DIR) + "/" + s.file);
    const bool bmp = data.starts_with("BM");
    state.SetLabel(s.file);
    for (auto _ : state) {
        const Bitmap picture = bmp ? ReadBmp(data, TPictureBound{s.width, s.height})
                                   : DecodeJpeg(data, TPictureBound{s.width, s.height});
        if (picture.Width() != s.width || picture.Height() != s.height)
            state.SkipWithError("the supplied picture is not its control's size");
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
}

}  // namespace

BENCHMARK(BM_SuppliedPicture)->Unit(benchmark::kMillisecond)->DenseRange(0, 4);
