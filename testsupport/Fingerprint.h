#pragma once
// One fingerprint of the whole game, for every test that asks "did this change nothing?" or
// "is this the same game?": every field of the season manager, of each club and of each of
// its players, of both divisions, the open market (where the test links the transfer
// unit, testsupport/MarketPrint.h), the random generator, every file of data/tmp and any
// folder of kept names a snapshot left beside it. The fields are walked, not listed
// (testsupport/Fields.h), so a field added to a club, a player or a division is compared
// without touching this file.
//
// Two prints compare with difference(), which names the first item that differs and both
// of its values, so a failing check says what changed:
//     EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"
#include "testsupport/Fields.h"

namespace fingerprint {

// The game as named items in a fixed order: "teams[3].menber[2].age" = "23".
struct Tprint {
    std::vector<std::pair<std::string, std::string>> items;
    friend bool operator==(const Tprint&, const Tprint&) = default;
    // The value of an item ("data/tmp/history.txt", "files" for the names of the files),
    // null when the print has none.
    const std::string* find(std::string_view key) const {
        for (const auto& [k, v] : items)
            if (k == key) return &v;
        return nullptr;
    }
    // A print is too long to show whole; a failed comparison shows difference() instead.
    friend void PrintTo(const Tprint& p, std::ostream* o) { *o << "a fingerprint of " << p.items.size() << " items"; }
};

// A value as text: numbers, strings, pictures, string lists, and arrays and plain structs of
// them, element by element.
template <class T>
void text(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out += v;
    } else if constexpr (std::is_same_v<T, Bitmap>) {
        out += std::to_string(v.Width()) + "x" + std::to_string(v.Height()) + ":";
        static constexpr char hex[] = "0123456789abcdef";
        for (const TColor c : v.Pixels())
            for (int shift = 20; shift >= 0; shift -= 4) out += hex[(static_cast<std::uint32_t>(c) >> shift) & 15];
    } else if constexpr (std::is_same_v<T, TStringList>) {
        for (const std::string& line : v.Lines()) out += line + "\n";
    } else if constexpr (requires { v.begin(); v.end(); }) {
        out += "[";
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ",";
            first = false;
            text(out, e);
        }
        out += "]";
    } else {
        static_assert(std::is_aggregate_v<T>, "a field of a type the fingerprint cannot read");
        out += "{";
        bool first = true;
        fields::each(v, [&](std::string_view, const auto& e) {
            if (!first) out += ",";
            first = false;
            text(out, e);
        });
        out += "}";
    }
}

template <class T>
std::string text(const T& v) {
    std::string out;
    text(out, v);
    return out;
}

// The names of the fields in which two plain structs of one kind differ.
template <class Fields>
std::vector<std::string> differentfields(const Fields& a, const Fields& b) {
    std::vector<std::string> out;
    const auto x = fields::tie(a);
    const auto y = fields::tie(b);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((text(std::get<I>(x)) != text(std::get<I>(y)) ? (void)out.emplace_back(fields::name<Fields, I>()) : void()), ...);
    }(std::make_index_sequence<fields::count<Fields>()>{});
    return out;
}

inline void add(Tprint& p, std::string key, std::string value) { p.items.emplace_back(std::move(key), std::move(value)); }

// Every field of a plain struct, one item each under `prefix`.
template <class Fields>
void addfields(Tprint& p, const std::string& prefix, const Fields& f) {
    fields::each(f, [&](std::string_view name, const auto& v) { add(p, prefix + "." + std::string(name), text(v)); });
}

