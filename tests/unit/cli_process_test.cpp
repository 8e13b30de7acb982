// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli run as a process on real descriptors that fail: a full
// device, a closed descriptor, a pipe nobody reads, a directory for
// standard input, and a memory limit smaller than the text; and its own
// texts in the language that the locale variables ask for.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cipher/passes.h"
#include "file_helpers.h"
#include "keybook/book_file.h"
#include "keybook/entry_line.h"
#include "sanitizer.h"

namespace {

namespace fs = std::filesystem;

constexpr bool kAddressSanitizer = sigilero::testing::kAddressSanitizer;

// What one of the child's standard descriptors is.
enum class Fd {
  kFile,        // a file of the test: the input given, or the output read back
  kClosed,      // not open at all
  kDevFull,     // /dev/full: every write fails with ENOSPC
  kDirectory,   // a directory opened for reading
  kDevZero,     // /dev/zero: endless input
  kHugeFile,    // a sparse file of 4 GiB
  kUnreadPipe,  // a pipe whose reading end is closed
  kWriteOnly,   // a file opened for writing only: every read fails
};

struct Outcome {
  int code = -1;    // the exit code, or -1 when a signal ended the process
  int signal = 0;   // the signal that ended it
  std::string out;  // standard output, when it went to a file
  std::string err;  // standard error, when it went to a file
};

using sigilero::testing::ReadFile;
using sigilero::testing::ScratchFolder;
using sigilero::testing::WriteFile;

class CliProcessTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  // The descriptor to give the child as `target` (0, 1 or 2), or -1 for a
  // closed one. Opened close-on-exec: the child keeps only its duplicate.
  int Open(Fd kind, int target, const std::string& input) {
    const std::string name = "fd" + std::to_string(target);
    switch (kind) {
      case Fd::kFile:
        if (target == 0) {
          WriteFile(dir_ / name, input);
          return open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
        }
        return open((dir_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      case Fd::kClosed:
        return -1;
      case Fd::kDevFull:
        return open(FullDevice().c_str(), O_WRONLY | O_CLOEXEC);
      case Fd::kDirectory:
        return open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      case Fd::kDevZero:
        return open("/dev/zero", O_RDONLY | O_CLOEXEC);
      case Fd::kHugeFile:
        return open(HugeFile().c_str(), O_RDONLY | O_CLOEXEC);
      case Fd::kWriteOnly:
        return open((dir_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      case Fd::kUnreadPipe: {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return -1;
        close(ends[0]);
        return ends[1];
      }
    }
    return -1;
  }

  // Runs sigilero-cli with `args` and the three descriptors; a non-zero
  // `memory_limit` caps the child's address space (bytes). The child's
  // locale variables are unset but for `locale` (NAME=VALUE each).
  Outcome Run(const std::vector<std::string>& args, Fd in, Fd out, Fd err = Fd::kFile,
              const std::string& input = "", rlim_t memory_limit = 0,
              const std::vector<std::string>& locale = {}) {
    const int fds[3] = {Open(in, 0, input), Open(out, 1, ""), Open(err, 2, "")};
    std::vector<std::string> strings = {SIGILERO_CLI_PATH};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
      for (int target = 0; target < 3; ++target) {
        if (fds[target] < 0) {
          close(target);
        } else if (dup2(fds[target], target) < 0) {
          _exit(125);
        }
      }
      if (memory_limit != 0) {
        const rlimit limit{memory_limit, memory_limit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
      }
      for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) unsetenv(name);
      for (const std::string& setting : locale) {
        const size_t equals = setting.find('=');
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
      }
      signal(SIGPIPE, SIG_DFL);
      execv(argv[0], argv.data());
      _exit(127);
    }
    for (int fd : fds) {
      if (fd >= 0) close(fd);
    }
    Outcome outcome;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (out == Fd::kFile) outcome.out = ReadFile(dir_ / "fd1");
    if (err == Fd::kFile) outcome.err = ReadFile(dir_ / "fd2");
    return outcome;
  }

  // The full device: /dev/full, unless something has put a file in its
  // place (a program that saves through a temporary file and a rename
  // does, when it runs as root), then a node of our own for the same device.
  fs::path FullDevice() {
    const dev_t kFull = makedev(1, 7);
    struct stat info {};
    if (stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == kFull) {
      return "/dev/full";
    }
    const fs::path own = dir_ / "full";
    if (!fs::exists(own)) mknod(own.c_str(), S_IFCHR | 0600, kFull);
    return own;
  }

  // A sparse file of 4 GiB: larger than the memory limit, costing no disk.
  fs::path HugeFile() {
    const fs::path path = dir_ / "huge.txt";
    if (!fs::exists(path)) {
      WriteFile(path, "");
      fs::resize_file(path, std::uintmax_t{4} << 30);
    }
    return path;
  }

  // A key-book file whose access key is LLAVE7 (as the window takes Llave7),
  // under the default book clone.
  std::string BookFile() {
    sigilero::BookPages pages;
    pages[0] = {sigilero::BuildEntryLine("Ana", "6038172945", "zzzzz", "")};
    const sigilero::SealedBook saved = sigilero::SealBook("LLAVE7", "5172093846", pages);
    const fs::path path = dir_ / "Safety_Copy.txt";
    WriteFile(path, saved.bytes);
    return path.string();
  }

  ScratchFolder scratch_;
  const fs::path dir_ = scratch_.path();
};

const std::vector<std::string> kEncipher = {"encipher", "--key", "Ab3dE", "--clone", "6038172945"};
const std::vector<std::string> kDecipher = {"decipher", "--key", "Ab3dE", "--clone", "6038172945"};
const std::string kMessage = "Nos vemos en la estaci\xf3n a las ocho.\r\n";

// Output that cannot be written is reported and exits 74, whichever command
// wrote it; only a pipe without a reader ends the program by SIGPIPE, as a
// Unix filter does.
TEST_F(CliProcessTest, OutputThatCannotBeWrittenExits74) {
  const std::string cipher =
      sigilero::Encipher({kMessage, "Ab3dE", "6038172945", sigilero::TextState::kPlain}).text;
  const std::string no_space = "sigilero-cli: cannot write the output: No space left on device\n";
  const std::string closed = "sigilero-cli: cannot write the output: Bad file descriptor\n";
  const std::vector<std::string> utf8 = {"encipher", "--utf8",  "--key",
                                         "Ab3dE",    "--clone", "6038172945"};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    Fd out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {.name = "encipher onto a full device",
       .args = kEncipher,
       .input = kMessage,
       .out = Fd::kDevFull,
       .err = no_space},
      {.name = "encipher with standard output closed",
       .args = kEncipher,
       .input = kMessage,
       .out = Fd::kClosed,
       .err = closed},
      {.name = "decipher onto a full device",
       .args = kDecipher,
       .input = cipher,
       .out = Fd::kDevFull,
       .err = no_space},
      // The message's one Windows-1252 letter is no UTF-8: said, then the failure.
      {.name = "UTF-8 onto a full device",
       .args = utf8,
       .input = kMessage,
       .out = Fd::kDevFull,
       .err = "sigilero-cli: characters not in Windows-1252 became ?: 1\n" + no_space},
      {.name = "help onto a full device",
       .args = {"--help"},
       .input = "",
       .out = Fd::kDevFull,
       .err = no_space},
      {.name = "version with standard output closed",
       .args = {"--version"},
       .input = "",
       .out = Fd::kClosed,
       .err = closed},
      {.name = "book list onto a full device",
       .args = {"book", "list", "--access-key", "Llave7", "--book-clone", "5172093846", "--file",
                BookFile()},
       .input = "",
       .out = Fd::kDevFull,
       .err = no_space},
  };
  for (const Case& c : cases) {
    const Outcome r = Run(c.args, Fd::kFile, c.out, Fd::kFile, c.input);
    EXPECT_EQ(r.code, 74) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
  }

  const Outcome pipe = Run(kEncipher, Fd::kFile, Fd::kUnreadPipe, Fd::kFile, kMessage);
  EXPECT_EQ(pipe.signal, SIGPIPE);
  EXPECT_EQ(pipe.err, "");

  // The same run onto a file works.
  const Outcome written = Run(kEncipher, Fd::kFile, Fd::kFile, Fd::kFile, kMessage);
  EXPECT_EQ(written.code, 0) << written.err;
  EXPECT_EQ(written.out, cipher);
}

// A message that cannot be written on standard error is a failure too.
TEST_F(CliProcessTest, StandardErrorThatCannotBeWrittenExits74) {
  for (Fd err : {Fd::kDevFull, Fd::kClosed}) {
    EXPECT_EQ(Run(kEncipher, Fd::kFile, Fd::kFile, err, "corto").code, 74);       // refused
    EXPECT_EQ(Run({"encipher", "--bogus"}, Fd::kFile, Fd::kFile, err).code, 74);  // usage
  }
  // With both gone there is nowhere to say it, but the exit code still does.
  EXPECT_EQ(Run(kEncipher, Fd::kFile, Fd::kDevFull, Fd::kDevFull, kMessage).code, 74);
}

TEST_F(CliProcessTest, StandardInputThatCannotBeReadExits66) {
  for (Fd in : {Fd::kDirectory, Fd::kClosed, Fd::kWriteOnly}) {
    for (const auto& args : {kEncipher, kDecipher}) {
      const Outcome r = Run(args, in, Fd::kFile);
      EXPECT_EQ(r.code, 66) << args[0];
      EXPECT_EQ(r.err, "sigilero-cli: cannot read standard input\n") << args[0];
      EXPECT_EQ(r.out, "");
    }
  }
}

// A text larger than the memory the process may have: from an endless
// stream, from a huge file on standard input and from a huge file named.
TEST_F(CliProcessTest, TextLargerThanTheMemoryLimitExits71) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  constexpr rlim_t kLimit = rlim_t{512} << 20;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Fd in;
  };
  std::vector<std::string> named = kDecipher;
  named.push_back(HugeFile().string());
  const std::vector<Case> cases = {
      {"endless standard input", kEncipher, Fd::kDevZero},
      {"huge file on standard input", kDecipher, Fd::kHugeFile},
      {"huge file named", named, Fd::kFile},
  };
  for (const Case& c : cases) {
    const Outcome r = Run(c.args, c.in, Fd::kFile, Fd::kFile, "", kLimit);
    EXPECT_EQ(r.code, 71) << c.name << " (signal " << r.signal << ")";
    EXPECT_EQ(r.err, "sigilero-cli: the text does not fit in memory\n") << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
}

}  // namespace

