#pragma once
// A fresh game folder for model tests: small name lists (and, on request, a formation
// table) in a temporary folder that becomes the current folder; a fresh season manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

inline void writelines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    TStringList(lines).SaveToFile(path.string());
}

class Tgamefolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = GetCurrentDir();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = "soccer-model-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" +
                           info->name();
        for (char& c : leaf)
            if (c == '/') c = '_';
        folder_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data" / "name");
        std::filesystem::create_directories(folder_ / "data" / "tmp");
        writelines(folder_ / "data/name/name1-1.txt", {"佐藤", "鈴木", "", "高橋"});
        writelines(folder_ / "data/name/name1-2.txt", {"太郎", "一郎", "次郎"});
        writelines(folder_ / "data/name/name2.txt", {"Silva", "Costa"});
        writelines(folder_ / "data/name/name3.txt", {"Muller", "Weber"});
        writelines(folder_ / "data/name/name4.txt", {"Rossi"});
        writelines(folder_ / "data/name/name5.txt", {"Dubois", "Martin", "Petit"});
        ASSERT_TRUE(SetCurrentDir(folder_.string()));
        freegamestate();
        leaguekanri = std::make_unique<Tleaguekanri>();
        SetRandSeed(12345);
    }
    void TearDown() override {
        ClearRandomScript();
        freegamestate();
        SetCurrentDir(previous_);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::string previous_;
};

// A placeholder player (no name file) with every ability a and the given type.
inline std::unique_ptr<Tplayer> makeplain(std::int32_t atktype, std::int32_t a = 30, std::int32_t team = 0) {
    auto p = std::make_unique<Tplayer>(1, 6, team);
    p->atktype = atktype;
    p->ability.fill(a);
    p->oldability.fill(a);
    p->form = 0;
    p->setmotivation(50);
    return p;
}

// Strength of club t in a new game: 0..4 at 15, 5..9 at 20, 10..14 at 40, 15..19 at 45.
inline int newgamelevel(int t) { return t < 5 ? 15 : t < 10 ? 20 : t < 15 ? 40 : 45; }

// The clubs of a new game: 0..9 domestic, 10..19 foreign, then clubs 0 and 1 made again at 15.
inline void makenewgameclubs() {
    for (int t = 0; t < 20; ++t) teams[t] = std::make_unique<Tteam>(newgamelevel(t), t < 10 ? 1 : 2, t);
    teams[0] = std::make_unique<Tteam>(15, 1, 0);
    teams[1] = std::make_unique<Tteam>(15, 1, 1);
}
