/*
 * Writes the previous save layout from the global game state and the model objects, and is used to
 * make the converter's test inputs. Each file is a BMP picture, made by bmpbytes in the chosen
 * Tbmpform, followed at once by Shift-JIS text lines. The text blocks are built per object and
 * concatenated in file order by savelines or vsbytes. patterncolour, patternbitmap and
 * patternemblems make pictures whose colours the chosen form stores without loss, so a converted
 * emblem can be compared pixel for pixel. ninedaycycle must run on the leagues before saving,
 * because only nine schedule days are written.
 */
#pragma once
// The previous save layout written from model objects, for the converter's tests and the
// sample folder: the inverse of the old readers, and BMP pictures of every uncompressed
// form the old files may carry.
#include <map>
#include <string>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

namespace oldwriter {

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------
struct Tbmpform {
    int depth = 24;            // 1, 4, 8, 16, 24, 32
    bool core = false;         // the 12-byte header (1, 4, 8, 24 bits)
    bool bitfields = false;    // 16 bits as 5-6-5, 32 bits with red in the low byte
    bool topdown = false;      // negative height
    bool colourcount = false;  // palette of the colours used only, counted in the header
    int sizeslack = 0;         // image-size field this far beyond the pixel rows (0: field
                               // left 0); the text follows the rows all the same
};

// Little-endian, low byte first: 0x1234 gives 0x34 then 0x12.
inline void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 255);
    s += static_cast<char>((v >> 8) & 255);
}
inline void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Channel values that a 5- or 6-bit field gives back exactly.
inline int bitsof(int c, int bits) {
    // Rounds a 0..255 channel to the nearest of max+1 levels: c=128 with 5 bits gives
    // (3968+127)/255 = 16.
    const int max = (1 << bits) - 1;
    return (c * max + 127) / 255;
}
inline int expand(int v, int bits) {
    const int max = (1 << bits) - 1;
    // The inverse of bitsof: v=16 with 5 bits gives (4080+15)/31 = 132, and bitsof(132, 5) gives
    // back 16.
    return (v * 255 + max / 2) / max;
}

