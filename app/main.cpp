// shiftcity: the game. A window with the GL renderer by default; --headless plays the same
// loop without window, GL or sound. See --help.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommitLog.h"
#include "app/DesktopApp.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << sc::app::UsageText();
      return 0;
    }
    if (a == "--list-scenes") {
      sc::app::ListScenes(std::cout);
      return 0;
    }
  }
  std::string error;
  auto options = sc::app::ParseRunnerOptions(args, error);
  if (!options) {
    std::cerr << "shiftcity: " << error << "\n" << sc::app::UsageText();
    return 2;
  }
  if (options->checkSave)
    return sc::app::CheckSaveAgainstLog(*options->checkSave, *options->commitLog, std::cout);
  if (options->headless) return sc::app::RunHeadless(*options, std::cout);
  return sc::app::RunDesktop(*options, std::cout);
}
