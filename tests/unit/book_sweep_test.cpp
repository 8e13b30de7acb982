// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's save swept under every fault: `sigilero-cli book add`, the
// real program, run under strace with each call of each file system call
// it makes on the book's folder killed, failed once (EIO, ENOSPC), failed
// from then on (EIO, and renames with no hard links either), and then one
// clean add; and a killed add followed by a second faulted add and a clean
// one. After every faulted add the book is the old one or the new one, and
// an add that reports a failure changed nothing; after the clean add the
// book and its five versions are the newest books in order, distinct, each
// with a check file that holds its own digest, owner only, with no
// temporary file and no lock left. The book is a plain file or the user's
// own link into another folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/book_check.h"
#include "base/book_session.h"
#include "case_name.h"
#include "file_helpers.h"
#include "sanitizer.h"

extern char** environ;

namespace sigilero {
namespace {

namespace fsys = std::filesystem;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

constexpr int kVersions = 5;

// The sanitizers write to pipes of their own to check memory; with every
// write failing from some call on, they stop the program themselves.
constexpr bool kSanitized = sigilero::testing::kAddressSanitizer;
constexpr char kAccessKey[] = "47213";

// The strace program, or empty.
std::string Strace() {
  for (const char* folder : {"/usr/bin/", "/bin/"}) {
    const std::string path = std::string(folder) + "strace";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

struct Outcome {
  bool killed = false;
  int code = -1;
};

// Runs `argv` with the access key in its environment, its output gone.
Outcome RunProgram(const std::vector<std::string>& argv) {
  std::vector<std::string> env_strings = {std::string("SIGILERO_ACCESS_KEY=") + kAccessKey,
                                          "LANG=C", "ASAN_OPTIONS=detect_leaks=0",
                                          "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  for (std::string& entry : env_strings) env.push_back(entry.data());
  env.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_pointers;
  for (std::string& arg : args) arg_pointers.push_back(arg.data());
  arg_pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome run;
  if (spawned != 0) return run;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return run;
  // strace passes a tracee's death by a signal on as its own.
  run.killed = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> AddCommand(const std::string& book, const std::string& name) {
  return {SIGILERO_CLI_PATH, "book",      "add",    name, "1234567890",
          "ABC12",           "sin tilde", "--file", book};
}

// The file system calls the sweep fails, each as strace names it.
const char* const kCalls[] = {
    "openat",    "read",      "write",     "close",      "fsync",  "fdatasync",  "rename",
    "renameat",  "renameat2", "link",      "linkat",     "unlink", "unlinkat",   "newfstatat",
    "fstat",     "lstat",     "stat",      "statx",      "fcntl",  "getdents64", "fchmod",
    "ftruncate", "flock",     "faccessat", "faccessat2", "lseek",  "readlink",   "readlinkat"};

// A folder with a book and its five versions, each saved by the program,
// and the books that adds can make from it, told apart by their bytes.
class Shelf {
 public:
  explicit Shelf(bool linked) : linked_(linked) {}

  // Builds the template once: a new book and six adds, so that the book
  // and five versions all exist, each with its check file.
  bool Build(const fsys::path& root) {
    root_ = root;
    fsys::create_directories(Folder());
    fsys::create_directories(root_ / "sync");
    if (linked_) fsys::create_symlink("../sync/libro.txt", Book());
    if (RunProgram({SIGILERO_CLI_PATH, "book", "new", "--file", Book().string()}).code != 0) {
      return false;
    }
    for (const char* name : {"Ana", "Berta", "Carmen", "Diana", "Elena", "Fermina"}) {
      if (RunProgram(AddCommand(Book().string(), name)).code != 0) return false;
    }
    for (const fsys::path& folder : {Folder(), root_ / "sync"}) {
      for (const auto& entry : fsys::directory_iterator(folder)) {
        template_[entry.path()] = entry.is_symlink()
                                      ? "->" + fsys::read_symlink(entry.path()).string()
                                      : ReadFile(entry.path());
      }
    }
    return true;
  }

  fsys::path Folder() const { return root_ / "Sigilo_R"; }
  fsys::path Book() const { return Folder() / "Safety_Copy.txt"; }
  fsys::path Slot(int slot) const {
    return slot == 0 ? Book() : Folder() / ("Safety_Copy." + std::to_string(slot) + ".txt");
  }
  // Where the book's bytes are.
  fsys::path BookFile() const { return linked_ ? root_ / "sync/libro.txt" : Book(); }

  // Puts the template back, removing anything else.
  void Reset() const {
    for (const fsys::path& folder : {Folder(), root_ / "sync"}) {
      for (const auto& entry : fsys::directory_iterator(folder)) fsys::remove_all(entry.path());
    }
    for (const auto& [path, content] : template_) {
      if (content.rfind("->", 0) == 0) {
        fsys::create_symlink(content.substr(2), path);
      } else {
        WriteFile(path, content);
        chmod(path.c_str(), 0600);
      }
    }
  }

  // The contents of the book and its versions ("<missing>" for none).
  std::vector<std::string> Contents() const {
    std::vector<std::string> contents;
    for (int slot = 0; slot <= kVersions; ++slot) contents.push_back(ReadFile(Slot(slot)));
    return contents;
  }

 private:
  bool linked_;
  fsys::path root_;
  std::map<fsys::path, std::string> template_;
};

// The names a shelf's folders hold that should not be there after a clean
// save: temporary files and the lock.
std::vector<std::string> Leftovers(const Shelf& shelf, const fsys::path& root) {
  std::vector<std::string> left;
  for (const fsys::path& folder : {shelf.Folder(), root / "sync"}) {
    for (const auto& entry : fsys::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".sigilero-") != std::string::npos || name.ends_with(".lock")) {
        left.push_back(name);
      }
    }
  }
  return left;
}

std::string Show(const std::vector<std::string>& contents,
                 const std::map<std::string, std::string>& labels) {
  std::string shown;
  for (const std::string& content : contents) {
    const auto label = labels.find(content);
    shown += (label != labels.end()              ? label->second
              : content == testing::kMissingFile ? std::string("<missing>")
                                                 : std::string("<unknown>")) +
             " ";
  }
  return shown;
}

enum class Fault { kKill, kEioOnce, kEnospcOnce, kEioFromThenOn, kNoLinksRenamesFailing };

struct SweepCase {
  const char* name;
  bool linked;
  Fault fault;
  // A killed add first, at each rename, before the swept one.
  bool after_a_kill = false;
};

void PrintTo(const SweepCase& sweep, std::ostream* out) { *out << sweep.name; }

class BookSweepTest : public ::testing::TestWithParam<SweepCase> {
 protected:
  void SetUp() override {
    if (Strace().empty()) GTEST_SKIP() << "strace is not installed (scripts/packages.sh test)";
    ASSERT_FALSE(scratch_.path().empty());
    shelf_.emplace(GetParam().linked);
    ASSERT_TRUE(shelf_->Build(scratch_.path()));
    // The books adds make from the template, named for what they hold.
    shelf_->Reset();
    const std::vector<std::string> before = shelf_->Contents();
    const char* const older[] = {"V5", "V4", "V3", "V2", "V1", "B"};
    for (int slot = 0; slot <= kVersions; ++slot) labels_[before[size_t(slot)]] = older[5 - slot];
    for (const std::vector<const char*>& adds :
         std::vector<std::vector<const char*>>{{"Uno"},
                                               {"Dos"},
                                               {"Tres"},
                                               {"Uno", "Dos"},
                                               {"Uno", "Tres"},
                                               {"Dos", "Tres"},
                                               {"Uno", "Dos", "Tres"}}) {
      shelf_->Reset();
      std::string label = "B";
      for (const char* name : adds) {
        ASSERT_EQ(RunProgram(AddCommand(shelf_->Book().string(), name)).code, 0);
        label += std::string("+") + name;
      }
      labels_[ReadFile(shelf_->Book())] = label;
    }
  }

  // The calls of `call` in a clean add from the shelf as it is now that
  // touch the book's folders: their numbers among all calls of `call`.
  std::vector<int> CallsOnTheFolder(const std::string& call, const std::string& name) {
    const fsys::path log = scratch_.path() / "trace.log";
    const Outcome run =
        RunProgram({Strace(), "-qq", "-y", "-e", "trace=" + call, "-o", log.string(),
                    SIGILERO_CLI_PATH, "book", "add", name, "1234567890", "ABC12", "sin tilde",
                    "--file", shelf_->Book().string()});
    EXPECT_EQ(run.code, 0);
    std::vector<int> numbers;
    std::istringstream lines(ReadFile(log));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(call + "(", 0) != 0) continue;
      ++number;
      if (line.find(scratch_.path().string()) != std::string::npos) numbers.push_back(number);
    }
    fsys::remove(log);
    return numbers;
  }

  // One add under strace with `call`'s `number`-th call faulted.
  Outcome FaultedAdd(const std::string& call, int number, Fault fault, const std::string& name) {
    std::vector<std::string> argv = {Strace(), "-qq", "-o", "/dev/null"};
    const std::string at = std::to_string(number);
    switch (fault) {
      case Fault::kKill:
        argv.insert(argv.end(), {"-e", "inject=" + call + ":signal=KILL:when=" + at});
        break;
      case Fault::kEioOnce:
        argv.insert(argv.end(), {"-e", "inject=" + call + ":error=EIO:when=" + at});
        break;
      case Fault::kEnospcOnce:
        argv.insert(argv.end(), {"-e", "inject=" + call + ":error=ENOSPC:when=" + at});
        break;
      case Fault::kEioFromThenOn:
        argv.insert(argv.end(), {"-e", "inject=" + call + ":error=EIO:when=" + at + "+"});
        break;
      case Fault::kNoLinksRenamesFailing:
        argv.insert(argv.end(), {"-e", "inject=link,linkat:error=EPERM", "-e",
                                 "inject=" + call + ":error=EIO:when=" + at + "+"});
        break;
    }
    const std::vector<std::string> add = AddCommand(shelf_->Book().string(), name);
    argv.insert(argv.end(), add.begin(), add.end());
    return RunProgram(argv);
  }

  // What a faulted add from `before` may leave, by the run's outcome.
  void ExpectOldOrNew(const std::vector<std::string>& before, const Outcome& run,
                      const std::string& added, const std::string& what) {
    const std::vector<std::string> after = shelf_->Contents();
    SCOPED_TRACE(what + ": " + Show(before, labels_) + "-> " + Show(after, labels_));
    const std::string& old_book = before[0];
    const std::string new_label = labels_[old_book] + "+" + added;
    const bool is_new = labels_[after[0]] == new_label;
    ASSERT_TRUE(after[0] == old_book || is_new) << "the book is neither the old one nor the new";
    if (!run.killed && run.code != 0) {
      // A failure said is a failure done: nothing changed.
      EXPECT_EQ(after, before) << "exit code " << run.code;
      return;
    }
    if (!run.killed) {
      EXPECT_TRUE(is_new) << "exit code 0 and the old book";
    }
    // Every version the save keeps is still there, under a version name.
    const std::set<std::string> held(after.begin() + 1, after.end());
    std::vector<std::string> kept(before.begin() + (is_new ? 0 : 1), before.end() - 1);
    if (run.killed && !is_new) kept.push_back(before.back());  // a kill may drop it early
    for (size_t i = 0; i < kept.size(); ++i) {
      if (kept[i] == testing::kMissingFile) continue;
      const bool may_be_gone = run.killed && !is_new && i + 1 == kept.size();
      if (!may_be_gone) {
        EXPECT_EQ(held.count(kept[i]), 1u) << Show({kept[i]}, labels_);
      }
    }
    // The book as it is opens as a sound book.
    EXPECT_NE(BookSession(shelf_->Book().string()).Read().check, BookCheck::kDiffers);
  }

  // After a clean add from the shelf as it is: the newest books in order,
  // distinct, each with its own digest, owner only, nothing left over.
  void ExpectSettled(const std::vector<std::string>& before, const std::string& what) {
    const std::vector<std::string> after = shelf_->Contents();
    SCOPED_TRACE(what + ": " + Show(before, labels_) + "-> " + Show(after, labels_));
    const std::string new_label = labels_[before[0]] + "+Tres";
    EXPECT_EQ(labels_[after[0]], new_label);
    // The books that were there, newest first, each once: a book is newer
    // than those it was made from by an add.
    const auto newness = [this](const std::string& content) {
      const std::string& label = labels_[content];
      if (label.size() == 2 && label[0] == 'V') return -(label[1] - '0');
      return int(std::count(label.begin(), label.end(), '+'));
    };
    std::vector<std::string> history;
    for (const std::string& content : before) {
      if (content == testing::kMissingFile || labels_.count(content) == 0) continue;
      if (std::find(history.begin(), history.end(), content) == history.end()) {
        history.push_back(content);
      }
    }
    std::stable_sort(
        history.begin(), history.end(),
        [&](const std::string& a, const std::string& b) { return newness(a) > newness(b); });
    for (int slot = 1; slot <= kVersions; ++slot) {
      if (size_t(slot - 1) < history.size()) {
        EXPECT_EQ(Show({after[size_t(slot)]}, labels_), Show({history[size_t(slot - 1)]}, labels_))
            << "version " << slot;
      }
    }
    for (int slot = 0; slot <= kVersions; ++slot) {
      const fsys::path file = slot == 0 ? shelf_->BookFile() : shelf_->Slot(slot);
      if (!fsys::exists(file)) continue;
      const std::string check = ReadFile(file.string() + ".sha256");
      EXPECT_EQ(check, CheckFileContent(ReadFile(file))) << "the check file of " << file;
      struct stat info {};
      ASSERT_EQ(stat(file.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    EXPECT_EQ(Leftovers(*shelf_, scratch_.path()), std::vector<std::string>{});
  }

  ScratchFolder scratch_;
  std::optional<Shelf> shelf_;
  std::map<std::string, std::string> labels_;
};

// Every file system call an add makes on the book's folders is one the
// sweep fails.
TEST(BookSweepCallsTest, TheSweepKnowsEveryCallAnAddMakesOnTheBooksFolder) {
  if (Strace().empty()) GTEST_SKIP() << "strace is not installed (scripts/packages.sh test)";
  ScratchFolder scratch;
  Shelf shelf(false);
  ASSERT_TRUE(shelf.Build(scratch.path()));
  const fsys::path log = scratch.path() / "trace.log";
  ASSERT_EQ(RunProgram({Strace(), "-qq", "-y", "-o", log.string(), SIGILERO_CLI_PATH, "book", "add",
                        "Uno", "1234567890", "ABC12", "", "--file", shelf.Book().string()})
                .code,
            0);
  std::set<std::string> unknown;
  std::istringstream lines(ReadFile(log));
  for (std::string line; std::getline(lines, line);) {
    if (line.find(scratch.path().string()) == std::string::npos) continue;
    const std::string call = line.substr(0, line.find('('));
    if (call == "execve") continue;
    if (std::find(std::begin(kCalls), std::end(kCalls), call) == std::end(kCalls)) {
      unknown.insert(call);
    }
  }
  EXPECT_EQ(unknown, std::set<std::string>{});
}

TEST_P(BookSweepTest, EveryCallFailedOrKilledLeavesTheBookOldOrNewAndTheNextAddSettlesIt) {
  const SweepCase& sweep = GetParam();
  std::vector<std::string> calls;
  if (sweep.after_a_kill) {
    calls = {"rename", "link"};
  } else if (sweep.fault == Fault::kNoLinksRenamesFailing) {
    calls = {"rename"};
  } else if (sweep.fault == Fault::kEnospcOnce) {
    calls = {"openat", "write", "close", "fsync", "rename", "link", "ftruncate"};
  } else {
    calls.assign(std::begin(kCalls), std::end(kCalls));
  }
  // The first kills, for the double faults: at every rename.
  std::vector<std::pair<std::string, int>> first_kills = {{"", 0}};
  if (sweep.after_a_kill) {
    shelf_->Reset();
    first_kills.clear();
    for (const int number : CallsOnTheFolder("rename", "Uno")) {
      first_kills.emplace_back("rename", number);
    }
  }
  int cases = 0;
  for (const auto& [first_call, first_number] : first_kills) {
    for (const std::string& call : calls) {
      if (kSanitized && call == "write" && sweep.fault == Fault::kEioFromThenOn) continue;
      shelf_->Reset();
      std::string swept_name = "Uno";
      if (!first_call.empty()) {
        FaultedAdd(first_call, first_number, Fault::kKill, "Uno");
        swept_name = "Dos";
      }
      const std::vector<int> numbers = CallsOnTheFolder(call, swept_name);
      for (const int number : numbers) {
        const std::string what = (first_call.empty() ? std::string()
                                                     : "after a kill at " + first_call + " " +
                                                           std::to_string(first_number) + ", ") +
                                 call + " " + std::to_string(number);
        shelf_->Reset();
        if (!first_call.empty()) FaultedAdd(first_call, first_number, Fault::kKill, "Uno");
        const std::vector<std::string> before = shelf_->Contents();
        const Outcome run = FaultedAdd(call, number, sweep.fault, swept_name);
        ASSERT_NO_FATAL_FAILURE(ExpectOldOrNew(before, run, swept_name, what));
        const std::vector<std::string> faulted = shelf_->Contents();
        ASSERT_EQ(RunProgram(AddCommand(shelf_->Book().string(), "Tres")).code, 0) << what;
        ExpectSettled(faulted, what);
        ++cases;
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(cases, 0);
  std::cout << cases << " cases\n";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BookSweepTest,
    ::testing::Values(SweepCase{"Kill", false, Fault::kKill},
                      SweepCase{"EioOnce", false, Fault::kEioOnce},
                      SweepCase{"EnospcOnce", false, Fault::kEnospcOnce},
                      SweepCase{"EioFromThenOn", false, Fault::kEioFromThenOn},
                      SweepCase{"NoLinksRenamesFailing", false, Fault::kNoLinksRenamesFailing},
                      SweepCase{"LinkedBookKill", true, Fault::kKill},
                      SweepCase{"LinkedBookEioFromThenOn", true, Fault::kEioFromThenOn},
                      SweepCase{"KillThenKill", false, Fault::kKill, true},
                      SweepCase{"KillThenEioFromThenOn", false, Fault::kEioFromThenOn, true}),
    testing::CaseName<SweepCase>);

}  // namespace
}  // namespace sigilero