inline std::string bmpbytes(const Bitmap& b, const Tbmpform& f) {
    const int w = b.Width(), h = b.Height();
    std::vector<TColor> palette;
    std::map<TColor, int> index;
    // Palette slots follow the order in which each colour first appears in Pixels(). Unless
    // colourcount is set, the palette is padded with black to the full 2^depth entries.
    if (f.depth <= 8) {
        for (TColor c : b.Pixels())
            if (index.emplace(c, static_cast<int>(palette.size())).second) palette.push_back(c);
        if (palette.size() > (1u << f.depth)) throw EGameError("too many colours for the depth");
        if (!f.colourcount) palette.resize(1u << f.depth, 0);
    }
    // Rows are padded to a multiple of four bytes: width 12 at depth 4 gives (48+31)/32*4 = 8
    // bytes, and width 13 at depth 24 gives 40 bytes for 39 bytes of pixels.
    const std::uint32_t rowsize = static_cast<std::uint32_t>((w * f.depth + 31) / 32 * 4);
    const std::uint32_t rows = rowsize * static_cast<std::uint32_t>(h);
    const std::size_t header = f.core ? 12 : 40;
    // A core header has no compression field, so bitfields is ignored with it.
    const bool masks = f.bitfields && !f.core;
    const std::size_t entry = f.core ? 3 : 4;
    // Pixel data starts after the 14-byte file header, the info or core header, any three masks
    // and the palette: 8 bits with a full info palette gives 14+40+1024 = 1078.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + header + (masks ? 12 : 0) + palette.size() * entry);
    std::string s = "BM";
    put32(s, offset + rows + static_cast<std::uint32_t>(f.sizeslack));
    // Both reserved 16-bit fields are written as zero.
    put32(s, 0);
    put32(s, offset);
    if (f.core) {
        put32(s, 12);
        put16(s, static_cast<std::uint32_t>(w));
        put16(s, static_cast<std::uint32_t>(h));
        put16(s, 1);
        put16(s, static_cast<std::uint32_t>(f.depth));
    } else {
        put32(s, 40);
        put32(s, static_cast<std::uint32_t>(w));
        // A negative height marks rows stored top first; the cast keeps the two's-complement bits.
        put32(s, static_cast<std::uint32_t>(f.topdown ? -h : h));
        put16(s, 1);
        put16(s, static_cast<std::uint32_t>(f.depth));
        // Compression is 3 (bitfields) when masks follow, and 0 (uncompressed) otherwise.
        put32(s, masks ? 3 : 0);
        put32(s, f.sizeslack ? rows + static_cast<std::uint32_t>(f.sizeslack) : 0);
        // Horizontal and vertical resolution, in pixels per metre.
        put32(s, 2835);
        put32(s, 2835);
        // Zero here means a full palette of 2^depth entries.
        put32(s, f.colourcount ? static_cast<std::uint32_t>(palette.size()) : 0);
        put32(s, 0);
        if (masks) {
            // For 16 bits the masks give 5-6-5 with red high. For 32 bits red sits in the low
            // byte, which matches how the pixels are packed below.
            if (f.depth == 16) {
                put32(s, 0xF800);
                put32(s, 0x07E0);
                put32(s, 0x001F);
            } else {
                put32(s, 0x000000FF);
                put32(s, 0x0000FF00);
                put32(s, 0x00FF0000);
            }
        }
    }
    // Entries are stored blue, green, red. Only the info header form adds a fourth zero byte.
    for (TColor c : palette) {
        s += static_cast<char>(c & 255);
        s += static_cast<char>((c >> 8) & 255);
        s += static_cast<char>((c >> 16) & 255);
        if (!f.core) s += '\0';
    }
    for (int row = 0; row < h; ++row) {
        // Bottom-up is the default, so the first stored row is the bitmap's last row.
        const int y = f.topdown ? row : h - 1 - row;
        std::string line;
        std::uint32_t bits = 0;
        int nbits = 0;
        for (int x = 0; x < w; ++x) {
            const TColor c = b.Pixel(x, y);
            const int r = (c >> 16) & 255, g = (c >> 8) & 255, bl = c & 255;
            switch (f.depth) {
                case 1:
                case 4:
                case 8:
                    // Indices are packed from the most significant bit and a byte is emitted once
                    // full: at depth 4, indices 3 then 10 give 0x3A.
                    bits = bits << f.depth | static_cast<std::uint32_t>(index.at(c));
                    nbits += f.depth;
                    if (nbits == 8) {
                        line += static_cast<char>(bits);
                        bits = 0;
                        nbits = 0;
                    }
                    break;
                case 16:
                    // Without bitfields, 16 bits is 5-5-5 with the top bit clear.
                    if (f.bitfields)
                        put16(line, static_cast<std::uint32_t>(bitsof(r, 5) << 11 | bitsof(g, 6) << 5 | bitsof(bl, 5)));
                    else
                        put16(line, static_cast<std::uint32_t>(bitsof(r, 5) << 10 | bitsof(g, 5) << 5 | bitsof(bl, 5)));
                    break;
                case 24:
                    line += static_cast<char>(bl);
                    line += static_cast<char>(g);
                    line += static_cast<char>(r);
                    break;
                case 32:
                    if (f.bitfields)
                        put32(line, static_cast<std::uint32_t>(r | g << 8 | bl << 16));
                    else
                        put32(line, static_cast<std::uint32_t>(bl | g << 8 | r << 16));
                    break;
            }
        }
        // A partly filled last byte keeps its pixels in the high bits: twelve 1-bit pixels leave
        // four bits, shifted left by four.
        if (nbits > 0) line += static_cast<char>(bits << (8 - nbits));
        // Zero bytes fill the row out to its padded size.
        line.resize(rowsize, '\0');
        s += line;
    }
    return s;
}