namespace {

// The program's own texts follow LC_ALL, LC_MESSAGES and LANG (the first set
// and not empty): Spanish when it starts with "es", whether or not that
// locale is installed, else English. LANGUAGE alone does not choose. The
// passes' refusals and the exit codes are the same in both languages.
TEST_F(CliProcessTest, OwnTextsInTheLocalesLanguage) {
  struct Case {
    std::vector<std::string> locale;
    bool spanish;
  };
  const Case cases[] = {
      {{"LANG=es_ES.UTF-8"}, true},
      {{"LANG=es"}, true},
      {{"LC_MESSAGES=es_MX.UTF-8", "LANG=en_US.UTF-8"}, true},
      {{"LC_ALL=es_AR.UTF-8", "LANG=C"}, true},
      {{"LC_ALL=", "LANG=es_ES.UTF-8"}, true},
      {{}, false},
      {{"LANG=C.UTF-8"}, false},
      {{"LANG=en_GB.UTF-8"}, false},
      {{"LC_ALL=C", "LANG=es_ES.UTF-8"}, false},
      {{"LC_MESSAGES=C", "LANG=es_ES.UTF-8"}, false},
      {{"LANGUAGE=es", "LANG=C"}, false},
  };
  const std::string missing = (dir_ / "no_such_file.txt").string();
  const std::string pipe = (dir_ / "Safety_Copy.txt").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A book larger than the program holds (256 MiB), with no block on the disk.
  const std::string huge = (dir_ / "Enorme.txt").string();
  const int huge_fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(huge_fd, 0);
  ASSERT_EQ(ftruncate(huge_fd, (off_t{256} << 20) + 1), 0);
  close(huge_fd);
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& setting : c.locale) name += setting + " ";

