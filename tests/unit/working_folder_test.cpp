// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The working folder as the window finds it (in this process) and as
// sigilero-cli finds it (run as its own process with a real environment):
// the two must agree, or `book list` reads another book than the window saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "base/program_facts.h"
#include "base/working_folder.h"
#include "base/working_folder_path.h"
#include "cipher/passes.h"
#include "file_helpers.h"
#include "keybook/book_file.h"
#include "keybook/entry_line.h"

namespace sigilero {
namespace {

constexpr char kAccessKey[] = "LLAVE";
// The leading 1 is the page number: the entry is stored at index 0 of the pages and listed
// counting from one.
constexpr char kListing[] = "1\tAna\t6038172945\tzzzzz\tprima\n";

using testing::Mode;
using testing::WriteFile;

// A key-book file that opens with kAccessKey and the default book clone.
QByteArray BookBytes() {
  BookPages pages;
  pages[0] = {BuildEntryLine("Ana", "6038172945", "zzzzz", "prima")};
  const SealedBook saved = SealBook(kAccessKey, kBookClone, pages);
  // An EXPECT is used because the ASSERT macros return without a value, which a function returning
  // bytes cannot do.
  EXPECT_EQ(saved.kind, PassOutcome::Kind::kDone) << saved.message;
  return QByteArray::fromStdString(saved.bytes);
}

// Each test gets its own temporary tree and changes the current directory and environment of the
// whole process. Both programs search from that same state, so TearDown must put it back before
// the next test runs.
class WorkingFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    previous_dir_ = QDir::currentPath();
    // An unset variable is saved as a null byte array, distinct from an empty one, so that
    // TearDown can unset it again instead of leaving it empty.
    saved_env_ = {{"HOME", qgetenv("HOME")},
                  {"PATH", qgetenv("PATH")},
                  {"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")}};
    for (const char* dir : {"program", "bin", "beside/bin", "home/Documents", "es/Documentos"}) {
      QDir(root_.path()).mkpath(QString::fromLatin1(dir));
    }
    // With program as the current directory, a Sigilo_R directly under the root is the folder
    // beside it. SetUp creates none, so the search goes on to later places unless a test adds one.
    QDir::setCurrent(Path("program"));
    // A value from the developer's session would send the lookup of user-dirs.dirs away from the
    // .config folder under the test's HOME.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("PATH", Path("bin").toLocal8Bit());
  }

  void TearDown() override {
    // The current directory is moved out of the tree before root_ is destroyed and deletes it.
    QDir::setCurrent(previous_dir_);
    for (const auto& [name, value] : saved_env_) {
      if (value.isNull()) {
        qunsetenv(name.c_str());
      } else {
        qputenv(name.c_str(), value);
      }
    }
  }

  QString Path(const char* relative) const {
    return QDir::cleanPath(root_.filePath(QString::fromLatin1(relative)));
  }

  void PlaceBook(const char* folder) const {
    QDir().mkpath(Path(folder));
    WriteFile(QDir(Path(folder)).filePath(QStringLiteral("Safety_Copy.txt")), BookBytes());
  }

  // sigilero-cli book list, without --file, in this process's environment.
  struct Listed {
    int code;
    QString out;
    QString err;
  };
  static Listed ListBook() {
    QProcess cli;
    // The environment is read at each call, so changes made with qputenv just before reach the
    // child. The child also inherits the current directory, which the search depends on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SIGILERO_ACCESS_KEY"), QString::fromLatin1(kAccessKey));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // English messages
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(SIGILERO_CLI_PATH), {QStringLiteral("book"), QStringLiteral("list")});
    // The wait is limited to 30 seconds so that a hanging child fails the test instead of blocking
    // the run.
    EXPECT_TRUE(cli.waitForFinished(30000));
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
  }

  QTemporaryDir root_;
  QString previous_dir_;
  // Pairs of variable name and earlier value; a null value means the variable was not set.
  std::vector<std::pair<std::string, QByteArray>> saved_env_;
};

