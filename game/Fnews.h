#pragma once
// The club's television news: after a matchday the results, standings, rankings, the next
// opponent and the injuries, advancing the season by one matchday (the last one ends it);
// after a friendly its result; after the transfer window the moves, the youth promotion
// and the season start. Opened from the main screen it is the club-site menu, where the
// same pages are looked at in any order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct Tdoctorhire;
struct Tswapoffer;

// The programmes newsversion starts; the page counter starts at the mode.
inline constexpr int newsclubsite = -1;    // the club-site menu, opened from the main screen
inline constexpr int newsmatchday = 0;     // after a league matchday
inline constexpr int newsfriendly = 11;    // after a friendly
inline constexpr int newsaftertrade = 13;  // after the transfer window

// The pages of the programmes, by the page counter.
inline constexpr int pageresults1 = 1, pagestandings1 = 2, pagescorers1 = 3, pageassists1 = 4;
inline constexpr int pageresults2 = 5, pagestandings2 = 6, pagescorers2 = 7, pageassists2 = 8;
inline constexpr int pagenextday = 9, pageinjuries = 10;  // also 18, 19 after the transfer window
inline constexpr int pagefriendly = 12;
inline constexpr int pagetrades = 14, pagemytrades = 15, pageyouth = 16, pageseasonstart = 17;
inline constexpr int pagefirstday = 18, pagefirstinjuries = 19;

class Tnews : public TForm {
public:
    explicit Tnews(TForm* owner = nullptr);

    // Starts a programme (newsclubsite, newsmatchday, newsfriendly, newsaftertrade).
    void newsversion(int mode);

    // Handlers.
    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void memomesClick(TObject* Sender);
    void gridmenuMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void gridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void ListBox1Click(TObject* Sender);
    void PstayClick(TObject* Sender);
    void PyouthClick(TObject* Sender);

    // The programme. nextday says whether it showed a page.
    bool nextday();
    void endtv();

    // League pages.
    void resultoutput(std::int32_t d);
    void rankoutput(std::int32_t d);
    void goalrank(std::int32_t d);
    void asistrank(std::int32_t d);
    void matchreview();
    void vsresult();
    void historyview();

    // Off-season pages; each says whether it showed a page (false: the programme goes on).
    // expected: the club the season end put last in division 2 (-1 unknown).
    bool newteam(std::int32_t expected = -1);
    bool hiredoctor();
    bool traderesult();
    bool trademyresult();
    bool youthtotop();
    bool injuryinfo();

    // The page counter, kept in the Tag of memomes.
    int newspage() const { return memomes->Tag(); }

    std::int32_t lastteam = 0;

    TImage* Image1;
    TImage* Image2;
    TImage* Image3;
    TLabel* lb;
    TStringGridView* grid;
    TMemo* memomes;
    std::array<std::array<TMemo*, 2>, 5> memo{};  // memo00 .. memo41: fixture, side
    std::array<TLabel*, 11> Label{};              // Label0 .. Label10
    TStringGridView* gridmenu;
    TListBox* ListBox1;
    TPanel* Pyouth;
    TPanel* Pstay;

private:
    void setpage(int page) { memomes->SetTag(page); }
    // One page turn; pages that show nothing turn on at once.
    void turnpage();
    // Whether a page only shows the game: after its error the programme goes on.
    static bool showsonly(int page);
    // Opens the page of the counter; false when it showed nothing.
    bool openpage(int page);
    // Opens the window that follows the programme, then lets this one go.
    void handover();
    void hidescorermemos();
    void openinglines();
    void rankingpage(std::int32_t d, bool goals);
    void swaplines();
    // Shows the swap the season end offers; false when it offers none.
    bool swappage(Tswapoffer offer);
    void youthlist();
    // The player's pick on the doctor page: the row and the price it shows.
    Tdoctorhire doctorhire(std::int32_t row) const;
    // Shows the scorer memo of one side and gives its goal count; -1 when the file is
    // missing or malformed, with the reason added to faults.
    int scorermemo(TMemo* m, const std::string& path, std::vector<std::string>& faults);
    // Puts a goal count into a result cell ("?" for an unreadable side).
    static std::string scoretext(int a, int b);

    int mode_ = 0;             // the starting mode; it alone decides the road after the end
    bool building_ = false;    // a page is being built: clicks wait for it
    bool ended_ = false;       // the closing has begun: no page follows
    bool doctorpage_ = false;  // the doctor list was shown and stands for the player's choice
    int condcol_ = -1;         // column of the player's condition on this page, -1 none
    std::string backup_;       // the replaced club's record while the swap is offered
};

extern TFormRef<Tnews> news;