    const Outcome help = Run({"--help"}, Fd::kFile, Fd::kFile, Fd::kFile, "", 0, c.locale);
    EXPECT_EQ(help.code, 0) << name;
    EXPECT_EQ(help.out.rfind(c.spanish ? "uso: sigilero-cli" : "usage: sigilero-cli", 0), 0u)
        << name << help.out;
    EXPECT_NE(help.out.find(c.spanish ? "Códigos de salida:" : "Exit codes:"), std::string::npos)
        << name;

    const Outcome unreadable =
        Run({"encipher", missing}, Fd::kFile, Fd::kFile, Fd::kFile, "", 0, c.locale);
    EXPECT_EQ(unreadable.code, 66) << name;
    EXPECT_EQ(unreadable.err, c.spanish ? "sigilero-cli: no se puede leer «" + missing + "»\n"
                                        : "sigilero-cli: cannot read '" + missing + "'\n")
        << name;

    const Outcome usage = Run({"book", "list"}, Fd::kFile, Fd::kFile, Fd::kFile, "", 0, c.locale);
    EXPECT_EQ(usage.code, 64) << name;
    EXPECT_EQ(usage.err.rfind(c.spanish ? "sigilero-cli: hace falta la clave de acceso"
                                        : "sigilero-cli: the access key is needed",
                              0),
              0u)
        << name << usage.err;

