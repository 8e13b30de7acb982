#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return sigilero::cli::Run(args, std::cin, std::cout, std::cerr,
                            [](const char* name) -> const char* { return std::getenv(name); });
}
