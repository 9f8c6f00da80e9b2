#pragma once
// File helpers. Paths are UTF-8, relative to the game folder ("data/...").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool FileExists(const std::string& path);
// Whether anything stands under the name: a file, a folder, a FIFO, a device (a link
// counts by what it leads to, so one that leads nowhere is nothing).
bool EntryExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
// Copies into a new file renamed over the target; false when it fails.
bool CopyFile(const std::string& from, const std::string& to);
// Deletes the file; false when it did not exist or could not be deleted.
bool DeleteFile(const std::string& path);
// Renames, replacing an existing target (POSIX rename); false when it fails.
bool RenameFile(const std::string& from, const std::string& to);
// A second name for the file (a hard link, in the same file system); false when it fails.
bool LinkFile(const std::string& from, const std::string& to);
// Makes a new folder named `prefix` and six characters; its path. Throws EGameError.
std::string MakeUniqueFolder(const std::string& prefix);
// Removes a folder with everything in it; false when it fails.
bool RemoveFolder(const std::string& path);

struct TSearchRec {
    std::string Name;       // file name only, no folder
    std::int64_t Time = 0;  // last write, seconds since the epoch
};
// Files (not folders) in the folder of `pattern` whose names match its last part, where
// '*' matches any run and '?' one character. Sorted by name. A missing folder holds no
// files; a folder that cannot be read throws EGameError naming it.
std::vector<TSearchRec> FindFiles(const std::string& pattern);
// The same for every entry that matches, whatever it is (a folder, a FIFO, a link that
// leads nowhere): for a pass that must account for each name it meets.
std::vector<TSearchRec> FindEntries(const std::string& pattern);

// A file time as fixed-width, year-first local time: "2026/12/15 09:05:03".
std::string FileTimeText(std::int64_t time);
// The last-write time of a file (seconds since the epoch); -1 when it cannot be read.
std::int64_t FileAge(const std::string& path);
// Whether a typed text can be the name of a file of its own in a game folder, once
// `suffix` (".dat") is added: not empty, not "." or "..", no folder separator ('/' or
// backslash), no control character, none of the characters other systems forbid in names
// (< > : " | ? *), no trailing dot or blank, encodable in CP932, and within the file
// system's name length.
bool IsPlainFileName(std::string_view name, std::string_view suffix = "");

// The reason of an operating system error (errno) in the player's words.
std::string OsErrorText(int error);
// "path" + what + "（reason）": the message of a file operation that failed with `error`.
std::string FileErrorText(const std::string& path, std::string_view what, int error);

// The read of `path` under a test fault plan (FaultPlan.h): throws EGameError naming the
// file when the plan fails it; the first line of the reader.
void FileReadFault(const std::string& path);
// The one reader of every file the game and the converter read: only a regular file (a
// link to one counts) of at most `maxbytes` is read, in one open and without waiting, so a
// FIFO, a device, a folder or an endless file is refused at once. Throws EGameError naming
// the file, with the reason in the player's words.
std::string ReadPlainFile(const std::string& path, std::uintmax_t maxbytes);
// The most a file of the game can hold, by its kind, told by its place and name: pictures,
// sounds, the supplied tables, save slots, exported clubs, the working files of data/tmp,
// the history, the speed file; any other file has a general cap.
std::uintmax_t FileSizeCap(const std::string& path);
// ReadPlainFile with the cap of the file's kind.
std::string ReadWholeFile(const std::string& path);
// Whether the file's size is within its kind's cap: CopyFile copies nothing bigger.
bool WithinSizeCap(const std::string& path);
// Writes a temporary file in the same folder, flushes it and renames it over `path`.
// Throws EGameError naming the file on failure; the old file is then untouched.
void AtomicWriteFile(const std::string& path, std::string_view bytes);
// The same for a file that is replaced: the new content keeps the old file's permissions
// (a file of the current user's only stays so); a missing file is made as AtomicWriteFile does.
void AtomicReplaceFile(const std::string& path, std::string_view bytes);
// The same without the flush: for files of data/tmp that live for a moment (a match's
// goal files, a matchday's scorer lines), which a crash may lose. Readers still see the
// old file or the new one, never a part.
void WriteTempFile(const std::string& path, std::string_view bytes);
// Removes what AtomicWriteFile leaves in `folder` when the program is killed between
// making its temporary file and the rename (only those names); the number removed.
int RemoveWriteLeftovers(const std::string& folder);
// The same for the one file `path` alone (".NAME.tmpXXXXXX" beside it), in a folder that
// holds other files of such names too.
int RemoveWriteLeftoversOf(const std::string& path);
// The data folder ("data" of the current folder) locked, shared, for as long as it lives:
// every run of the game and of the converter holds one. Alone() is whether the run found
// no other, so that it may clear what killed runs left; another run's temporary file may
// be one it is writing now. Without a data folder there is no lock and no other run.
class TDataFolderLock {
public:
    TDataFolderLock();
    ~TDataFolderLock();
    TDataFolderLock(const TDataFolderLock&) = delete;
    TDataFolderLock& operator=(const TDataFolderLock&) = delete;
    bool Alone() const { return alone_; }

private:
    int fd_;
    bool alone_ = false;
};
// Folder that holds the running program.
std::string ProgramFolder();
bool SetCurrentDir(const std::string& path);
std::string GetCurrentDir();
