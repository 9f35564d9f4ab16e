#pragma once
// Saved values as one line of text, and a save file read the way a checker needs it.
//
// The text form is what the crash test's commit log and the replay files hold:
//   CoinsEarned=i:50000 RaceLevelBestTime=f:41.25
// keys sorted, '%', ' ', '=' and control characters in a key written as %XX, floats with
// enough digits to read back the same float.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/KeyValueStore.h"

namespace sc {

std::string FormatSavedValues(const std::vector<SavedValue>& values);
// Nullopt, with the offending word in `error`, for text that FormatSavedValues did not write.
std::optional<std::vector<SavedValue>> ParseSavedValues(std::string_view text, std::string& error);
// The first key whose value differs between the two (or that only one holds), as
// "key: a vs b"; empty when they are equal.
std::string FirstDifference(const std::vector<SavedValue>& a, const std::vector<SavedValue>& b);

// A save file as found on disk, read without changing it beyond what SQLite's own recovery of
// a WAL file does.
struct SaveFileReport {
  bool opened = false;
  std::string integrity;  // PRAGMA integrity_check's first line: "ok" when healthy
  std::string error;      // why it did not open or could not be read
  std::vector<SavedValue> values;
};
SaveFileReport ReadSaveFile(const std::filesystem::path& file);

}  // namespace sc
