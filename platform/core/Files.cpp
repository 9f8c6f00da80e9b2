#include "platform/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/FaultPlan.h"

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

bool EntryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty()) return false;
    if (const int e = FileFault(Tfileop::makefolder)) return errno = e, DirectoryExists(path);
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    return DirectoryExists(path);
}

namespace {
// A new file beside `path` named as RemoveWriteLeftovers knows it; -1 and errno on failure.
int maketemp(const std::string& path, std::string& tmp) {
    const fs::path target(path);
    std::string name = (target.parent_path() / ("." + target.filename().string() + ".tmpXXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) tmp = name;
    return fd;
}
}  // namespace

bool CopyFile(const std::string& from, const std::string& to) {
    if (const int e = FileFault(Tfileop::copy)) return errno = e, false;
    std::error_code ec;
    if (!FileExists(from)) return false;
    if (!WithinSizeCap(from)) return false;
    // A new file renamed over the target, never a write into it: a link to the old target
    // (a step's snapshot) keeps the old content.
    std::string tmp;
    const int fd = maketemp(to, tmp);
    if (fd < 0) return false;
    ::close(fd);
    if (!fs::copy_file(fs::path(from), fs::path(tmp), fs::copy_options::overwrite_existing, ec) || ec ||
        std::rename(tmp.c_str(), to.c_str()) != 0) {
        const int e = ec ? ec.value() : errno;
        ::unlink(tmp.c_str());
        errno = e;
        return false;
    }
    return true;
}

bool DeleteFile(const std::string& path) {
    if (const int e = FileFault(Tfileop::remove)) return errno = e, false;
    if (!FileExists(path)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (const int e = FileFault(Tfileop::rename)) return errno = e, false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkFile(const std::string& from, const std::string& to) {
    if (const int e = FileFault(Tfileop::link)) return errno = e, false;
    return ::link(from.c_str(), to.c_str()) == 0;
}

std::string MakeUniqueFolder(const std::string& prefix) {
    if (const int e = FileFault(Tfileop::makefolder)) throw EGameError(FileErrorText(prefix, "を作れません", e));
    std::string name = prefix + "XXXXXX";
    if (!::mkdtemp(name.data())) throw EGameError(FileErrorText(prefix, "を作れません", errno));
    return name;
}

bool RemoveFolder(const std::string& path) {
    if (const int e = FileFault(Tfileop::remove)) return errno = e, false;
    std::error_code ec;
    fs::remove_all(fs::path(path), ec);
    return !ec;
}

namespace {
// Length of the UTF-8 character that starts with byte c (1 for stray bytes).
std::size_t charLen(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

bool wildMatch(std::string_view pat, std::string_view name) {
    if (pat.empty()) return name.empty();
    if (pat[0] == '*') {
        // Collapse runs of '*'.
        std::size_t k = 0;
        while (k < pat.size() && pat[k] == '*') ++k;
        std::string_view rest = pat.substr(k);
        for (std::size_t i = 0;;) {
            if (wildMatch(rest, name.substr(i))) return true;
            if (i >= name.size()) return false;
            i += std::min(charLen(static_cast<unsigned char>(name[i])), name.size() - i);
        }
    }
    if (name.empty()) return false;
    if (pat[0] == '?') {
        std::size_t n = std::min(charLen(static_cast<unsigned char>(name[0])), name.size());
        return wildMatch(pat.substr(1), name.substr(n));
    }
    return pat[0] == name[0] && wildMatch(pat.substr(1), name.substr(1));
}
}  // namespace

std::vector<TSearchRec> FindFiles(const std::string& pattern) {
    std::vector<TSearchRec> out;
    fs::path p(pattern);
    fs::path dir = p.parent_path();
    std::string mask = p.filename().string();
    if (dir.empty()) dir = ".";
    if (const int e = FileFault(Tfileop::list)) throw EGameError(FileErrorText(dir.string(), "の中を調べられません", e));
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    // A folder that is not there holds no files; any other failure is not an empty folder.
    if (ec == std::errc::no_such_file_or_directory) return out;
    if (ec) throw EGameError(FileErrorText(dir.string(), "の中を調べられません", ec.value()));
    for (; it != end; it.increment(ec)) {
        if (ec) throw EGameError(FileErrorText(dir.string(), "の中を調べられません", ec.value()));
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string name = it->path().filename().string();
        if (!wildMatch(mask, name)) continue;
        struct stat st {};
        TSearchRec rec;
        rec.Name = name;
        if (::stat(it->path().c_str(), &st) == 0) rec.Time = static_cast<std::int64_t>(st.st_mtime);
        out.push_back(std::move(rec));
    }
    std::sort(out.begin(), out.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    return out;
}

std::vector<TSearchRec> FindEntries(const std::string& pattern) {
    std::vector<TSearchRec> out;
    fs::path p(pattern);
    fs::path dir = p.parent_path();
    const std::string mask = p.filename().string();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!wildMatch(mask, name)) continue;
        struct stat st {};
        TSearchRec rec;
        rec.Name = name;
        // The entry itself: a link is not followed, so one that leads nowhere is listed too.
        if (::lstat(it->path().c_str(), &st) == 0) rec.Time = static_cast<std::int64_t>(st.st_mtime);
        out.push_back(std::move(rec));
    }
    std::sort(out.begin(), out.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
    return out;
}

std::string FileTimeText(std::int64_t time) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return "0000/00/00 00:00:00";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", (tm.tm_year + 1900) % 10000, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::int64_t FileAge(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_mtime);
}

bool IsPlainFileName(std::string_view name, std::string_view suffix) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return false;
        if (std::string_view("/\\<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    if (name.back() == '.' || name.back() == ' ') return false;
    if (!IsCp932Encodable(name)) return false;
    // NAME_MAX counts bytes of the name as stored, which is UTF-8.
    return name.size() + suffix.size() <= 255;
}

std::string OsErrorText(int error) {
    switch (error) {
        case ENOENT: return "ファイルまたはフォルダがありません";
        case EACCES:
        case EPERM: return "アクセスが許可されていません";
        case EISDIR: return "フォルダです";
        case ENOTDIR: return "途中の名前がフォルダではありません";
        case ENOSPC: return "ディスクの空きが足りません";
        case EDQUOT: return "ディスクの使用量の上限を超えました";
        case EROFS: return "読み取り専用の場所です";
        case EEXIST: return "同じ名前のものがあります";
        case ENOTEMPTY: return "フォルダが空ではありません";
        case ENAMETOOLONG: return "名前が長すぎます";
        case EMFILE:
        case ENFILE: return "開いているファイルが多すぎます";
        case EBUSY:
        case ETXTBSY: return "使用中です";
        case EIO: return "読み書きの途中で装置のエラーが起きました";
        case ELOOP: return "リンクが循環しています";
        case EFBIG: return "ファイルが大きすぎます";
        case ENOMEM: return "メモリが足りません";
        case EXDEV: return "別のドライブへは移せません";
        default: return "システムエラー " + std::to_string(error);
    }
}

std::string FileErrorText(const std::string& path, std::string_view what, int error) {
    return path + " " + std::string(what) + "（" + OsErrorText(error) + "）";
}

void FileReadFault(const std::string& path) {
    if (const int e = FileFault(Tfileop::read)) throw EGameError(FileErrorText(path, "を開けません", e));
}

namespace {
constexpr std::uintmax_t KB = 1024, MB = 1024 * KB;

// Each kind of file the game reads and the most it can hold, with room to spare: the
// largest supplied picture is under 300 KB, a sound under 250 KB, a table a few KB, a save
// slot of twenty clubs and a long history some hundred KB. The supplied history is a
// header line; its cap keeps it, with every line ended by CR LF (at most twice its size),
// far within the working history's, so that the seasons of a game still fit there.
// Matched against the whole path in this order ('*' runs across folders too); the first
// match decides.
struct Tfilekind {
    const char* pattern;
    std::uintmax_t cap;
};
constexpr Tfilekind filekinds[] = {
    {"*data/skin/*", 16 * MB},          // window pictures (JPEG, BMP)
    {"*data/sound/*", 16 * MB},         // WAV clips
    {"*data/tmp/history.txt", 8 * MB},  // the history, one line a season
    {"*data/history.txt", 1 * MB},      // the supplied history
    {"*data/tmp/*", 16 * MB},           // a slot's backup, matches, scorers, trades, the converter's scratch
    {"*data/savedata/*", 16 * MB},      // save slots
    {"*data/vs/*", 4 * MB},             // exported clubs
    {"*data/msp.dat", 64 * KB},         // the match speed
    {"*data/teamimage.bmp", 16 * MB},   // the emblem sheet
    {"*data/name/*", 4 * MB},           // name lists, club names
    {"*data/formation/*", 64 * KB},     // formation files
    {"*data/formation.txt", 4 * MB},    // the tables
    {"*data/doctor.txt", 4 * MB},
    {"*data/trade.txt", 4 * MB},
    {"*.jpg", 16 * MB},  // a picture the player names
    {"*.bmp", 16 * MB},
};
// Anything else that is read (a file a player names, a test's file).
constexpr std::uintmax_t generalcap = 64 * MB;

std::string sizetext(std::uintmax_t n) {
    if (n >= MB && n % MB == 0) return std::to_string(n / MB) + " MB";
    if (n >= KB && n % KB == 0) return std::to_string(n / KB) + " KB";
    return std::to_string(n) + " バイト";
}

[[noreturn]] void toobig(const std::string& path, std::uintmax_t maxbytes) {
    throw EGameError(FileErrorText(path, "を読み込めません", EFBIG) + "：このファイルは " + sizetext(maxbytes) +
                     " までです");
}
}  // namespace

std::uintmax_t FileSizeCap(const std::string& path) {
    for (const Tfilekind& k : filekinds)
        if (wildMatch(k.pattern, path)) return k.cap;
    return generalcap;
}

std::string ReadWholeFile(const std::string& path) { return ReadPlainFile(path, FileSizeCap(path)); }

bool WithinSizeCap(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && static_cast<std::uintmax_t>(st.st_size) <= FileSizeCap(path);
}

std::string ReadPlainFile(const std::string& path, std::uintmax_t maxbytes) {
    FileReadFault(path);
    // Not blocking: opening a FIFO must not wait for a writer. A terminal named here never
    // becomes the program's own.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw EGameError(FileErrorText(path, "を開けません", errno));
    struct Tclose {
        int fd;
        ~Tclose() { ::close(fd); }
    } closer{fd};
    // What was opened is judged, not what the name showed a moment before.
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw EGameError(FileErrorText(path, "を開けません", errno));
    if (S_ISDIR(st.st_mode)) throw EGameError(FileErrorText(path, "を開けません", EISDIR));
    if (!S_ISREG(st.st_mode)) throw EGameError(path + " を開けません（ふつうのファイルではありません）");
    if (static_cast<std::uintmax_t>(st.st_size) > maxbytes) toobig(path, maxbytes);
    // A regular file; its reads are plain ones.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The size may change while it is read; never more than maxbytes is taken.
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw EGameError(FileErrorText(path, "を読み込めません", errno));
        }
        if (r == 0) break;
        data.append(buf, static_cast<std::size_t>(r));
        if (data.size() > maxbytes) toobig(path, maxbytes);
    }
    return data;
}

namespace {
// keepmode: the new file takes the permissions of the file it replaces, when there is one.
void writereplace(const std::string& path, std::string_view bytes, bool flush, bool keepmode = false) {
    if (const int e = FileFault(Tfileop::write)) throw EGameError(FileErrorText(path, "に書き込めません", e));
    fs::path target(path);
    fs::path dir = target.parent_path();
    std::string tmp;
    int fd = maketemp(path, tmp);
    if (fd < 0) throw EGameError(FileErrorText(path, "に書き込めません", errno));
    auto fail = [&] {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        throw EGameError(FileErrorText(path, "に書き込めません", e));
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    // Files made by the game are readable by the user like any other (mkstemp gives 0600).
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat old {};
    if (keepmode && ::stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;
    ::fchmod(fd, mode);
    if (flush && ::fsync(fd) != 0) fail();
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        throw EGameError(FileErrorText(path, "に書き込めません", e));
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        throw EGameError(FileErrorText(path, "を置き換えられません", e));
    }
    // The new name must reach the disk too, or a power cut could bring back the old file.
    if (!flush) return;
    const std::string folder = dir.empty() ? std::string(".") : dir.string();
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}
}  // namespace

namespace {
// AtomicWriteFile's temporary name of a file named `target`: "." + target + ".tmp" + six
// mkstemp characters; of any file when `target` is empty.
bool writeleftover(const std::string& n, const std::string& target) {
    const std::size_t k = n.size();
    if (k < 12 || n[0] != '.' || n.compare(k - 10, 4, ".tmp") != 0) return false;
    if (!target.empty() && (k != target.size() + 11 || n.compare(1, target.size(), target) != 0)) return false;
    return std::all_of(n.end() - 6, n.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

int removeleftovers(const std::string& folder, const std::string& target) {
    if (FileFault(Tfileop::list)) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2) || it->is_symlink(ec2)) continue;
        if (writeleftover(it->path().filename().string(), target) && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}
}  // namespace

int RemoveWriteLeftovers(const std::string& folder) { return removeleftovers(folder, ""); }

int RemoveWriteLeftoversOf(const std::string& path) {
    const fs::path p(path);
    const std::string folder = p.parent_path().empty() ? std::string(".") : p.parent_path().string();
    return removeleftovers(folder, p.filename().string());
}

void AtomicWriteFile(const std::string& path, std::string_view bytes) { writereplace(path, bytes, true); }

void AtomicReplaceFile(const std::string& path, std::string_view bytes) { writereplace(path, bytes, true, true); }

void WriteTempFile(const std::string& path, std::string_view bytes) { writereplace(path, bytes, false); }

TDataFolderLock::TDataFolderLock() : fd_(::open("data", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    alone_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    ::flock(fd_, LOCK_SH);
}

TDataFolderLock::~TDataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return GetCurrentDir();
    return exe.parent_path().string();
}

bool SetCurrentDir(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string GetCurrentDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}
