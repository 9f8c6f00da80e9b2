/*
 * Turns the ten marker corners into the single-line .frm text and back, keeping every corner
 * inside the drag range both ways; formationread and formationwrite wrap formationparse and
 * formationline with file access.
 */
#include "match/Uformation.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

namespace {

constexpr std::string_view formationhead = "005234";
// 66 is the 6-character head plus ten corners of two 3-digit numbers each.
constexpr std::size_t formationlength = 66;
// One line of 66 characters and its CR LF: anything longer cannot be a formation file.
constexpr std::uintmax_t formationmaxbytes = formationlength + 2;

}  // namespace

TPoint clampcorner(TPoint corner) {
    return {std::clamp(corner.X, tacticsminleft, tacticsmaxleft), std::clamp(corner.Y, tacticsmintop, tacticsmaxtop)};
}

std::string formationline(const Tformationcorners& corners) {
    std::string line(formationhead);
    for (const TPoint& c : corners) {
        const TPoint p = clampcorner(c);
        // Example: (100, 50) gives 100050; (300, 20) is clamped first and gives 264044.
        line += Format("%.3d", p.X) + Format("%.3d", p.Y);
    }
    return line;
}

bool formationparse(std::string_view content, Tformationcorners& corners) {
    TStringList lines;
    lines.SetText(content);
    // Empty content or a second line is refused.
    if (lines.Count() != 1) return false;
    const std::string& line = lines[0];
    if (line.size() != formationlength || line.compare(0, formationhead.size(), formationhead) != 0) return false;
    // Only digits after the head, so every 3-character StrToInt below succeeds.
    if (!std::all_of(line.begin() + formationhead.size(), line.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    // Filled into a local first, so corners stays unchanged on any refusal.
    Tformationcorners read;
    for (int i = 0; i < 10; ++i) {
        const std::size_t at = formationhead.size() + 6 * static_cast<std::size_t>(i);
        read[i] = clampcorner({StrToInt(line.substr(at, 3)), StrToInt(line.substr(at + 3, 3))});
    }
    corners = read;
    return true;
}

bool formationread(const std::string& path, Tformationcorners& corners) {
    // Only a plain file of a formation's size: a FIFO or an endless device is no formation.
    try {
        return formationparse(ReadPlainFile(path, formationmaxbytes), corners);
    } catch (const EGameError&) {
        return false;
    }
}

void formationwrite(const std::string& path, const Tformationcorners& corners) {
    AtomicWriteFile(path, formationline(corners) + "\r\n");
}
