/*
 * Shrinks a picture delivered row by row to fit the bound, either by taking one picture pixel per
 * kept pixel (sample) or by averaging each block of picture pixels (mean). The constructor fixes
 * the column mapping. Add takes rows top to bottom. In mean mode it sums each row into the kept
 * row its bucket falls in, and writes that kept row out once a row of a later bucket arrives. Take
 * must come last, as it writes the final gathered row.
 */
#include "platform/core/PictureShrink.h"

#include <algorithm>

namespace {

// A bound of zero or less leaves the side as it is; the picture is never enlarged.
int kept(int size, int bound) { return bound > 0 ? std::min(size, bound) : size; }

// The picture index a kept index samples: both ends land on the picture's ends.
int sampled(int k, int size, int keptsize) {
    // Example: 10 pixels kept as 4 take pixels 0, 3, 6 and 9; with one kept pixel the division by
    // zero is avoided and pixel 0 is taken.
    return keptsize <= 1 ? 0 : static_cast<int>(static_cast<std::int64_t>(k) * (size - 1) / (keptsize - 1));
}

// The kept index a picture index falls into when averaging.
int bucket(int i, int size, int keptsize) { return static_cast<int>(static_cast<std::int64_t>(i) * keptsize / size); }

}  // namespace

TPictureShrink::TPictureShrink(int width, int height, const TPictureBound& bound)
    : width_(width),
      height_(height),
      sample_(bound.sample),
      out_(kept(width, bound.width), kept(height, bound.height)) {
    const int w = out_.Width();
    if (sample_) {
        column_.resize(static_cast<std::size_t>(w));
        for (int k = 0; k < w; ++k) column_[static_cast<std::size_t>(k)] = sampled(k, width_, w);
    } else {
        column_.resize(static_cast<std::size_t>(width_));
        columns_.assign(static_cast<std::size_t>(w), 0);
        for (int x = 0; x < width_; ++x) {
            const int k = bucket(x, width_, w);
            column_[static_cast<std::size_t>(x)] = k;
            ++columns_[static_cast<std::size_t>(k)];
        }
        sums_.assign(static_cast<std::size_t>(w) * 3, 0);
    }
}

bool TPictureShrink::Wants(int y) const {
    return !sample_ || (row_ < out_.Height() && sampled(row_, height_, out_.Height()) == y);
}

void TPictureShrink::Add(int y, const TColor* row) {
    if (sample_) {
        if (!Wants(y)) return;
        for (int k = 0; k < out_.Width(); ++k) out_.SetPixel(k, row_, row[column_[static_cast<std::size_t>(k)]]);
        ++row_;
        return;
    }
    const int r = bucket(y, height_, out_.Height());
    // A bucket is finished when a row of the next one arrives; rows_ is zero before the first row,
    // so nothing is written then.
    if (r != row_ && rows_ > 0) flush();
    row_ = r;
    for (int x = 0; x < width_; ++x) {
        const TColor c = row[x];
        std::uint64_t* s = &sums_[static_cast<std::size_t>(column_[static_cast<std::size_t>(x)]) * 3];
        s[0] += (c >> 16) & 255;
        s[1] += (c >> 8) & 255;
        s[2] += c & 255;
    }
    ++rows_;
}

void TPictureShrink::flush() {
    for (int k = 0; k < out_.Width(); ++k) {
        const std::uint64_t n = static_cast<std::uint64_t>(columns_[static_cast<std::size_t>(k)]) *
                                static_cast<std::uint64_t>(rows_);
        std::uint64_t* s = &sums_[static_cast<std::size_t>(k) * 3];
        // Rounded to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
        const auto mean = [&](int i) { return static_cast<int>((s[i] + n / 2) / n); };
        out_.SetPixel(k, row_, RGBColor(mean(0), mean(1), mean(2)));
        s[0] = s[1] = s[2] = 0;
    }
    rows_ = 0;
}

Bitmap TPictureShrink::Take() {
    // No row follows the last bucket, so it is written here.
    if (!sample_ && rows_ > 0) flush();
    return std::move(out_);
}
