#include "platform/core/PictureFit.h"

#include <algorithm>

#include "platform/core/Error.h"

namespace {

// The picture's [first, end) that each of `kept` kept indices stands for, along a direction
// of `size` pixels.
void spans(int size, int kept, const TPictureBound& bound, std::vector<int>& first, std::vector<int>& end) {
    first.resize(static_cast<std::size_t>(kept));
    end.resize(static_cast<std::size_t>(kept));
    const auto n = static_cast<std::int64_t>(size), m = static_cast<std::int64_t>(kept);
    for (std::int64_t k = 0; k < m; ++k) {
        std::int64_t a, b;
        if (m == n || bound.draw == TPictureDraw::plain) {
            a = k;
            b = k + 1;
        } else if (m > n) {
            // Brought up: the nearest pixel, each pixel of the picture repeated.
            a = (2 * k + 1) * n / (2 * m);
            b = a + 1;
        } else if (bound.sample) {
            // Both ends land on the picture's ends, so its corners stay as they are.
            a = m <= 1 ? 0 : k * (n - 1) / (m - 1);
            b = a + 1;
        } else {
            // Brought down: every pixel of the picture counted once, in the mean it falls in.
            a = (k * n + m - 1) / m;
            b = ((k + 1) * n + m - 1) / m;
        }
        first[static_cast<std::size_t>(k)] = static_cast<int>(a);
        end[static_cast<std::size_t>(k)] = static_cast<int>(b);
    }
}

int kept(int size, const TPictureBound& bound, int limit) {
    if (limit <= 0) return size;
    return bound.draw == TPictureDraw::exact ? limit : std::min(size, limit);
}

}  // namespace

TPictureFit::TPictureFit(int width, int height, const TPictureBound& bound)
    : out_(kept(width, bound, bound.width), kept(height, bound, bound.height)) {
    spans(width, out_.Width(), bound, colfirst_, colend_);
    spans(height, out_.Height(), bound, rowfirst_, rowend_);
    single_ = identity_ = true;
    for (std::size_t k = 0; k < colfirst_.size(); ++k) {
        single_ = single_ && colend_[k] - colfirst_[k] == 1;
        identity_ = identity_ && colfirst_[k] == static_cast<int>(k);
    }
    identity_ = identity_ && single_;
    sums_.assign(static_cast<std::size_t>(out_.Width()) * 3, 0);
}

bool TPictureFit::Wants(int y) const {
    return row_ < out_.Height() && y >= rowfirst_[static_cast<std::size_t>(row_)] &&
           y < rowend_[static_cast<std::size_t>(row_)];
}

void TPictureFit::Add(int y, const TColor* row) {
    if (!Wants(y)) return;
    const std::size_t r = static_cast<std::size_t>(row_);
    const int w = out_.Width();
    if (single_ && rowend_[r] - rowfirst_[r] == 1) {
        // One picture pixel for each kept one: no mean to take.
        TColor* out = out_.Row(row_);
        if (identity_)
            std::copy(row, row + w, out);
        else
            for (int k = 0; k < w; ++k) out[k] = row[colfirst_[static_cast<std::size_t>(k)]];
        repeat();
        return;
    }
    for (int k = 0; k < w; ++k) {
        std::uint64_t* s = &sums_[static_cast<std::size_t>(k) * 3];
        for (int x = colfirst_[static_cast<std::size_t>(k)]; x < colend_[static_cast<std::size_t>(k)]; ++x) {
            const TColor c = row[x];
            s[0] += (c >> 16) & 255;
            s[1] += (c >> 8) & 255;
            s[2] += c & 255;
        }
    }
    if (y + 1 == rowend_[r]) flush();
}

void TPictureFit::flush() {
    const std::size_t r = static_cast<std::size_t>(row_);
    TColor* out = out_.Row(row_);
    for (int k = 0; k < out_.Width(); ++k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        const std::uint64_t n = static_cast<std::uint64_t>(colend_[kk] - colfirst_[kk]) *
                                static_cast<std::uint64_t>(rowend_[r] - rowfirst_[r]);
        std::uint64_t* s = &sums_[kk * 3];
        const auto mean = [&](int i) { return static_cast<int>((s[i] + n / 2) / n); };
        out[k] = RGBColor(mean(0), mean(1), mean(2));
        s[0] = s[1] = s[2] = 0;
    }
    repeat();
}

void TPictureFit::repeat() {
    // The kept rows that stand for the same picture row as this one (a picture brought up).
    const std::size_t r = static_cast<std::size_t>(row_);
    const TColor* done = out_.Row(row_);
    for (++row_; row_ < out_.Height() && rowfirst_[static_cast<std::size_t>(row_)] == rowfirst_[r] &&
                 rowend_[static_cast<std::size_t>(row_)] == rowend_[r];
         ++row_)
        std::copy(done, done + out_.Width(), out_.Row(row_));
}

Bitmap TPictureFit::Take() { return std::move(out_); }

void CheckPictureSize(long long width, long long height) {
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        throw EGameError("大きすぎる画像のため読めません（" + std::to_string(width) + " × " + std::to_string(height) +
                         "。読めるのは一辺 " + std::to_string(kMaxPictureSide) + " 画素、画素数 8192 × 8192 まで）");
}

std::string PictureFileRefusal(const std::string& path, const std::string& why) {
    // Japanese text is set off from a Latin word by a space.
    const bool latin = !why.empty() && static_cast<unsigned char>(why[0]) < 0x80;
    return path + " は" + (latin ? " " : "") + why;
}
