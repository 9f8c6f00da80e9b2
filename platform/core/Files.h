#pragma once
// File helpers. Paths are UTF-8, relative to the game folder ("data/...").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
// Copies, overwriting the target; false when it fails.
bool CopyFile(const std::string& from, const std::string& to);
// Deletes the file; false when it did not exist or could not be deleted.
bool DeleteFile(const std::string& path);
// Renames, replacing an existing target (POSIX rename); false when it fails.
bool RenameFile(const std::string& from, const std::string& to);

struct TSearchRec {
    std::string Name;        // file name only, no folder
    std::int64_t Time = 0;   // last write, seconds since the epoch
};
// Files (not folders) in the folder of `pattern` whose names match its last part, where
// '*' matches any run and '?' one character. Sorted by name.
std::vector<TSearchRec> FindFiles(const std::string& pattern);

// Whole-file read; throws EGameError naming the file when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes a temporary file in the same folder, flushes it and renames it over `path`.
// Throws EGameError naming the file on failure; the old file is then untouched.
void AtomicWriteFile(const std::string& path, std::string_view bytes);
// Folder that holds the running program.
std::string ProgramFolder();
bool SetCurrentDir(const std::string& path);
std::string GetCurrentDir();