TEST_F(WorkingFolderTest, BothProgramsUseTheDesktopsOwnDocumentsFolder) {
  // A Spanish desktop names its documents folder in user-dirs.dirs.
  qputenv("HOME", Path("es").toLocal8Bit());
  QDir().mkpath(Path("es/.config"));
  // $HOME stands literally in the file and is expanded on reading, so the documents folder becomes
  // es/Documentos. No folder named Documents exists under this HOME, so a program that ignored the
  // file would miss the book.
  WriteFile(Path("es/.config/user-dirs.dirs"),
            "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
  PlaceBook("es/Documentos/Sigilo_R");

  EXPECT_EQ(FindWorkingFolder(), Path("es/Documentos/Sigilo_R"));
  const Listed listed = ListBook();
  EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
  EXPECT_EQ(listed.out, QString::fromLatin1(kListing));
}

TEST_F(WorkingFolderTest, SearchOrderIsTheSameForBoth) {
  PlaceBook("beside/Sigilo_R");
  PlaceBook("home/Documents/Sigilo_R");
  struct Case {
    const char* name;
    QString path_list;
    QString home;
    QString expected;  // the working folder
    int code;          // of book list
  };
  const std::vector<Case> cases = {
      {.name = "beside a PATH directory",
       .path_list = Path("bin") + u':' + Path("beside/bin"),
       .home = QStringLiteral("/nonexistent"),
       .expected = Path("beside/Sigilo_R"),
       .code = 0},
      {.name = "the documents folder",
       .path_list = Path("bin"),
       .home = Path("home"),
       .expected = Path("home/Documents/Sigilo_R"),
       .code = 0},
      {.name = "no book in the fallback",
       .path_list = Path("bin"),
       .home = Path("program"),
       .expected = Path("program/Documents/Sigilo_R"),
       .code = 66},
  };
  for (const Case& c : cases) {
    qputenv("PATH", c.path_list.toLocal8Bit());
    qputenv("HOME", c.home.toLocal8Bit());
    EXPECT_EQ(FindWorkingFolder(), c.expected) << c.name;
    const Listed listed = ListBook();
    EXPECT_EQ(listed.code, c.code) << c.name << ": " << listed.err.toStdString();
    EXPECT_EQ(listed.out, c.code == 0 ? QString::fromLatin1(kListing) : QString()) << c.name;
  }

  // The working folder beside the current directory comes first.
  qputenv("HOME", Path("home").toLocal8Bit());
  QDir().mkpath(Path("Sigilo_R"));
  const QString beside = QDir(Path("Sigilo_R")).canonicalPath();
  EXPECT_EQ(FindWorkingFolder(), beside);
  const Listed empty = ListBook();
  EXPECT_EQ(empty.code, 66);
  EXPECT_EQ(empty.err, QStringLiteral("sigilero-cli: Aún no hay libro de claves: «%1»\n")
                           .arg(beside + QStringLiteral("/Safety_Copy.txt")));
}

TEST_F(WorkingFolderTest, OnlyAFolderOfTheUsersOwnIsTaken) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder or a link away";
  constexpr uid_t kOtherUser = 65534;  // nobody
  // Started from a folder whose parent anyone may write, as /tmp/x.
  QDir().mkpath(Path("shared/x"));
  ASSERT_EQ(chmod(QFile::encodeName(Path("shared")).constData(), 01777), 0);
  QDir::setCurrent(Path("shared/x"));
  // This makes beside/Sigilo_R the next candidate, so a refused folder shows up as that path in
  // the result.
  qputenv("PATH", Path("beside/bin").toLocal8Bit());
  QDir().mkpath(Path("beside/Sigilo_R"));
  QDir().mkpath(Path("mine"));
  // The place under test: Sigilo_R beside the current directory shared/x, in the parent anyone may
  // write.
  const QByteArray planted = QFile::encodeName(Path("shared/Sigilo_R"));
  const QByteArray mine = QFile::encodeName(Path("mine"));
  const auto link = [&](const QByteArray& target, uid_t owner) {
    ASSERT_EQ(symlink(target.constData(), planted.constData()), 0);
    // lchown changes the owner of the link itself; chown would follow it and give away the target
    // folder instead.
    ASSERT_EQ(lchown(planted.constData(), owner, owner), 0);
  };
  struct Case {
    const char* name;
    // Run inside the loop after the cleanup, since all the cases plant at the same path.
    std::function<void()> plant;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"another user's folder",
       [&] {
         QDir().mkpath(Path("shared/Sigilo_R"));
         ASSERT_EQ(chown(planted.constData(), kOtherUser, kOtherUser), 0);
       },
       Path("beside/Sigilo_R")},
      {"a folder of the user's that others may write",
       [&] {
         QDir().mkpath(Path("shared/Sigilo_R"));
         // The mode is set separately because the umask would take the write bits away from a
         // newly made folder.
         ASSERT_EQ(chmod(planted.constData(), 0777), 0);
       },
       Path("beside/Sigilo_R")},
      {"another user's link to the user's folder", [&] { link(mine, kOtherUser); },
       Path("beside/Sigilo_R")},
      {"a file", [&] { WriteFile(QString::fromLocal8Bit(planted), {}); }, Path("beside/Sigilo_R")},
      {"the user's own folder", [&] { QDir().mkpath(Path("shared/Sigilo_R")); },
       Path("shared/Sigilo_R")},
      {"the user's own link to the user's folder", [&] { link(mine, geteuid()); }, Path("mine")},
  };
  for (const Case& c : cases) {
    // The order matters. Removing the file first takes away a plain file or only the link itself;
    // removeRecursively on a link would empty the folder behind it. A real folder survives the
    // first call and is removed by the second.
    QFile::remove(QString::fromLocal8Bit(planted));
    QDir(QString::fromLocal8Bit(planted)).removeRecursively();
    // The book of the previous case is deleted from the folders that outlive it, so that a listing
    // cannot succeed from a leftover.
    for (const char* folder : {"beside/Sigilo_R", "mine"}) {
      QFile::remove(Path(folder) + QStringLiteral("/Safety_Copy.txt"));
    }
    c.plant();
    // The book only where the search must end: sigilero-cli finds it there.
    WriteFile(c.expected + QStringLiteral("/Safety_Copy.txt"), BookBytes());
    // For the user's own link the expected path is mine, the target, so the result must be
    // resolved and not name the link.
    EXPECT_EQ(FindWorkingFolder(), c.expected) << c.name;
    const Listed listed = ListBook();
    EXPECT_EQ(listed.code, 0) << c.name << ": " << listed.err.toStdString();
    EXPECT_EQ(listed.out, QString::fromLatin1(kListing)) << c.name;
  }
}

