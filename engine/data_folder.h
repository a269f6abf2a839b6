#pragma once
// The application's data folder and whole-file reads and writes inside it.
// The folder holds the settings store, the cached downloads and the upload queues.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  // Where the data folder is: `dataDirFlag` when not empty (the --data-dir value), else
  // $XDG_DATA_HOME/ninefold when that is an absolute path, else ~/.local/share/ninefold.
  // Empty when none can be worked out (no HOME).
  static std::string Resolve(std::string_view dataDirFlag);
  // Resolves the folder, creates it (with its parents) when missing and makes it Path(), then
  // removes the temporary files that killed atomic writes left in it.
  // False, with one error line, when it cannot be created.
  static bool Init(std::string_view dataDirFlag);
  // The folder set by Init (empty before).
  static const std::string& Path();
  // The full path of a file in the folder; nullopt when `name` is not a safe file name.
  static std::optional<std::string> FilePath(std::string_view name);
};

// Creates `path` and any missing parents; true when the folder exists afterwards.
bool CreateFolders(const std::string& path);

// Replaces the file at `path` with `bytes` so that a reader (or the next run, after a crash)
// sees either the old or the new content, never a mix: a temporary file in the same folder
// is written, flushed to disk and renamed over the target. False, with one error line, on
// failure; the old file is then untouched.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Removes the temporary files of WriteFileAtomic ("<name>.tmp-<pid>-<n>") that a killed
// writer left directly in `folder`; files of a writer that still runs and every other file
// are kept. Answers how many were removed.
int RemoveStaleTemporaries(const std::string& folder);

// The whole content of a plain file; nullopt when it cannot be read or is not a plain file
// (a folder, a pipe or a device is refused at once, never waited on).
std::optional<std::string> ReadFile(const std::string& path);

// True for a plain file name that stays in its folder: not empty, not starting with '.'
// (which also rules out "." and ".."), no '/', '\\', NUL or other control characters,
// at most 255 bytes.
bool IsSafeFileName(std::string_view name);

// `folder` + "/" + `name` when `name` is a safe file name (see IsSafeFileName) and `folder`
// is not empty, else nullopt.
std::optional<std::string> JoinSafe(std::string_view folder, std::string_view name);

}  // namespace engine
