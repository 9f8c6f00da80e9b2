#pragma once
// The picture readers' common end: rows of a picture, top to bottom, brought within a
// TPictureBound as they arrive, so that a large picture never stands whole in memory.
#include <cstdint>
#include <vector>

#include "platform/core/Bitmap.h"

class TPictureShrink {
public:
    // A picture of width x height; everything is allocated here, so Add never allocates.
    TPictureShrink(int width, int height, const TPictureBound& bound);
    int Width() const { return out_.Width(); }
    int Height() const { return out_.Height(); }
    // Whether row y of the picture is needed at all (sampling passes most rows by).
    bool Wants(int y) const;
    // Row y of the picture, `width` pixels. Rows come in order from the top; a row that is
    // not wanted may be left out.
    void Add(int y, const TColor* row);
    // The kept picture, once every row has come.
    Bitmap Take();

private:
    void flush();

    int width_, height_;
    bool sample_;
    // Mean: the kept column of each picture column, and how many columns each kept one
    // stands for. Sample: the picture column each kept column takes.
    std::vector<int> column_, columns_;
    std::vector<std::uint64_t> sums_;  // red, green, blue per kept column of the row gathered
    int row_ = 0;                      // the kept row gathered (mean) or filled next (sample)
    int rows_ = 0;                     // picture rows gathered into it (mean)
    Bitmap out_;
};
