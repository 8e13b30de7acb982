// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's check files and earlier versions: the digest that tells a
// damaged book from a wrong key, saves that change nothing, other users'
// links at a version's name, and saves whose every link, rename or sync
// fails in turn, in the save and in its undo, or whose look-up of a check
// file fails before a kill (failed from outside with strace).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/book_check.h"
#include "base/book_versions.h"
#include "base/program_facts.h"
#include "file_helpers.h"
#include "keybook/book_file.h"
#include "keybook/entry_line.h"
#include "keybook/sha256.h"

namespace sigilero {
namespace {

using testing::Mode;
using testing::ReadFile;
using testing::WriteFile;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

std::string Std(const QString& path) { return Native(path).toStdString(); }

// A key-book file as the program writes it: one line of cipher text and
// CR LF, holding Spanish names.
std::string RealBook(const char* remark) {
  BookPages pages;
  pages[0] = {BuildEntryLine("Begoña", "0987654321", "K7P2Q", remark),
              BuildEntryLine("Íñigo", "1234567890", "ZX9Y8", "Bilbao")};
  pages[3] = {BuildEntryLine("Ana", "6038172945", "AB123", "")};
  const SealedBook sealed = SealBook(kDefaultAccessKey, kBookClone, pages);
  EXPECT_EQ(sealed.kind, PassOutcome::Kind::kDone) << sealed.message;
  return sealed.bytes;
}

TEST(Sha256Test, GivesTheStandardsDigestsAndQtsOnBookLikeBytes) {
  struct Vector {
    std::string input;
    const char* digest;
  };
  const Vector vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Vector& v : vectors) EXPECT_EQ(Sha256Hex(v.input), v.digest) << v.input.size();
  // Every length around the block's edges (55, 56, 63, 64, 119, 120...),
  // cut from a real book file with its high bytes and CR LF.
  const std::string book = RealBook("Casa de la señora Peña") + RealBook("Vitoria");
  for (size_t length = 0; length <= std::min<size_t>(book.size(), 200); ++length) {
    const std::string bytes = book.substr(0, length);
    EXPECT_EQ(Sha256Hex(bytes),
              QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
                  .toHex()
                  .toStdString())
        << length;
  }
}

class BookVersionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ASSERT_EQ(chmod(Native(root_.path()).constData(), 0755), 0);
  }
  QString Path(const QString& name) const { return root_.filePath(name); }
  QString Book() const { return Path(QStringLiteral("Safety_Copy.txt")); }
  QString Version(int number) const {
    return Path(QStringLiteral("Safety_Copy.%1.txt").arg(number));
  }
  QString Slot(int slot) const { return slot == 0 ? Book() : Version(slot); }

  // The contents of the book and its five versions, "<missing>" for none.
  std::vector<std::string> Shelf() const {
    std::vector<std::string> shelf;
    for (int slot = 0; slot <= kBookVersionsKept; ++slot) {
      shelf.push_back(ReadFile(Slot(slot)).toStdString());
    }
    return shelf;
  }
  void PutShelf(const std::vector<std::string>& shelf) const {
    for (int slot = 0; slot <= kBookVersionsKept; ++slot) {
      QFile::remove(Slot(slot));
      QFile::remove(Slot(slot) + QStringLiteral(".sha256"));
    }
    // Saved one after the other, so that each has its check file.
    for (auto content = shelf.rbegin(); content != shelf.rend(); ++content) {
      WriteKeepingVersions(Std(Book()), *content, kBookVersionsKept);
    }
  }
  QStringList Listing() const {
    return QDir(root_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir root_;
};

std::string Show(const std::vector<std::string>& shelf) {
  std::string shown;
  for (const std::string& content : shelf) shown += content + " ";
  return shown;
}

TEST_F(BookVersionsTest, EveryFileKeptHasItsCheckFileOwnerOnly) {
  for (const char* remark : {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete"}) {
    WriteKeepingVersions(Std(Book()), RealBook(remark), kBookVersionsKept);
  }
  for (int slot = 0; slot <= kBookVersionsKept; ++slot) {
    SCOPED_TRACE(Slot(slot).toStdString());
    const QString check = Slot(slot) + QStringLiteral(".sha256");
    EXPECT_EQ(ReadFile(check).toStdString(), Sha256Hex(ReadFile(Slot(slot)).toStdString()) + "\n");
    EXPECT_EQ(Mode(check), 0600u);
    EXPECT_EQ(CheckBookBytes(Std(Slot(slot)), ReadFile(Slot(slot)).toStdString()),
              BookCheck::kMatches);
  }
  EXPECT_EQ(Listing().size(), 12) << Listing().join(u' ').toStdString();
}

TEST_F(BookVersionsTest, DamageAndChangesAreToldFromASoundBook) {
  const std::string sound = RealBook("Casa de la señora Peña");
  WriteKeepingVersions(Std(Book()), sound, kBookVersionsKept);
  std::string flipped = sound;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x04);
  struct Case {
    const char* name;
    std::string bytes;
    BookCheck expected;
  };
  const Case cases[] = {
      {"sound", sound, BookCheck::kMatches},
      {"half", sound.substr(0, sound.size() / 2), BookCheck::kDiffers},
      {"one byte", sound.substr(0, 1), BookCheck::kDiffers},
      {"three bytes short", sound.substr(0, sound.size() - 3), BookCheck::kDiffers},
      {"a bit flipped in the middle", flipped, BookCheck::kDiffers},
      {"line breaks turned to LF", sound.substr(0, sound.size() - 2) + "\n", BookCheck::kDiffers},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckBookBytes(Std(Book()), c.bytes), c.expected) << c.name;
  }
  // A book from before check files opens as it always did.
  QFile::remove(Book() + QStringLiteral(".sha256"));
  EXPECT_EQ(CheckBookBytes(Std(Book()), flipped), BookCheck::kNoCheck);
}

