#pragma once
// Formation files (.frm): the corners of the ten field markers of slots 1..10 as one line,
// and the drag range the markers are kept in.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Geometry.h"

// A field marker's corner is kept so that its centre stays within x 80..270, y 50..430.
constexpr int tacticsminleft = 74, tacticsmaxleft = 264, tacticsmintop = 44, tacticsmaxtop = 424;
TPoint clampcorner(TPoint corner);

// The corners of the markers of slots 1..10.
using Tformationcorners = std::array<TPoint, 10>;
// The one line of a formation file: "005234", then Left and Top of each corner as "%.3d",
// each corner first kept inside the drag range.
std::string formationline(const Tformationcorners& corners);
// The corners of a formation file's content, each kept inside the drag range; false unless
// the content is exactly one line of "005234" and 60 digits.
bool formationparse(std::string_view content, Tformationcorners& corners);

// Reads a formation file; false, leaving `corners` alone, when it is missing, too long or
// not a formation. Throws EGameError naming the file when it is there but cannot be read.
bool formationread(const std::string& path, Tformationcorners& corners);
// Writes the formation file (its line and CR LF) in place of any file of that name; throws
// EGameError naming the file when it cannot be written.
void formationwrite(const std::string& path, const Tformationcorners& corners);
