// Formation files: the line, its reading back, and what is no formation.
#include <gtest/gtest.h>

#include <string>

#include "match/Uformation.h"
#include "match/tests/formationcases.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "testsupport/TempDir.h"

namespace {

TEST(Formationfile, LineAndParseAgreeAndKeepCornersInTheDragRange) {
    Tformationcorners c;
    // Corners run from (74, 44) to (245, 386), inside the range the clamping cases below show.
    for (int i = 0; i < 10; ++i) c[i] = {74 + 19 * i, 44 + 38 * i};
    const std::string line = formationline(c);
    // Corner 0 follows a six-character lead as three digits of x then three of y, so ten corners
    // make 6 + 10 * 6 = 66 characters.
    EXPECT_EQ(line.substr(0, 12), "005234074044");
    EXPECT_EQ(line.size(), 66u);
    Tformationcorners back;
    ASSERT_TRUE(formationparse(line + "\r\n", back));
    EXPECT_EQ(back, c);
    ASSERT_TRUE(formationparse(line, back));  // a last line without its line end is a line
    EXPECT_EQ(back, c);

    // Out-of-range corners are clamped on writing: (-5, 900) becomes (74, 424) and (999, 0)
    // becomes (264, 44), giving the range x 74..264, y 44..424.
    c[0] = {-5, 900};
    c[9] = {999, 0};
    EXPECT_EQ(formationline(c).substr(6, 6), "074424");
    EXPECT_EQ(formationline(c).substr(60, 6), "264044");
    // Parsing clamps as well: the read x 0 and y 999 come back as (74, 424).
    ASSERT_TRUE(formationparse("005234000999" + line.substr(12), back));
    EXPECT_EQ(back[0], (TPoint{74, 424}));
}

TEST(Formationfile, WrittenFileReadsBackAndReplacesTheOldOne) {
    TempDir dir;
    const std::string path = dir / "mine.frm";
    AtomicWriteFile(path, "an older file\r\n");
    Tformationcorners c;
    for (int i = 0; i < 10; ++i) c[i] = {264 - 10 * i, 44 + 20 * i};
    // The older content must be gone: the file holds exactly one line ending in CRLF.
    formationwrite(path, c);
    EXPECT_EQ(ReadWholeFile(path), formationline(c) + "\r\n");
    Tformationcorners back{};
    ASSERT_TRUE(formationread(path, back));
    EXPECT_EQ(back, c);

    try {
        formationwrite(dir / "nofolder/mine.frm", c);
        FAIL() << "written into a missing folder";
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("mine.frm"), std::string::npos) << e.what();
    }
}

TEST(Formationfile, WhatIsNoFormationLeavesTheCornersAlone) {
    TempDir dir;
    Tformationcorners kept;
    kept.fill({100, 100});
    const std::string path = dir / "bad.frm";
    // Each rejected file must leave the caller's corners untouched, so a failed read never
    // half-fills them.
    for (const std::string& b : badformations()) {
        AtomicWriteFile(path, b);
        Tformationcorners c = kept;
        EXPECT_FALSE(formationread(path, c)) << b;
        EXPECT_EQ(c, kept) << b;
    }
    Tformationcorners c = kept;
    EXPECT_FALSE(formationread(dir / "missing.frm", c));
    EXPECT_EQ(c, kept);
    AtomicWriteFile(path, goodformation + "\r\n");
    ASSERT_TRUE(formationread(path, c));
    EXPECT_EQ(c[0], (TPoint{120, 80}));
}

}  // namespace
