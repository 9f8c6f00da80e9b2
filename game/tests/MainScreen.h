#pragma once
// A game started as the player starts one (title window, new game), for the tests of the
// main screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "testsupport/GameFolder.h"
#include "game/Fmain.h"
#include "game/Ftitle.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"

class MainScreenTest : public GameFolderTest {
protected:
    // Title, new game: the main screen of club 0 before the first season.
    Tmain* newgame() {
        title = new Ttitle();
        title->Show();
        ClickAt(title->Pnew, 10, 10);
        PumpEvents();
        EXPECT_TRUE(boxes.Shown().empty());
        return mainform;
    }

    // The season has started and the news has moved on to its first matchday.
    static void startseason() {
        leaguekanri->seasonstart();
        for (auto& l : leagues) l->day += 1;
    }

    // A new main screen, as the game makes one whenever it comes back to it.
    Tmain* reopen() {
        if (mainform) mainform->Free();
        mainform = new Tmain();
        mainform->Show();
        PumpEvents();
        return mainform;
    }

    // What the control shows now.
    static QImage grab(TControl* control) { return control->Widget()->grab().toImage(); }

    // Whether some pixel of the rectangle has exactly this colour.
    static bool haspixel(const QImage& image, const TRect& r, TColor colour) {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                    (image.pixel(x, y) & 0xFFFFFF) == colour)
                    return true;
        return false;
    }
};
