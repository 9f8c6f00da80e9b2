#pragma once
// A game folder with the trade header and twenty small clubs of placeholder players whose
// values the tests set, plus the helpers to read a market or an offers view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/PlayerFixture.h"
#include "transfer/Utrade.h"

inline const std::string tradeheaderline = "移籍元,選手,金額,→,移籍先,元,先";

inline std::vector<std::string> tradelines() {
    TStringList l;
    l.LoadFromFile(tradefilename);
    return l.Lines();
}

class Ttradefolder : public Tgamefolder {
protected:
    void SetUp() override {
        Tgamefolder::SetUp();
        writelines(folder_ / "data/trade.txt", {tradeheaderline});
        for (int c = 0; c < teamcount; ++c) {
            teams[c] = std::make_unique<Tteam>(c);
            teams[c]->name = "クラブ" + std::to_string(c);
            teams[c]->money = 100;
            for (int k = 0; k < 11; ++k) addplain(c, k % 7, 30, 5000);
        }
        engine = std::make_unique<Ttrade>();
        // Pool players out of every budget unless a test prices them.
        for (auto& p : engine->freeplayer) p->value = 5000;
    }
    void TearDown() override {
        engine.reset();
        Tgamefolder::TearDown();
    }

    // Appends a placeholder member of type at, abilities a and asking price value.
    Tplayer* addplain(int c, int at, int a, int value) {
        auto p = makeplain(at, a, c);
        p->value = value;
        p->age = 25;
        p->peakage = 25;
        Tplayer* raw = p.get();
        teams[c]->menber.push_back(std::move(p));
        return raw;
    }
    Tplayer* member(int c, int k) { return teams[c]->getmenber(k); }

    std::unique_ptr<Ttrade> engine;
};
