// Fuzzes the save-file opener. Each input becomes a save folder: either its bytes as save.db
// (and, after a marker, as save.db-wal), or a healthy save written by the store with some of
// its bytes changed. Opening it must never crash and must lose nothing: a file set aside as
// damaged keeps every byte it had, and a file the store kept using takes a new value, commits
// it and reads back everything it held plus that value when opened again.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/SavedValues.h"
#include "engine/services/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using namespace sc;

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

void Fail(const std::string& problem) {
  std::fprintf(stderr, "save-file opener: %s\n", problem.c_str());
  std::abort();
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A healthy save as the game writes it, made once per process.
const std::string& HealthySave() {
  static const std::string bytes = [] {
    fs::path dir = Folder() / "healthy";
    fs::create_directories(dir);
    {
      SqliteStore store(dir);
      store.SetInt("CoinsEarned", 51200);
      store.SetInt("Unlocked_Levels_Career", 3);
      store.SetFloat("RaceLevelBestTime", 41.25f);
      for (int i = 0; i < 40; ++i) store.SetInt("Part_Unlock_Head_" + std::to_string(i), i & 1);
      store.Commit();
    }
    std::string saved = ReadAll(dir / SqliteStore::kFileName);
    fs::remove_all(dir);
    return saved;
  }();
  return bytes;
}

constexpr std::string_view kWalMarker = "\n--wal--\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sc::Log::echo(false);
  std::string pattern = (fs::temp_directory_path() / "sc-fuzz-save-XXXXXX").string();
  if (!mkdtemp(pattern.data())) Fail("no temporary folder");
  Folder() = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  });
  HealthySave();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = Folder() / "save";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path file = dir / SqliteStore::kFileName;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  if (!input.empty() && (input[0] & 1)) {
    // Byte edits of a healthy save: pairs of (offset / 16, new byte) after the first byte.
    std::string bytes = HealthySave();
    for (size_t i = 1; i + 2 < input.size(); i += 3) {
      const size_t at = (static_cast<uint8_t>(input[i]) |
                         static_cast<size_t>(static_cast<uint8_t>(input[i + 1])) << 8) %
                        bytes.size();
      bytes[at] = input[i + 2];
    }
    if (input.size() % 7 == 3) bytes.resize(bytes.size() / 2);  // cut short, as a full disk does
    WriteAll(file, bytes);
  } else {
    std::string_view rest = input.empty() ? input : input.substr(1);
    const size_t marker = rest.find(kWalMarker);
    WriteAll(file, rest.substr(0, marker));
    if (marker != std::string_view::npos)
      WriteAll(dir / (std::string(SqliteStore::kFileName) + "-wal"),
               rest.substr(marker + kWalMarker.size()));
  }
  const std::string original = ReadAll(file);

  std::vector<SavedValue> loaded;
  {
    SqliteStore store(dir);
    if (!store.damagedPath().empty()) {
      if (ReadAll(store.damagedPath()) != original) Fail("the set-aside copy lost bytes");
      if (!store.Snapshot().empty()) Fail("a damaged file's values were kept");
    }
    if (!store.isOpen() || store.readOnly()) return 0;
    loaded = store.Snapshot();
    store.SetInt("FuzzCheck", 7);
    store.Commit();
    if (store.dirtyCount() != 0) Fail("a commit to a usable file failed");
  }
  SqliteStore again(dir);
  if (!again.damagedPath().empty()) Fail("a file the store wrote was damaged when opened again");
  std::vector<SavedValue> expected = loaded;
  expected.push_back({"FuzzCheck", false, 7, 0.f});
  std::sort(expected.begin(), expected.end(),
            [](const SavedValue& a, const SavedValue& b) { return a.key < b.key; });
  if (again.Snapshot() != expected) {
    Fail("values lost across a commit: " + FirstDifference(expected, again.Snapshot()));
  }
  return 0;
}