// The documents folder's Sigilo_R, the last place searched, is passed over
// as any other when it is not the user's own: then there is no working
// folder, nothing is made, and sigilero-cli says so.
TEST_F(WorkingFolderTest, AnotherUsersFolderInTheDocumentsFolderIsPassedOver) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
  qputenv("PATH", Path("bin").toLocal8Bit());
  qputenv("HOME", Path("home").toLocal8Bit());
  PlaceBook("home/Documents/Sigilo_R");
  const QByteArray folder = QFile::encodeName(Path("home/Documents/Sigilo_R"));
  ASSERT_EQ(chown(folder.constData(), 65534, 65534), 0);
  EXPECT_EQ(FindWorkingFolder(), QString());
  EXPECT_EQ(EnsureWorkingFolder(), QString());
  EXPECT_EQ(BookFilePath(QString()), QString());
  const Listed listed = ListBook();
  EXPECT_EQ(listed.code, 66);
  EXPECT_EQ(listed.err,
            QStringLiteral("sigilero-cli: no working folder Sigilo_R found; give the key-book "
                           "file with --file PATH\n"));
  EXPECT_EQ(listed.out, QString());
  // The user's own folder there is taken.
  ASSERT_EQ(chown(folder.constData(), 0, 0), 0);
  EXPECT_EQ(FindWorkingFolder(), Path("home/Documents/Sigilo_R"));
}