TEST_F(BookVersionsTest, ASaveCutShortBetweenTheCheckAndTheBookIsStillSound) {
  const std::string older = RealBook("antes");
  const std::string newer = RealBook("después");
  WriteKeepingVersions(Std(Book()), older, kBookVersionsKept);
  WriteKeepingVersions(Std(Book()), newer, kBookVersionsKept);
  // As a save cut short leaves it: the new check file took its name, the
  // book is still the old one, and version 1's check file is the old one's.
  WriteFile(Book(), QByteArray::fromStdString(older), 0600);
  WriteFile(Version(1) + QStringLiteral(".sha256"),
            QByteArray::fromStdString(CheckFileContent(older)), 0600);
  WriteFile(Book() + QStringLiteral(".sha256"), QByteArray::fromStdString(CheckFileContent(newer)),
            0600);
  EXPECT_EQ(CheckBookBytes(Std(Book()), older), BookCheck::kDiffers);
  EXPECT_EQ(CheckBookBytes(Std(Book()), older, BookCheckFamily(Std(Book()), kBookVersionsKept)),
            BookCheck::kMatches);
}

TEST_F(BookVersionsTest, ASaveOfTheSameBytesKeepsEveryVersion) {
  const std::vector<std::string> shelf = {RealBook("6"), RealBook("5"), RealBook("4"),
                                          RealBook("3"), RealBook("2"), RealBook("1")};
  PutShelf(shelf);
  ASSERT_EQ(Shelf(), shelf);
  struct stat before {};
  ASSERT_EQ(stat(Native(Book()).constData(), &before), 0);
  for (int save = 0; save < 5; ++save) {
    WriteKeepingVersions(Std(Book()), shelf[0], kBookVersionsKept);
  }
  EXPECT_EQ(Shelf(), shelf);
  struct stat after {};
  ASSERT_EQ(stat(Native(Book()).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the book was written again";

  // A book from before check files gets its check file, and nothing moves.
  QFile::remove(Book() + QStringLiteral(".sha256"));
  WriteKeepingVersions(Std(Book()), shelf[0], kBookVersionsKept);
  EXPECT_EQ(Shelf(), shelf);
  EXPECT_EQ(ReadFile(Book() + QStringLiteral(".sha256")).toStdString(), CheckFileContent(shelf[0]));
}

TEST_F(BookVersionsTest, AnotherUsersLinkAtAVersionsNameIsNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  for (const char* remark : {"uno", "dos", "tres"}) {
    WriteKeepingVersions(Std(Book()), RealBook(remark), kBookVersionsKept);
  }
  const QString planted = Version(3);
  ASSERT_EQ(symlink("/etc/passwd", Native(planted).constData()), 0);
  ASSERT_EQ(lchown(Native(planted).constData(), 65534, 65534), 0);
  const std::vector<std::string> before = Shelf();
  const std::string thrown = testing::Thrown(
      [&] { WriteKeepingVersions(Std(Book()), RealBook("cuatro"), kBookVersionsKept); });
  EXPECT_EQ(
      QString::fromStdString(thrown),
      QStringLiteral("No se escribe «%1»: es un enlace simbólico de otro usuario.").arg(planted));
  EXPECT_EQ(Shelf(), before);
}

// What SaveUnderStrace gives for a save that a fault killed.
constexpr int kKilled = 128 + 9;

// A save run as its own process under strace with `strace_options` before
// it; the probe's exit code (kKilled when a fault killed it), or -1 when it
// did not run.
int SaveUnderStrace(const QString& book, const std::string& text,
                    const QStringList& strace_options) {
  QProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  probe.setProcessEnvironment(environment);
  probe.start(QStandardPaths::findExecutable(QStringLiteral("strace")),
              QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} + strace_options +
                  QStringList{QStringLiteral(WRITE_FILE_PROBE_PATH), book,
                              QString::fromStdString(text), QStringLiteral("versions")});
  if (!probe.waitForFinished(60000)) return -1;
  // strace passes a tracee's death by a signal on as its own.
  if (probe.exitStatus() != QProcess::NormalExit) return kKilled;
  return probe.exitCode();
}

// A save with the system call `calls` failing with `error` from its
// `from`-th call on.
int SaveFailingFrom(const QString& book, const std::string& text, const QString& calls,
                    const char* error, int from) {
  return SaveUnderStrace(
      book, text,
      {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
       QStringLiteral("inject=%1:error=%2:when=%3+").arg(calls).arg(error).arg(from)});
}

// The look-ups of a name (stat, lstat and the like) that a clean save of
// `text` makes: for each, its number among them all and the name it
// looked up.
std::vector<std::pair<int, std::string>> LookUps(const QString& book, const std::string& text,
                                                 const QString& log) {
  const QString calls = QStringLiteral("newfstatat,lstat,stat,statx");
  if (SaveUnderStrace(book, text,
                      {QStringLiteral("-o"), log, QStringLiteral("-e"),
                       QStringLiteral("trace=") + calls}) != 0) {
    return {};
  }
  std::vector<std::pair<int, std::string>> look_ups;
  int number = 0;
  for (const QString& line : QString::fromUtf8(ReadFile(log)).split(u'\n')) {
    if (!line.contains(u'(')) continue;
    ++number;
    const qsizetype open = line.indexOf(u'"');
    const qsizetype close = line.indexOf(u'"', open + 1);
    if (open >= 0 && close > open) {
      look_ups.emplace_back(number, line.mid(open + 1, close - open - 1).toStdString());
    }
  }
  QFile::remove(log);
  return look_ups;
}

TEST_F(BookVersionsTest, NoFailureInASaveOrInItsUndoCostsAVersion) {
  if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
    GTEST_SKIP() << "strace is not installed (scripts/packages.sh test)";
  }
  const std::vector<std::string> shelf = {"8", "7", "6", "5", "4", "3"};
  struct Fault {
    const char* calls;
    const char* error;
  };
  const Fault faults[] = {
      {"link,linkat", "ENOSPC"}, {"rename,renameat,renameat2", "EIO"}, {"fsync,fdatasync", "EIO"}};
  for (const Fault& fault : faults) {
    // From the first call of the kind to past the last one of a save.
    for (int from = 1; from <= 16; ++from) {
      SCOPED_TRACE(std::string(fault.calls) + " failing from call " + std::to_string(from));
      PutShelf(shelf);
      const int code =
          SaveFailingFrom(Book(), "9", QString::fromUtf8(fault.calls), fault.error, from);
      ASSERT_TRUE(code == 0 || code == 1) << code;
      const std::vector<std::string> left = Shelf();
      const std::set<std::string> held(left.begin(), left.end());
      if (code == 0) {
        EXPECT_EQ(left, (std::vector<std::string>{"9", "8", "7", "6", "5", "4"})) << Show(left);
        continue;
      }
      // Every earlier version is still there, each under a name of its own.
      EXPECT_EQ(held, std::set<std::string>(shelf.begin(), shelf.end())) << Show(left);
      // The next save settles them: the new book and five distinct
      // versions, the book that was open among them.
      WriteKeepingVersions(Std(Book()), "10", kBookVersionsKept);
      const std::vector<std::string> settled = Shelf();
      EXPECT_EQ(settled[0], "10");
      EXPECT_EQ(std::set<std::string>(settled.begin(), settled.end()).size(), 6u) << Show(settled);
      EXPECT_NE(std::find(settled.begin(), settled.end(), "8"), settled.end()) << Show(settled);
      const QStringList listing = Listing();
      EXPECT_EQ(std::count_if(listing.begin(), listing.end(),
                              [](const QString& name) { return name.contains(u"sigilero-"); }),
                0)
          << listing.join(u' ').toStdString();
    }
  }
}