// A picture whose colours the form keeps exactly; `seed` makes pictures differ.
inline TColor patterncolour(const Tbmpform& f, int x, int y, int seed) {
    // k mixes position and seed. Each depth case keeps the colour count within what the form
    // holds: 2 colours for 1 bit, 16 for 4 bits, at most 256 for 8 bits (k%256 sets every
    // channel), and for 16 bits only values that expand makes exact. Without bitfields, green has
    // 5 bits.
    const int k = x * 7 + y * 13 + x * y + seed * 5;
    switch (f.depth) {
        case 1: return (k % 3 == 0) ? RGBColor(0, 0, 0) : RGBColor(255, 255, 255);
        case 4: return RGBColor(17 * (k % 16), 255 - 17 * (k % 16), 40);
        case 8: return RGBColor(k % 256, 255 - k % 256, (k % 256) * 7 % 256);
        case 16: {
            const int gbits = f.bitfields ? 6 : 5;
            return RGBColor(expand(k % 32, 5), expand((k / 2) % (1 << gbits), gbits), expand((x + seed) % 32, 5));
        }
        default: return RGBColor(k % 256, (3 * k + 1) % 256, (y * 19 + seed) % 256);
    }
}

inline Bitmap patternbitmap(const Tbmpform& f, int w, int h, int seed) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, patterncolour(f, x, y, seed));
    return b;
}

// The emblems of the 20 clubs of `teams` as one sheet, ten a row.
inline Bitmap emblemsheet(int width = 120, int height = 24) {
    // The background colour shows only where the sheet is larger than the 20 tiles.
    Bitmap sheet(width, height, RGBColor(1, 2, 3));
    // Club i's tile sits at (i%10*12, i/10*12), the same square that oldemblemtile reads back.
    for (int i = 0; i < teamcount; ++i)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) sheet.SetPixel(i % 10 * 12 + x, i / 10 * 12 + y, teams[i]->emblem.Pixel(x, y));
    return sheet;
}

// Gives the 20 clubs of `teams` the tiles of one pattern sheet that the form keeps exactly.
inline void patternemblems(const Tbmpform& f) {
    // Cutting each emblem from one seed-0 pattern makes the sheet written later exactly this
    // pattern, so its colours stay within the form.
    const Bitmap sheet = patternbitmap(f, 120, 24, 0);
    for (int i = 0; i < teamcount; ++i)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) teams[i]->emblem.SetPixel(x, y, sheet.Pixel(i % 10 * 12 + x, i / 10 * 12 + y));
}

// ---------------------------------------------------------------------------
// Text blocks
// ---------------------------------------------------------------------------
inline std::vector<std::string> playeritems(const Tplayer& p) {
    // Field order of a player line. The growth values run together into a single item with no
    // separator.
    std::vector<std::string> it{p.name, IntToStr(p.age), IntToStr(p.atktype)};
    for (auto v : p.ability) it.push_back(IntToStr(v));
    for (auto v : {p.leg, p.worth, p.goals, p.asists, p.form}) it.push_back(IntToStr(v));
    for (auto v : p.exp) it.push_back(IntToStr(v));
    std::string growth;
    for (auto v : p.growth) growth += IntToStr(v);
    it.push_back(growth);
    for (auto v : p.oldability) it.push_back(IntToStr(v));
    for (auto v : {p.peakage, p.games, p.motivation}) it.push_back(IntToStr(v));
    it.push_back(p.career);
    return it;
}

inline std::string playerline(const Tplayer& p) { return JoinCommaText(playeritems(p)); }

inline std::string twodigits(const Tabilities& a) {
    std::string s;
    // Each ability is zero-padded to two digits: 7 gives "07".
    for (auto v : a) s += Format("%.2d", v);
    return s;
}

inline std::vector<std::string> teamblock(const Tteam& t) {
    std::vector<std::string> b{t.name, IntToStr(t.money), IntToStr(t.doctor)};
    std::string f;
    // Each position is three digits of X then three of Y: (5, 120) gives "005120".
    for (const auto& p : t.pos) f += Format("%.3d%.3d", p.X, p.Y);
    b.push_back(f);
    b.push_back(twodigits(t.teach));
    for (const auto& c : t.coach) b.push_back(twodigits(c));
    // Youth and injured players are each preceded by their count, and injured lines start with a
    // two-digit injury. Members have no count: they fill the rest of the block.
    b.push_back(IntToStr(static_cast<std::int64_t>(t.youth.size())));
    for (const auto& p : t.youth) b.push_back(playerline(*p));
    b.push_back(IntToStr(static_cast<std::int64_t>(t.injured.size())));
    for (const auto& p : t.injured) b.push_back(Format("%.2d", p->injury) + playerline(*p));
    for (const auto& p : t.menber) b.push_back(playerline(*p));
    // The leading line holds the number of lines after it, which is the block's size before this
    // insert.
    b.insert(b.begin(), IntToStr(static_cast<std::int64_t>(b.size())));
    return b;
}

