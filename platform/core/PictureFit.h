#pragma once
// The picture readers' common end: rows of a picture, top to bottom, brought to a
// TPictureBound as they arrive, so that a large picture never stands whole in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"

class TPictureFit {
public:
    // A picture of width x height; everything is allocated here, so Add never allocates.
    TPictureFit(int width, int height, const TPictureBound& bound);
    int Width() const { return out_.Width(); }
    int Height() const { return out_.Height(); }
    // Whether row y of the picture is needed (sampling passes most rows by; a plain
    // picture's rows below what is kept are not needed).
    bool Wants(int y) const;
    // Whether every kept row has come: the rest of the picture need not be decoded.
    bool Full() const { return row_ >= out_.Height(); }
    // Row y of the picture, the picture's width of pixels (a plain picture's kept width
    // will do). Rows come in order from the top; a row that is not wanted may be left out.
    void Add(int y, const TColor* row);
    // The kept picture, once every wanted row has come.
    Bitmap Take();

private:
    void flush();
    // Moves on from the kept row just filled, copying it into the rows after it that stand
    // for the same picture rows.
    void repeat();

    // Each kept column and row stands for the picture's columns or rows [first, end).
    std::vector<int> colfirst_, colend_, rowfirst_, rowend_;
    bool single_;                      // every kept column is one picture column
    bool identity_;                    // ... and kept column k is picture column k
    std::vector<std::uint64_t> sums_;  // red, green, blue per kept column of the row gathered
    int row_ = 0;                      // the kept row gathered or filled next
    Bitmap out_;
};

// Refuses a picture whose header claims more than any picture file can hold.
void CheckPictureSize(long long width, long long height);
// A reader's refusal `why` of the picture file `path`, the file named first.
std::string PictureFileRefusal(const std::string& path, const std::string& why);
