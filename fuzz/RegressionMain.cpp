// Runs a fuzz target without libFuzzer, in the ordinary build: every file named (or found in a
// folder named) on the command line, then --mutations N inputs made from those files by a
// fixed generator (bytes changed, cut, repeated), the same inputs every run. A broken promise
// aborts inside the target, so the test fails and names the input last started.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input under way, named when a broken promise aborts.
std::string current;

void OnAbort(int) {
  std::fprintf(stderr, "fuzz regressions: failed on %s\n", current.c_str());
  std::_Exit(1);
}

void Run(const std::string& bytes, const std::string& what) {
  current = what;
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGABRT, &OnAbort);
  LLVMFuzzerInitialize(&argc, &argv);
  long mutations = 0;
  std::vector<std::pair<std::string, std::string>> inputs;  // name, bytes
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--mutations" && i + 1 < argc) {
      mutations = std::atol(argv[++i]);
      continue;
    }
    std::filesystem::path path = arg;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
          files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) inputs.emplace_back(f.string(), ReadAll(f));
    } else {
      inputs.emplace_back(arg, ReadAll(path));
    }
  }
  for (const auto& [name, bytes] : inputs) Run(bytes, name);
  if (inputs.empty()) inputs.emplace_back("empty", "");
  std::mt19937 rng(1);
  for (long m = 0; m < mutations; ++m) {
    const auto& [name, base] = inputs[rng() % inputs.size()];
    std::string bytes = base;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = bytes.empty() ? 0 : rng() % bytes.size();
      switch (rng() % 5) {
        case 0:
          if (!bytes.empty()) bytes[at] = static_cast<char>(rng());
          break;
        case 1:
          bytes.resize(at);
          break;
        case 2:
          bytes.insert(at, 1, "{}[]\",:0-e\\"[rng() % 12]);
          break;
        case 3:
          if (!bytes.empty()) bytes.erase(at, 1 + rng() % 16);
          break;
        default:
          bytes.insert(at, bytes.substr(at, rng() % 64));
      }
    }
    Run(bytes, name + " mutation " + std::to_string(m));
  }
  std::printf("fuzz regressions: %zu inputs and %ld mutations passed\n",
              inputs.size() - (inputs.size() == 1 && inputs[0].first == "empty"), mutations);
  return 0;
}