inline std::vector<std::string> kanriblock(const Tleaguekanri& k, bool withseason = true) {
    std::vector<std::string> b;
    // Saves made before a season have no season line.
    if (withseason) b.push_back(IntToStr(k.season));
    b.push_back(k.div1list);
    b.push_back(k.div2list);
    b.push_back(IntToStr(k.mydiv));
    return b;
}

// Days 0..8 of the schedule (the old layout repeats them).
inline std::vector<std::string> leagueblock(const Tleague& l, bool rankings = true) {
    // The block holds the day, then one name line and one comma-joined table row per slot, then
    // the scorer and assist lists, each marked "g" or "a" and given a count.
    std::vector<std::string> b{IntToStr(l.day)};
    for (int s = 0; s < leagueslots; ++s) {
        b.push_back(l.teamname[s]);
        std::vector<std::string> row;
        for (auto v : l.table[s]) row.push_back(IntToStr(v));
        b.push_back(JoinCommaText(row));
    }
    if (rankings) {
        for (const auto* list : {&l.goalranklist, &l.asistranklist}) {
            b.push_back(list == &l.goalranklist ? "g" : "a");
            b.push_back(IntToStr(list->Count()));
            for (int i = 0; i < list->Count(); ++i) b.push_back((*list)[i]);
        }
    }
    for (int d = 0; d < 9; ++d) {
        std::string line;
        // Each fixture's two numbers are written back to back with no separator.
        for (const auto& f : l.schedule[d]) line += IntToStr(f[0]) + IntToStr(f[1]);
        b.push_back(line);
    }
    return b;
}

inline std::string joinhistory(const std::vector<std::string>& lines) {
    std::string s;
    // An empty first line gives a leading "/": {"", "a"} becomes "/a".
    for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "/" : "") + lines[i];
    return s;
}

// The lines are joined by TStringList's Text, then the whole text is encoded as CP932.
inline std::string textbytes(const std::vector<std::string>& lines) { return ToCp932(TStringList(lines).Text()); }

// The text lines of an old save slot of the game state (`teams`, `leaguekanri`, `leagues`).
inline std::vector<std::string> savelines(const std::vector<std::string>& history, bool withseason = true) {
    std::vector<std::string> lines;
    // File order is every club block, then the management block, then the division blocks, then
    // the history line.
    for (const auto& t : teams) {
        const auto b = teamblock(*t);
        lines.insert(lines.end(), b.begin(), b.end());
    }
    const auto k = kanriblock(*leaguekanri, withseason);
    lines.insert(lines.end(), k.begin(), k.end());
    // A null first league means no season is running, and then no division block is written at
    // all.
    if (leagues[0])
        for (const auto& l : leagues) {
            const auto b = leagueblock(*l);
            lines.insert(lines.end(), b.begin(), b.end());
        }
    lines.push_back(joinhistory(history));
    return lines;
}

// An old save slot of the game state.
inline std::string savebytes(const std::vector<std::string>& history, const Tbmpform& form = {},
                             bool withseason = true) {
    // The text follows the picture's last row directly. The default form is 24-bit with an info
    // header.
    return bmpbytes(emblemsheet(), form) + textbytes(savelines(history, withseason));
}

// An old exported club.
inline std::string vsbytes(const Tteam& t, const std::string& comment, const Tbmpform& form = {}) {
    // An exported club is its comment line followed by one club block.
    std::vector<std::string> lines{comment};
    const auto b = teamblock(t);
    lines.insert(lines.end(), b.begin(), b.end());
    return bmpbytes(t.emblem, form) + textbytes(lines);
}

// The old layout repeats a nine-day cycle three times; the schedules are made to match.
inline void ninedaycycle(Tleague& l) {
    // Later days copy their place in the cycle: day 10 takes day 1.
    for (int d = 9; d < leaguedays; ++d) l.schedule[d] = l.schedule[d % 9];
}

}  // namespace oldwriter
