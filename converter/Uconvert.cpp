// The converter's run over the save slots and exported clubs.
#include "converter/Uconvert.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "converter/Uold.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

namespace fs = std::filesystem;

namespace {

// The whole file, when it is a plain file (no link) within its kind's size.
std::string readplainfile(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec) throw EGameError(FileErrorText(path, "を開けません", ec.value()));
    if (fs::is_directory(st)) throw EGameError(path + " はフォルダです");
    if (fs::is_symlink(st)) throw EGameError(path + " はリンクです");
    if (!fs::is_regular_file(st)) throw EGameError(path + " はふつうのファイルではありません");
    return ReadWholeFile(path);
}

// Files of the current layout start with the data version, old ones with a picture.
bool currentlayout(const std::string& bytes) {
    TMemoryStream s{bytes.substr(0, 4)};
    return bytes.size() >= 4 && s.ReadInt32() == savedataversion;
}

// Old tools end a file with an end-of-file mark (Ctrl-Z) or NUL padding; neither is text.
std::string_view withoutpadding(std::string_view bytes) {
    while (!bytes.empty() && (bytes.back() == '\x1A' || bytes.back() == '\0')) bytes.remove_suffix(1);
    return bytes;
}

// The old text after the picture as lines (Shift-JIS, CR LF), the padding after the last
// line left out.
TStringList oldtext(std::string_view bytes) {
    bytes = withoutpadding(bytes);
    TStringList lines;
    try {
        lines.SetText(FromCp932(bytes));
    } catch (const EGameError&) {
        throw EGameError("古い形式のデータを読めません: 文字がシフトJISではありません");
    }
    return lines;
}

void dropscratch() {
    DeleteFile(oldloadpath());
    DeleteFile(oldcardpath());
}

// Each run reads its lines through a scratch folder of its own, data/tmp/vintport-<pid>-XXXXXX,
// so runs started together never mix their saves.
constexpr const char* scratchprefix = "vintport-";

// Removes the scratch folders that runs no longer running (killed ones) left behind.
void removestalescratch() {
    std::error_code ec;
    for (fs::directory_iterator it("data/tmp", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(scratchprefix, 0) != 0) continue;
        std::error_code ec2;
        if (!fs::is_directory(it->symlink_status(ec2))) continue;
        const std::size_t from = std::strlen(scratchprefix), dash = name.find('-', from);
        const auto pid = TryStrToInt(name.substr(from, dash == std::string::npos ? dash : dash - from));
        if (!pid || *pid <= 0 || (::kill(*pid, 0) != 0 && errno == ESRCH)) fs::remove_all(it->path(), ec2);
    }
}

// The run's own scratch folder, made fresh (never an existing folder or a link); "" when
// data/tmp is missing or cannot take it, so that every file then fails as it would
// without data/tmp.
std::string makescratch() {
    if (!DirectoryExists("data/tmp")) return "";
    removestalescratch();
    std::string name = "data/tmp/" + std::string(scratchprefix) + IntToStr(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(name.data())) return "";
    return name;
}

class Tscratchrun {
public:
    Tscratchrun() : folder_(makescratch()) {
        setoldscratchfolder(folder_.empty() ? std::string("data/tmp/") + scratchprefix + "missing" : folder_);
    }
    ~Tscratchrun() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
        setoldscratchfolder("data/tmp");
    }
    Tscratchrun(const Tscratchrun&) = delete;
    Tscratchrun& operator=(const Tscratchrun&) = delete;

private:
    std::string folder_;
};

// A run killed while it replaced a file leaves the hidden temporary file beside it. Every
// run holds the data folder locked, shared; only a run that finds no other going clears
// the leftovers, for another run's temporary file may be one it is writing now.
class Tleftoversweep {
public:
    Tleftoversweep() {
        if (!lock_.Alone()) return;
        RemoveWriteLeftovers("data/savedata");
        RemoveWriteLeftovers("data/vs");
    }

private:
    TDataFolderLock lock_;
};

// Runs one conversion; a failure anywhere leaves the file as it was, and its reason goes
// to `why`.
template <class F>
Tconvertresult guarded(std::string* why, F&& convert) {
    try {
        const Tconvertresult r = convert();
        dropscratch();
        return r;
    } catch (const std::exception& e) {
        dropscratch();
        if (why) *why = e.what();
        return crfailed;
    }
}

void needplaceholders() {
    for (const auto& t : teams)
        if (!t) throw EGameError("変換用のチームが作られていません");
    if (!leaguekanri) throw EGameError("変換用のリーグ管理が作られていません");
}

// Every entry of the name, whatever it is: what cannot be converted is named in the
// closing message, a FIFO, a folder or a link as much as a broken file.
void convertfolder(const std::string& pattern, Tconvertresult (*convert)(const std::string&, std::string*),
                   Tconvertcount& count) {
    const std::string folder = fs::path(pattern).parent_path().string();
    for (const TSearchRec& f : FindEntries(pattern)) {
        const std::string path = folder + "/" + f.Name;
        std::string why;
        switch (convert(path, &why)) {
            case crconverted: ++count.converted; break;
            case crcurrent: ++count.current; break;
            case crfailed:
                ++count.failed;
                count.failures.push_back(path + ": " + why);
                break;
        }
    }
}

}  // namespace