inline void addplayers(Tprint& p, const std::string& prefix, const Tplayerlist& list) {
    add(p, prefix + ".size", std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        addfields(p, prefix + "[" + std::to_string(i) + "]", static_cast<const Tplayerfields&>(*list[i]));
}

// A club: its fields and its three lists of players.
inline void addclub(Tprint& p, const std::string& prefix, const Tteam& t) {
    addfields(p, prefix, static_cast<const Tteamfields&>(t));
    addplayers(p, prefix + ".menber", t.menber);
    addplayers(p, prefix + ".youth", t.youth);
    addplayers(p, prefix + ".injured", t.injured);
}

// One club alone, as the game's print holds it: for a club read or made outside the game.
inline Tprint club(const Tteam& t) {
    Tprint p;
    addclub(p, "club", t);
    return p;
}

// How the open market enters the print; set by testsupport/MarketPrint.h, which only a
// test linking the transfer unit includes.
using Tmarketreader = void (*)(Tprint&);
inline Tmarketreader& marketreader() {
    static Tmarketreader reader = nullptr;
    return reader;
}

// The game, the generator and the working files as they stand.
inline Tprint take() {
    Tprint p;
    if (leaguekanri)
        addfields(p, "leaguekanri", static_cast<const Tleaguekanrifields&>(*leaguekanri));
    else
        add(p, "leaguekanri", "none");
    for (int c = 0; c < teamcount; ++c) {
        const std::string prefix = "teams[" + std::to_string(c) + "]";
        if (!teams[c]) {
            add(p, prefix, "none");
            continue;
        }
        addclub(p, prefix, *teams[c]);
    }
    for (int d = 0; d < 2; ++d) {
        const std::string prefix = "leagues[" + std::to_string(d) + "]";
        if (!leagues[d]) {
            add(p, prefix, "none");
            continue;
        }
        addfields(p, prefix, static_cast<const Tleaguefields&>(*leagues[d]));
        add(p, prefix + ".bggame", std::to_string(std::count_if(leagues[d]->bggame.begin(), leagues[d]->bggame.end(),
                                                                [](const auto& g) { return g != nullptr; })) +
                                       " running");
    }
    if (!trade)
        add(p, "trade", "closed");
    else if (marketreader())
        marketreader()(p);
    else
        add(p, "trade", "open (this test does not read the market)");
    add(p, "RandSeed", std::to_string(RandSeed()));
    add(p, "RandSeedings", std::to_string(RandSeedings()));

    std::vector<std::pair<std::string, std::string>> files;
    for (const TSearchRec& f : FindFiles("data/tmp/*")) files.emplace_back("data/tmp/" + f.Name, ReadWholeFile("data/tmp/" + f.Name));
    // What a snapshot keeps aside must be gone once its step is over.
    std::error_code ec;
    for (std::filesystem::directory_iterator it("data", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(".tmpkeep"))
            files.emplace_back("data/" + it->path().filename().string(), "a folder of kept names");
    std::sort(files.begin(), files.end());
    std::string names;
    for (const auto& f : files) names += f.first + " ";
    add(p, "files", names);
    for (auto& f : files) p.items.push_back(std::move(f));
    return p;
}

// A value for a message: whole when short, else around `at`, the first byte that differs;
// control bytes, and every byte of a file (which speaks Shift-JIS), as \xNN.
inline std::string shown(const std::string& v, std::size_t at, bool file) {
    const bool whole = v.size() <= 80;
    const std::size_t from = whole ? 0 : (at > 24 ? at - 24 : 0);
    const std::size_t to = whole ? v.size() : std::min(v.size(), at + 40);
    std::string out = from > 0 ? "…" : "";
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = from; i < to; ++i) {
        const auto b = static_cast<unsigned char>(v[i]);
        if (b < 0x20 || b == 0x7f || (file && b >= 0x80))
            out += std::string("\\x") + hex[b >> 4] + hex[b & 15];
        else
            out += v[i];
    }
    return out + (to < v.size() ? "…" : "");
}

// Where two prints part, or "" when they are the same: the item and both values (long
// ones from the first byte that differs), with the player's name when the item is one of
// his fields.
inline std::string difference(const Tprint& was, const Tprint& now) {
    const std::size_t n = std::min(was.items.size(), now.items.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [key, a] = was.items[i];
        const auto& [key2, b] = now.items[i];
        if (key != key2) return key + ": only in the first (the second has " + key2 + " there)";
        if (a == b) continue;
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        const bool file = key.starts_with("data/");
        std::string whose;
        const std::size_t dot = key.rfind('.');
        if (!file && dot != std::string::npos && key.compare(dot, std::string::npos, ".name") != 0) {
            const std::string namekey = key.substr(0, dot) + ".name";
            for (const auto& [k, v] : was.items)
                if (k == namekey && !v.empty()) whose = " (" + v + ")";
        }
        std::string where = a.size() > 80 || b.size() > 80 ? " from byte " + std::to_string(at) : "";
        return key + whose + where + ": " + shown(a, at, file) + " -> " + shown(b, at, file);
    }
    if (was.items.size() > n) return "only the first has " + was.items[n].first;
    if (now.items.size() > n) return "only the second has " + now.items[n].first;
    return "";
}

}  // namespace fingerprint