TEST_F(WorkingFolderTest, TheWindowCreatesTheFallbackFolder) {
  qputenv("HOME", Path("home").toLocal8Bit());
  // With Documents gone, both levels have to be created, and each gets its own mode.
  QDir(Path("home/Documents")).removeRecursively();
  // A fixed umask makes the result independent of the caller's: 0777 without 022 gives the 0755
  // expected for Documents. The 0700 of the working folder is narrower than this umask gives, so
  // it must be asked for explicitly.
  const mode_t umask_before = umask(022);  // the usual one, which leaves folders readable by all
  const QString folder = EnsureWorkingFolder();
  // The umask belongs to the whole process, so it is restored before the checks.
  umask(umask_before);
  EXPECT_EQ(folder, Path("home/Documents/Sigilo_R"));
  EXPECT_TRUE(QDir(folder).exists());
  // It holds the key book: owner only. The documents folder is the desktop's.
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(Path("home/Documents")), 0755u);
  EXPECT_EQ(BookFilePath(folder), folder + QStringLiteral("/Safety_Copy.txt"));
}

// A Sigilo_R that root owns and only root may write (one set up for every
// user of a machine) is any user's working folder.
TEST_F(WorkingFolderTest, RootsFolderThatOnlyRootMayWriteIsTakenByAnyUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  ASSERT_EQ(chmod(QFile::encodeName(root_.path()).constData(), 0755), 0);
  QDir().mkpath(Path("Sigilo_R"));
  ASSERT_EQ(chmod(QFile::encodeName(Path("Sigilo_R")).constData(), 0755), 0);
  ASSERT_EQ(seteuid(65534), 0);  // nobody
  const QString found = FindWorkingFolder();
  ASSERT_EQ(seteuid(0), 0);
  EXPECT_EQ(found, Path("Sigilo_R"));
}

// A folder its group may write is the user's only while that group is the
// user's private one (no other member). Tests run as root, whose group has
// no other member, so the group look-up is replaced: it answers for the
// folder's own group, as /etc/group would on a desktop where a colleague
// shares the user's group.
TEST_F(WorkingFolderTest, AGroupWritableFolderIsTheUsersOnlyWhileItsGroupIsTheUsersAlone) {
  qputenv("HOME", Path("home").toLocal8Bit());
  PlaceBook("Sigilo_R");
  const QByteArray folder = QFile::encodeName(Path("Sigilo_R"));
  struct stat info {};
  ASSERT_EQ(stat(folder.constData(), &info), 0);
  const std::string beside =
      QFile::encodeName(QDir(Path("Sigilo_R")).canonicalPath()).toStdString();
  const std::string fallback = QFile::encodeName(Path("home/Documents/Sigilo_R")).toStdString();
  struct Case {
    const char* name;
    mode_t mode;
    bool group_is_the_users_alone;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"its group has other members", 0770, false, fallback},
      {"its group is the user's alone", 0770, true, beside},
      {"only the user may write it", 0750, false, beside},
      {"others may write it", 0772, true, fallback},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(chmod(folder.constData(), c.mode), 0);
    std::vector<uint32_t> asked;
    const auto lookup = [&](uint32_t group) {
      asked.push_back(group);
      return c.group_is_the_users_alone;
    };
    EXPECT_EQ(FindWorkingFolderPath(lookup), c.expected) << c.name;
    for (const uint32_t group : asked) EXPECT_EQ(group, info.st_gid) << c.name;
  }
  // The real look-up: root's own group has no other member.
  ASSERT_EQ(chmod(folder.constData(), 0770), 0);
  if (geteuid() == 0 && info.st_gid == 0) {
    EXPECT_EQ(FindWorkingFolderPath(), beside);
  }
}

}  // namespace
}  // namespace sigilero
