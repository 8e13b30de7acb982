// sigilero-cli: the encipher and decipher passes for scripts and pipes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sigilero::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kRefused = 1;
inline constexpr int kConversionError = 2;
inline constexpr int kUsage = 64;
inline constexpr int kUnreadable = 66;

// Looks up an environment variable; empty optional-like result as nullptr.
using EnvLookup = const char* (*)(const char*);

// The program's settings that the command line falls back on
// (Windows-1252 text).
struct Defaults {
  std::string clone = "6038172945";       // the default clone
  std::string book_clone = "5172093846";  // the key-book file's clone
};

// Runs the command line `args` (without the program name) and returns the
// exit code. Standard input, output and error are passed in so that tests
// can run it in-process.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, EnvLookup env, const Defaults& defaults = {});

}  // namespace sigilero::cli