    const Outcome refused =
        Run({"encipher", "--key", "Ab3dE"}, Fd::kFile, Fd::kFile, Fd::kFile, "corto", 0, c.locale);
    EXPECT_EQ(refused.code, 1) << name;
    EXPECT_EQ(refused.err, "sigilero-cli: Texto 10 caracteres mínimo!!!\n") << name;

    // "€" is in Windows-1252, "中" is not.
    const Outcome changed = Run({"encipher", "--utf8", "--key", "Ab3dE"}, Fd::kFile, Fd::kFile,
                                Fd::kFile, "Nos vemos a las 9 \u20ac \u4e2d", 0, c.locale);
    EXPECT_EQ(changed.code, 0) << name;
    EXPECT_EQ(changed.err, c.spanish ? "sigilero-cli: caracteres que no están en Windows-1252 "
                                       "cambiados por ?: 1\n"
                                     : "sigilero-cli: characters not in Windows-1252 became ?: 1\n")
        << name;

    // The key book's messages: a pipe at its name, and no book yet.
    const std::vector<std::string> book_list = {"book", "list", "--access-key", "47213", "--file"};
    std::vector<std::string> at_pipe = book_list;
    at_pipe.push_back(pipe);
    const Outcome piped = Run(at_pipe, Fd::kFile, Fd::kFile, Fd::kFile, "", 0, c.locale);
    EXPECT_EQ(piped.code, 66) << name;
    EXPECT_EQ(piped.err,
              c.spanish ? "sigilero-cli: no se puede leer «" + pipe + "»: no es un archivo normal\n"
                        : "sigilero-cli: cannot read '" + pipe + "': not a regular file\n")
        << name;
    std::vector<std::string> at_huge = book_list;
    at_huge.push_back(huge);
    const Outcome too_large = Run(at_huge, Fd::kFile, Fd::kFile, Fd::kFile, "", 0, c.locale);
    EXPECT_EQ(too_large.code, 66) << name;
    EXPECT_EQ(too_large.err, c.spanish
                                 ? "sigilero-cli: no se puede leer «" + huge +
                                       "»: es demasiado grande para abrirlo\n"
                                 : "sigilero-cli: cannot read '" + huge + "': too large to open\n")
        << name;
    std::vector<std::string> at_nothing = book_list;
    at_nothing.push_back(missing);
    const Outcome none = Run(at_nothing, Fd::kFile, Fd::kFile, Fd::kFile, "", 0, c.locale);
    EXPECT_EQ(none.code, 66) << name;
    // The core's message and the file it names, in the core's language.
    EXPECT_EQ(none.err, "sigilero-cli: Aún no hay libro de claves: «" + missing + "»\n") << name;
  }
}

