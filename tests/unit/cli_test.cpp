#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/cli.h"

namespace sigilero::cli {
namespace {

// The fixed cipher text of "Hola, mañana a las 9.\r\n¿Quién? ¡Ñandú!" under
// key Ab3dE and the default clone.
const std::string kCipher =
    "\x28\xf7\x6e\x61\x6f\xd9\xae\x29\x41\x72\xee\x79\x72\x51\xc3\x85\x22\x3b\x26\x7a"
    "\x6e\x74\x21\x61\x28\x62\x69\x66\xf5\x61\x61\x29\x23\x6e\x67\x7a\x42\r\n";
const std::string kMessageCp1252 =
    "Hola, ma\xf1"
    "ana a las 9.\r\n\xbfQui\xe9n? \xa1\xd1"
    "and\xfa!";

struct Result {
  int code;
  std::string out;
  std::string err;
};

std::map<std::string, std::string> g_env;

Result RunCli(std::vector<std::string> args, const std::string& input,
              std::map<std::string, std::string> env = {}) {
  g_env = std::move(env);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = Run(args, in, out, err, [](const char* name) -> const char* {
    auto it = g_env.find(name);
    return it == g_env.end() ? nullptr : it->second.c_str();
  });
  return {code, out.str(), err.str()};
}

TEST(CliTest, EnciphersAndDeciphersWindows1252Bytes) {
  const Result enc = RunCli({"encipher", "--key", "Ab3dE"}, kMessageCp1252);
  EXPECT_EQ(enc.code, kOk) << enc.err;
  EXPECT_EQ(enc.out, kCipher);

  const Result dec = RunCli({"decipher", "--key=Ab3dE", "--clone", "6038172945"}, enc.out);
  EXPECT_EQ(dec.code, kOk) << dec.err;
  EXPECT_EQ(dec.out, kMessageCp1252 + "\r\n");
}

TEST(CliTest, Utf8InAndOutWithKeyFromTheEnvironment) {
  const Result enc = RunCli({"encipher", "--utf8"}, "Hola, mañana a las 9.\n¿Quién? ¡Ñandú!\n",
                            {{"SIGILERO_KEY", "Ab3dE"}});
  EXPECT_EQ(enc.code, kOk) << enc.err;
  const Result dec = RunCli({"decipher", "--utf8"}, enc.out,
                            {{"SIGILERO_KEY", "Ab3dE"}, {"SIGILERO_CLONE", "6038172945"}});
  EXPECT_EQ(dec.out, "Hola, mañana a las 9.\r\n¿Quién? ¡Ñandú!\r\n");
  // The option wins over the variable.
  EXPECT_EQ(RunCli({"encipher", "--key", "Ab3dE"}, kMessageCp1252, {{"SIGILERO_KEY", "zzzzz"}}).out,
            kCipher);
}

TEST(CliTest, RefusalsAndErrorsGoToStandardErrorWithTheirCodes) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"encipher", "--key", "Ab3dE"}, "corto", kRefused, " Texto 10 caracteres mínimo!!! \n"},
      {{"encipher"}, "un texto bastante largo", kRefused, " Ponga una clave 5 caracteres !!! \n"},
      {{"decipher", "--key", "Ab3dE"}, " \n ", kRefused, " No hay cifrado a procesar !!! \n"},
      {{"encipher", "--key", "Añ3dE"},
       "un texto bastante largo",
       kRefused,
       " Clave solo con caracteres Alfanuméricos !!! \n"},
      {{"encipher", "--key", "Ab3dE", "--clone", "0000000000"},
       "un texto bastante largo",
       kConversionError,
       "'' is not a valid integer value\n"},
      {{"encipher", "--key", "Ab3dE"}, "Hola amigo, voilà", kOk, ""},  // Windows-1252 à is fine
      {{"encipher", "--key", "Ab3dE", "--utf8"},
       "Hola amigo, voilà",
       kRefused,
       " No se descifraría igual: filtre o cambie !!! \n"},
  };
  for (const Case& c : cases) {
    const Result r = RunCli(c.args, c.input);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
    if (c.code != kOk) {
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(CliTest, UsageAndUnreadableFile) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"cipher"},
                                             {"encipher", "--key"},
                                             {"encipher", "--bogus"},
                                             {"decipher", "a", "b"}}) {
    const Result r = RunCli(args, "");
    EXPECT_EQ(r.code, kUsage);
    EXPECT_EQ(r.err.rfind("usage: sigilero-cli", 0), 0u);
  }
  const Result missing = RunCli({"decipher", "--key", "Ab3dE", "/nonexistent/sigilero.txt"}, "");
  EXPECT_EQ(missing.code, kUnreadable);
  EXPECT_NE(missing.err.find("/nonexistent/sigilero.txt"), std::string::npos);

  EXPECT_EQ(RunCli({"--help"}, "").code, kOk);
  EXPECT_EQ(RunCli({"--version"}, "").out.rfind("sigilero-cli ", 0), 0u);
}

TEST(CliTest, ReadsAFileAsADocument) {
  const auto path = std::filesystem::temp_directory_path() / "sigilero_cli_test.txt";
  {
    std::ofstream file(path, std::ios::binary);
    file << "Hola, ma\xf1"
            "ana a las 9.\n\xbfQui\xe9n? \xa1\xd1"
            "and\xfa!";  // LF only
  }
  const Result r = RunCli({"encipher", "--key", "Ab3dE", path.string()}, "");
  std::filesystem::remove(path);
  EXPECT_EQ(r.code, kOk) << r.err;
  EXPECT_EQ(r.out, kCipher);
}

}  // namespace
}  // namespace sigilero::cli