// A look-up of a version's check file that fails (EIO) stops the save
// there, its steps undone: it is never taken for a check file that is not
// there, which would remove the next version's check file and report
// success. Each look-up a save makes of a check file fails in turn, and the
// save is killed at each of its links, so that what it did before the kill
// is seen before the next save could settle it.
TEST_F(BookVersionsTest, ACheckFileThatCannotBeLookedUpStopsTheSave) {
  if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
    GTEST_SKIP() << "strace is not installed (scripts/packages.sh test)";
  }
  const std::vector<std::string> shelf = {"6", "5", "4", "3", "2", "1"};
  const QString log = Path(QStringLiteral("trace.log"));
  PutShelf(shelf);
  std::vector<std::pair<int, std::string>> checks;
  const std::regex check_name(R"(.*/Safety_Copy\.[1-9]\.txt\.sha256)");
  for (const auto& [number, name] : LookUps(Book(), "7", log)) {
    if (std::regex_match(name, check_name)) checks.emplace_back(number, name);
  }
  ASSERT_FALSE(checks.empty());
  // The links a clean save makes: one per version and check file moved.
  const int links = 2 * kBookVersionsKept;
  for (const auto& [number, name] : checks) {
    for (int kill = 1; kill <= links + 1; ++kill) {
      const std::string what = "look-up " + std::to_string(number) + " of " + name +
                               (kill <= links ? ", killed at link " + std::to_string(kill) : "");
      SCOPED_TRACE(what);
      PutShelf(shelf);
      QStringList faults = {
          QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
          QStringLiteral("inject=newfstatat,lstat,stat,statx:error=EIO:when=%1").arg(number)};
      if (kill <= links) {
        faults += {QStringLiteral("-e"),
                   QStringLiteral("inject=link,linkat:signal=KILL:when=%1").arg(kill)};
      }
      const int code = SaveUnderStrace(Book(), "7", faults);
      ASSERT_TRUE(code == 0 || code == 1 || code == kKilled) << code;
      const std::vector<std::string> left = Shelf();
      if (code == 1) {
        EXPECT_EQ(left, shelf) << Show(left);
      } else if (code == 0) {
        EXPECT_EQ(left, (std::vector<std::string>{"7", "6", "5", "4", "3", "2"})) << Show(left);
      }
      if (code != kKilled) {
        // The book, its versions and their check files, nothing else.
        EXPECT_EQ(Listing().size(), 12) << Listing().join(u' ').toStdString();
      }
      // Whatever the save did, no version it kept lost its check file, and
      // one that is done left each its own.
      for (int slot = 1; slot <= kBookVersionsKept; ++slot) {
        const QString check = Slot(slot) + QStringLiteral(".sha256");
        EXPECT_TRUE(QFile::exists(check)) << check.toStdString() << ": " << Show(left);
        if (code == 0) {
          EXPECT_EQ(ReadFile(check).toStdString(), CheckFileContent(left[size_t(slot)]))
              << check.toStdString();
        }
      }
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace sigilero
