// shiftcity: the game. This build plays headless (the desktop window comes with its own
// renderer); see --help.
#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << "usage: shiftcity [--headless] [--scene NAME] [--frames N | --seconds S]\n"
                   "                 [--save DIR] [--seed N]\n";
      return 0;
    }
  }
  std::string error;
  auto options = sc::app::ParseRunnerOptions(args, error);
  if (!options) {
    std::cerr << "shiftcity: " << error << "\n";
    return 2;
  }
  return sc::app::RunHeadless(*options, std::cout);
}