// Options that the program would misread are refused with exit 64 and a
// message that names the option and what it takes, in the locale's
// language: a key is cut to five characters and a clone to ten by the
// cipher, so a longer one would give a cipher text that the correspondent
// cannot read. What the option holds is counted in characters, not bytes.
TEST_F(CliProcessTest, OptionsItWouldMisreadAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string english;  // the first line of standard error
    std::string spanish;
  };
  const Case cases[] = {
      {{"encipher", "--key", "Lobo77"},
       "sigilero-cli: --key takes a key of five letters or digits",
       "sigilero-cli: --key lleva una clave de cinco letras o cifras"},
      {{"decipher", "--key=Lobo77"},
       "sigilero-cli: --key takes a key of five letters or digits",
       "sigilero-cli: --key lleva una clave de cinco letras o cifras"},
      {{"encipher", "--key", "Ab3dE", "--clone", "99999999999"},
       "sigilero-cli: --clone takes a clone of ten digits",
       "sigilero-cli: --clone lleva un clon de diez cifras"},
      {{"encipher", "--kye", "Ab3dE"},
       "sigilero-cli: unknown option '--kye'",
       "sigilero-cli: opción desconocida «--kye»"},
      {{"book", "list", "--acces-key", "47213"},
       "sigilero-cli: unknown option '--acces-key'",
       "sigilero-cli: opción desconocida «--acces-key»"},
      {{"encipher", "--key"},
       "sigilero-cli: option '--key' needs a value",
       "sigilero-cli: la opción «--key» necesita un valor"},
  };
  for (const bool spanish : {false, true}) {
    const std::vector<std::string> locale = {spanish ? "LANG=es_ES.UTF-8" : "LANG=C.UTF-8"};
    for (const Case& c : cases) {
      std::string name;
      for (const std::string& arg : c.args) name += arg + " ";
      const Outcome outcome =
          Run(c.args, Fd::kFile, Fd::kFile, Fd::kFile, "Hola, nos vemos mañana.", 0, locale);
      EXPECT_EQ(outcome.code, 64) << name;
      EXPECT_EQ(outcome.out, "") << name;
      EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), spanish ? c.spanish : c.english)
          << name << outcome.err;
    }
  }
}

// The same rule for the key and clone that come from the environment; five
// characters of which one is a Spanish letter are five, not six.
TEST_F(CliProcessTest, KeyAndCloneFromTheEnvironmentAreCheckedToo) {
  const Outcome key = Run({"encipher"}, Fd::kFile, Fd::kFile, Fd::kFile, "Hola, nos vemos.", 0,
                          {"SIGILERO_KEY=Lobo77"});
  EXPECT_EQ(key.code, 64);
  EXPECT_EQ(key.err, "sigilero-cli: SIGILERO_KEY takes a key of five letters or digits\n");
  const Outcome clone = Run({"encipher", "--key", "Ab3dE"}, Fd::kFile, Fd::kFile, Fd::kFile,
                            "Hola, nos vemos.", 0, {"SIGILERO_CLONE=603817294500"});
  EXPECT_EQ(clone.code, 64);
  EXPECT_EQ(clone.err, "sigilero-cli: SIGILERO_CLONE takes a clone of ten digits\n");
  // Five characters, six bytes in UTF-8: the pass itself refuses the "ñ".
  const Outcome letters = Run({"encipher", "--key", "Leñ12"}, Fd::kFile, Fd::kFile, Fd::kFile,
                              "Hola, nos vemos.", 0, {});
  EXPECT_EQ(letters.code, 1);
  EXPECT_EQ(letters.err, "sigilero-cli: Clave solo con caracteres Alfanuméricos !!!\n");
  const Outcome fits = Run({"encipher", "--key", "Lobo7", "--clone", "6038172945"}, Fd::kFile,
                           Fd::kFile, Fd::kFile, "Hola, nos vemos.", 0, {});
  EXPECT_EQ(fits.code, 0) << fits.err;
}

}  // namespace

namespace {

// A file the user may not read: sigilero-cli says why, in the locale's
// language. (Root reads anything, so as root it runs as nobody.)
TEST(CliUnreadableTest, AFileTheUserMayNotReadSaysWhy) {
  char folder_template[] = "/tmp/sigilero-unreadable-XXXXXX";
  ASSERT_NE(mkdtemp(folder_template), nullptr);
  const fs::path folder = folder_template;
  const fs::path file = folder / "carta.txt";
  WriteFile(file, "Un mensaje que nadie más debe leer.");
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  const fs::path said = folder / "said.txt";
  const std::string as_user =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  for (const bool spanish : {false, true}) {
    const std::string command = "env -i LANG=" + std::string(spanish ? "es_ES.UTF-8" : "C") + " " +
                                as_user + SIGILERO_CLI_PATH + " encipher --key Ab3dE " +
                                file.string() + " >/dev/null 2>" + said.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 66) << command;
    EXPECT_EQ(ReadFile(said),
              spanish ? "sigilero-cli: no se puede leer «" + file.string() + "»: permiso denegado\n"
                      : "sigilero-cli: cannot read '" + file.string() + "': permission denied\n");
  }
  fs::remove_all(folder);
}

}  // namespace
