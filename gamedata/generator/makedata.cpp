// Writes the game's supplied data folder from the sources in gamedata/text:
//   makedata <source folder> <data folder>
// Every output depends only on the sources and this program, so each build makes the
// same bytes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "gamedata/HistoryHeader.h"
#include "gamedata/generator/Pictures.h"
#include "gamedata/generator/Sounds.h"
#include "gamedata/generator/TextSources.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Error.h"

namespace fs = std::filesystem;

namespace {

// Read as binary so the bytes, CR included, reach SourceLines unchanged.
std::string ReadSource(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw EGameError("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the parent folders first. The one stream check after writing catches a failed open as
// well as a failed write, since a stream that never opened fails the write too.
void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw EGameError("cannot write " + p.string());
}

// Only EGameError is caught and prefixed with the source path, so an unencodable character names
// its file; other exceptions reach main unchanged.
void Convert(const fs::path& from, const fs::path& to) {
    try {
        Write(to, ToGameText(SourceLines(ReadSource(from))));
    } catch (const EGameError& e) {
        throw EGameError(from.string() + ": " + e.what());
    }
}

// Every source file of a folder with the given extension, sorted by name.
std::vector<fs::path> FilesOf(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) files.push_back(e.path());
    // Directory order is unspecified; sorting makes each run process the files, and report the
    // first failure, in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Exit status 2 for wrong arguments, 1 for any failure (whose message is printed), and 0 when
// every file was written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: makedata <source folder> <data folder>\n";
        return 2;
    }
    const fs::path src = argv[1], data = argv[2];
    try {
        // Each source keeps its file name under the matching data subfolder.
        for (const fs::path& f : FilesOf(src / "name", ".txt")) Convert(f, data / "name" / f.filename());
        for (const fs::path& f : FilesOf(src / "formation", ".frm")) Convert(f, data / "formation" / f.filename());
        for (const char* f : {"formation.txt", "doctor.txt", "trade.txt", "msp.dat"}) Convert(src / f, data / f);
        // The game starts a working history with the same line when this one cannot be taken.
        Write(data / "history.txt", ToGameText({historyheader}));
        // The vs folder is only created here and left empty.
        fs::create_directories(data / "vs");

        Write(data / "teamimage.bmp", WriteBmp24(DrawEmblemSheet(ParseEmblems(ReadSource(src / "emblems.txt")))));

        const fs::path skin = data / "skin";
        // Every background is a JPEG at quality 92; the large caster below is an uncompressed BMP,
        // which keeps its key colour exact.
        Write(skin / "pitch.jpg", EncodeJpeg(DrawPitch(), 92));
        Write(skin / "title.jpg", EncodeJpeg(DrawTitle(), 92));
        Write(skin / "main.jpg", EncodeJpeg(DrawClubHouse(), 92));
        Write(skin / "save.jpg", EncodeJpeg(DrawSaveRoom(), 92));
        Write(skin / "news.jpg", EncodeJpeg(DrawStudio(), 92));
        Write(skin / "caster.jpg", EncodeJpeg(DrawCaster(), 92));
        Write(skin / "trade.jpg", EncodeJpeg(DrawMarket(), 92));
        Write(skin / "caster2.bmp", WriteBmp24(DrawCasterLarge()));

        const fs::path sound = data / "sound";
        // Each sound is synthesised here, not read from the sources.
        Write(sound / "mstart.wav", WavFile(KickOffWhistle()));
        Write(sound / "mend.wav", WavFile(FinalWhistle()));
        Write(sound / "goal.wav", WavFile(GoalCheer()));
        Write(sound / "home.wav", WavFile(HomeCheer()));
        Write(sound / "post.wav", WavFile(PostClang()));
    } catch (const std::exception& e) {
        std::cerr << "makedata: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