Tconvertresult convertsavefile(const std::string& path, std::string* why) {
    needplaceholders();
    return guarded(why, [&] {
        const std::string bytes = readplainfile(path);
        if (currentlayout(bytes)) {
            readsavefile(bytes);
            return crcurrent;
        }
        // Each file on its own: nothing of the file before it is kept.
        for (auto& l : leagues) l.reset();
        leaguekanri->season = 1;

        const Toldpicture sheet = oldpicture(bytes);
        checkoldsheet(sheet.bitmap);
        TStringList lines = oldtext(std::string_view(bytes).substr(sheet.length));
        if (lines.Count() == 0) throw EGameError("古い形式のデータを読めません: セーブに文字の行がありません");
        const std::string historyline = lines[lines.Count() - 1];
        lines.Delete(lines.Count() - 1);
        DeleteFile(oldloadpath());
        lines.SaveToTempFile(oldloadpath());

        for (int i = 0; i < teamcount; ++i) {
            teams[i]->oldteamload();
            teams[i]->emblem = oldemblemtile(sheet.bitmap, i);
        }
        leaguekanri->oldkanriload();
        // The history line is the last; in a season's save it follows the second division
        // block, so a line still unread there means the last line was not the history.
        if (leagues[0]) refuseleftlines("履歴の行の後にも行があります");
        DeleteFile(oldloadpath());

        const std::string image = savefileimage(teams, *leaguekanri, leagues, oldhistorylines(historyline));
        // Only what the game itself will load replaces the old file.
        readsavefile(image);
        AtomicReplaceFile(path, image);
        return crconverted;
    });
}

Tconvertresult convertvsfile(const std::string& path, std::string* why) {
    needplaceholders();
    return guarded(why, [&] {
        const std::string bytes = readplainfile(path);
        if (currentlayout(bytes)) {
            readvsfile(bytes, 0);
            return crcurrent;
        }
        DeleteFile(oldloadpath());
        const Toldpicture emblem = oldpicture(bytes);
        if (emblem.bitmap.Width() != emblemside || emblem.bitmap.Height() != emblemside)
            throw EGameError("古い形式のデータを読めません: エンブレムが 12 × 12 ピクセルではありません");
        TStringList lines = oldtext(std::string_view(bytes).substr(emblem.length));
        if (lines.Count() == 0)
            throw EGameError("古い形式のデータを読めません: チームのファイルに文字の行がありません");
        const std::string comment = lines[0];
        lines.Delete(0);
        lines.SaveToTempFile(oldloadpath());

        Tteam& club = *teams[0];
        club.emblem = emblem.bitmap;
        club.oldteamload();
        refuseleftplayers("チームのデータ");
        DeleteFile(oldloadpath());

        const std::string image = vsfileimage(club, comment);
        readvsfile(image, 0);
        AtomicReplaceFile(path, image);
        return crconverted;
    });
}

void oldtonew(Tconvertcount& count) { convertfolder("data/savedata/*.dat", convertsavefile, count); }

void oldtonewvs(Tconvertcount& count) { convertfolder("data/vs/*.dat", convertvsfile, count); }

Tconvertcount convertall() {
    freegamestate();
    for (int i = 0; i < teamcount; ++i) teams[i] = std::make_unique<Tteam>(i);
    leaguekanri = std::make_unique<Tleaguekanri>();
    // The scratch files live in data/tmp, which only the game's title screen makes.
    if (DirectoryExists("data")) ForceDirectories("data/tmp");
    Tconvertcount count;
    try {
        Tleftoversweep sweep;
        Tscratchrun scratch;
        oldtonew(count);
        oldtonewvs(count);
    } catch (...) {
        freegamestate();
        throw;
    }
    freegamestate();
    return count;
}

std::string convertmessage(const Tconvertcount& count) {
    if (count.failed == 0) return "データは変換されました";
    std::string text =
        "変換できなかったファイルがあります\n"
        "変換されたファイル: " +
        IntToStr(count.converted) +
        "\n"
        "すでに新しい形式のファイル: " +
        IntToStr(count.current) +
        "\n"
        "変換できなかったファイル: " +
        IntToStr(count.failed);
    // The files and why, as many as a box can show.
    const std::size_t shown = std::min<std::size_t>(count.failures.size(), maxnamedfailures);
    for (std::size_t i = 0; i < shown; ++i) text += "\n" + count.failures[i];
    if (count.failures.size() > shown)
        text += "\nほか " + IntToStr(static_cast<std::int64_t>(count.failures.size() - shown)) + " ファイル";
    return text;
}

bool entergamefolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.parent_path().empty()) return false;
    const std::string here = GetCurrentDir();
    if (!SetCurrentDir(exe.parent_path().string())) return false;
    if (!SetCurrentDir("..")) {
        SetCurrentDir(here);
        return false;
    }
    return true;
}
