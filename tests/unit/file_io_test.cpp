// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole-file reads and atomic writes under faults and hostile folders: the
// Spanish reasons of failures, links of other users, leftovers of killed
// writes, and the earlier versions kept of the key book.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "base/book_versions.h"
#include "base/file_io.h"
#include "base/program_facts.h"
#include "base/utf8_view.h"
#include "case_name.h"
#include "cipher/passes.h"
#include "file_helpers.h"
#include "file_size_limit.h"
#include "full_device.h"
#include "keybook/book_file.h"
#include "keybook/entry_line.h"

namespace sigilero {
namespace {

// Checks ReadWholeFile, WriteWholeFile and WriteKeepingVersions on real files in a temporary
// folder made anew for each test. The usual path is to plant a state on disk, run the call through
// Thrown to get its message as text, and compare contents, modes and listings with those from
// before. FaultTest does this from a table, with ActAs changing the effective user around the
// call. The version tests write the book and its numbered copies as a Shelf, and use the step hook
// of WriteKeepingVersions to fail or kill a save at a chosen point. Cases that need a second user
// run only as root.
constexpr uid_t kOtherUser = 65534;  // nobody
constexpr uid_t kThirdUser = 65533;

// Gives a path in the bytes the system calls take. The result is a temporary, so constData() on it
// may be used only inside the same full expression, as the calls below do.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

std::string Std(const QString& path) { return Native(path).toStdString(); }

using testing::Mode;
using testing::ReadFile;
using testing::Thrown;
using testing::WriteFile;

// The target is stored as given, so a relative one is resolved from the link's own folder, not
// from the working directory. lchown changes the owner of the link itself, where chown would
// follow it to the target; giving it to another user takes root.
void Link(const QString& target, const QString& link, uid_t owner = geteuid()) {
  ASSERT_EQ(symlink(Native(target).constData(), Native(link).constData()), 0);
  ASSERT_EQ(lchown(Native(link).constData(), owner, owner), 0);
}

// Qt gives the target as an absolute path even when the link holds a relative one, and an empty
// string when the name is not a link. The tests use the empty result to tell that a link was
// replaced.
QString LinkTarget(const QString& link) { return QFile(link).symLinkTarget(); }

// The process acts as another user for a while (the tests run as root: a
// root process passes every permission check).
class ActAs {
 public:
  // Only the effective user changes. The real user stays root, which is what lets the destructor
  // switch back, so an ActAs must start from a root process.
  explicit ActAs(uid_t user) { EXPECT_EQ(seteuid(user), 0); }
  ~ActAs() { EXPECT_EQ(seteuid(0), 0); }
  ActAs(const ActAs&) = delete;
  ActAs& operator=(const ActAs&) = delete;
};

// Each test has its own root_, which QTemporaryDir removes when the fixture is destroyed. The
// helpers take names relative to it, so tests do not meet one another's files.
class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    // Other users may look in, so that the tests can act as one.
    ASSERT_EQ(chmod(Native(root_.path()).constData(), 0755), 0);
  }

 public:  // for the fault table's calls
  QString Path(const QString& relative) const { return root_.filePath(relative); }
  QString Path(const char* relative) const { return Path(QString::fromUtf8(relative)); }
  // Hidden and System bring in dot files, pipes and dangling links, which a plain listing would
  // pass over. Without them a leftover temporary file or a vanished link could go unnoticed in the
  // before-and-after comparisons.
  QStringList Listing(const char* folder = ".") const {
    return QDir(Path(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  // The listing without the check files that the book's saves keep.
  QStringList BookFiles(const char* folder = ".") const {
    QStringList files = Listing(folder);
    files.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".sha256")); });
    return files;
  }
  // Asks for the effective user, so the answer is false while an ActAs for another user is alive.
  static bool IsRoot() { return geteuid() == 0; }

  QTemporaryDir root_;
};

// ---- Reasons of failures -----------------------------------------------------

// Who makes the failing call.
enum class Caller { kUser, kAnotherUser };

// One failing call: plant runs as the test's own user, call runs as the chosen caller, and message
// is the whole expected text. A null survivor means that there is no earlier content to check.
struct FaultCase {
  const char* name;
  Caller caller;
  std::function<void(FileIoTest&)> plant;  // the fault, in the fixture's folder "f"
  std::function<void(FileIoTest&)> call;
  const char* message;             // "%1" stands for the folder "f"
  const char* survivor = nullptr;  // a file that must keep "antes"
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// FileIoTest is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FaultTest : public FileIoTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, NamesTheFileAndTheCauseAndLeavesNothingBehind) {
  const FaultCase& c = GetParam();
  if (c.caller == Caller::kAnotherUser && !IsRoot()) {
    GTEST_SKIP() << "needs root to act as another user";
  }
  QDir(root_.path()).mkpath(QStringLiteral("f"));
  // Sets the mode outright, because mkpath's result depends on the umask. With 0755 another user
  // may enter and list the folder but not create files in it, which the
  // CreateInAFolderOfAnotherUser row counts on.
  ASSERT_EQ(chmod(Native(Path("f")).constData(), 0755), 0);
  c.plant(*this);
  // Taken after the planting, so that the planted files belong to the baseline and only what the
  // call adds or removes shows up as a difference.
  const QStringList before = Listing("f");
  const std::string thrown = Thrown([&] {
    // The optional lives inside the lambda, so its destructor brings root back while the exception
    // unwinds. The checks below need that: one survivor has mode 0600 and could not be read as the
    // other user.
    std::optional<ActAs> other;
    if (c.caller == Caller::kAnotherUser) other.emplace(kOtherUser);
    c.call(*this);
  });
  QString expected = QString::fromUtf8(c.message);
  // The messages name files by absolute path, so the folder's real place goes in before the two
  // texts are compared in full.
  expected.replace(QStringLiteral("%1"), QDir(Path("f")).absolutePath());
  EXPECT_EQ(QString::fromStdString(thrown), expected);
  if (c.survivor != nullptr) {
    EXPECT_EQ(ReadFile(Path("f/") + QString::fromUtf8(c.survivor)), "antes");
  }
  EXPECT_EQ(Listing("f"), before) << "a temporary file stayed";
}

QString In(FileIoTest& t, const char* name) { return t.Path("f/") + QString::fromUtf8(name); }

// The verb of a message tells how far the call got: "abrir" for reads, "crear" when the target did
// not exist yet and "escribir" when something already stood under that name. A new row needs a
// unique name, since the name identifies its test.
const FaultCase kFaults[] = {
    {.name = "FileTooLargeForTheLimit",
     .caller = Caller::kUser,
     .plant = [](FileIoTest& t) { WriteFile(In(t, "nota.txt"), "antes", 0644); },
     .call =
         [](FileIoTest& t) {
           // 5000 bytes against a limit of 1000 make the write fail after it has begun. The
           // survivor check then shows that the old content was not touched while the new one was
           // being written.
           const testing::FileSizeLimit limit(1000);
           WriteWholeFile(In(t, "nota.txt"), std::string(5000, 'x'));
         },
     .message =
         "No se puede escribir el archivo \"%1/nota.txt\": El archivo supera el tamaño máximo "
         "permitido.",
     .survivor = "nota.txt"},
    {.name = "FolderWhereAFileIsExpected",
     .caller = Caller::kUser,
     .plant = [](FileIoTest& t) { QDir().mkpath(In(t, "carpeta")); },
     .call = [](FileIoTest& t) { WriteWholeFile(In(t, "carpeta"), "texto", FileKind::kPrivate); },
     .message = "No se puede escribir el archivo \"%1/carpeta\": Es una carpeta, no un archivo."},
    {.name = "FileWhereAFolderIsExpected",
     .caller = Caller::kUser,
     .plant = [](FileIoTest& t) { WriteFile(In(t, "nota.txt"), "antes", 0644); },
     .call = [](FileIoTest& t) { WriteWholeFile(In(t, "nota.txt/otra.txt"), "texto"); },
     .message = "No se puede crear el archivo \"%1/nota.txt/otra.txt\": Una parte de la ruta es un "
                "archivo, no una carpeta.",
     .survivor = "nota.txt"},
    {.name = "MissingFolder",
     .caller = Caller::kUser,
     .plant = [](FileIoTest&) {},
     .call = [](FileIoTest& t) { WriteWholeFile(In(t, "falta/nota.txt"), "texto"); },
     .message = "No se puede crear el archivo \"%1/falta/nota.txt\": La carpeta no existe."},
    {.name = "ReadMissingFile",
     .caller = Caller::kUser,
     .plant = [](FileIoTest&) {},
     .call = [](FileIoTest& t) { ReadWholeFile(In(t, "no_existe.txt")); },
     .message = "No se puede abrir el archivo \"%1/no_existe.txt\": El archivo no existe."},
    {.name = "ReadFolder",
     .caller = Caller::kUser,
     .plant = [](FileIoTest& t) { QDir().mkpath(In(t, "carpeta")); },
     .call = [](FileIoTest& t) { ReadWholeFile(In(t, "carpeta")); },
     .message = "No se puede abrir el archivo \"%1/carpeta\": Es una carpeta, no un archivo."},
    {.name = "CreateInAFolderOfAnotherUser",
     .caller = Caller::kAnotherUser,
     .plant = [](FileIoTest&) {},
     .call = [](FileIoTest& t) { WriteWholeFile(In(t, "nota.txt"), "texto"); },
     .message =
         "No se puede crear el archivo \"%1/nota.txt\": No tiene permiso de acceso al archivo o a "
         "su carpeta."},
    {.name = "ReplaceAFileTheUserMayNotWrite",
     .caller = Caller::kAnotherUser,
     .plant =
         [](FileIoTest& t) {
           // The file belongs to root with mode 0644, so the other user can read but not write it.
           // Since the folder is opened to everyone, the refusal has to come from the file's own
           // permissions and not from a failed rename.
           WriteFile(In(t, "nota.txt"), "antes", 0644);
           // The folder would let a rename replace it.
           chmod(Native(t.Path("f")).constData(), 0777);
         },
     .call = [](FileIoTest& t) { WriteWholeFile(In(t, "nota.txt"), "texto"); },
     .message =
         "No se puede escribir el archivo \"%1/nota.txt\": No tiene permiso de acceso al archivo o "
         "a su carpeta.",
     .survivor = "nota.txt"},
    {.name = "ReadAPipeAsAFileOfTheProgram",
     .caller = Caller::kUser,
     .plant =
         [](FileIoTest& t) {
           // Nobody writes to this pipe, so an ordinary blocking open for reading would wait
           // forever. The row passes only if the kind of file is found out without such a wait.
           ASSERT_EQ(mkfifo(Native(In(t, "Safety_Copy.txt")).constData(), 0600), 0);
         },
     .call = [](FileIoTest& t) { ReadWholeFile(In(t, "Safety_Copy.txt"), FileKind::kPrivate); },
     .message = "No se puede abrir el archivo \"%1/Safety_Copy.txt\": Es una tubería (FIFO), no un "
                "archivo."},
    {.name = "ReadADeviceAsAFileOfTheProgram",
     .caller = Caller::kUser,
     .plant = [](FileIoTest& t) { Link(QStringLiteral("/dev/zero"), In(t, "Safety_Copy.txt")); },
     .call = [](FileIoTest& t) { ReadWholeFile(In(t, "Safety_Copy.txt"), FileKind::kPrivate); },
     .message =
         "No se puede abrir el archivo \"%1/Safety_Copy.txt\": Es un dispositivo, no un archivo."},
    {.name = "ReadAFileTheUserMayNotRead",
     .caller = Caller::kAnotherUser,
     .plant = [](FileIoTest& t) { WriteFile(In(t, "nota.txt"), "antes", 0600); },
     .call = [](FileIoTest& t) { ReadWholeFile(In(t, "nota.txt")); },
     .message =
         "No se puede abrir el archivo \"%1/nota.txt\": No tiene permiso de acceso al archivo o a "
         "su carpeta.",
     .survivor = "nota.txt"},
    {.name = "ReplaceAnotherUsersFileInASharedFolder",
     .caller = Caller::kAnotherUser,
     .plant =
         [](FileIoTest& t) {
           // As in /tmp: anyone may write the folder and the file, but only the
           // file's owner may replace it.
           WriteFile(In(t, "Copy_S-y.txt"), "antes", 0666);
           // Three users are needed here: root owns the folder, kThirdUser the file, and
           // kOtherUser makes the call. If the caller owned either of them, the sticky folder
           // would let it replace the file.
           ASSERT_EQ(chown(Native(In(t, "Copy_S-y.txt")).constData(), kThirdUser, kThirdUser), 0);
           // The leading 1 is the sticky bit, which limits renames and removals to the owner of
           // the file or of the folder. The system reports this as EPERM rather than EACCES, hence
           // a message different from the permission rows above.
           chmod(Native(t.Path("f")).constData(), 01777);
         },
     .call =
         [](FileIoTest& t) { WriteWholeFile(In(t, "Copy_S-y.txt"), "texto", FileKind::kPrivate); },
     .message =
         "No se puede escribir el archivo \"%1/Copy_S-y.txt\": Operación no permitida: el archivo "
         "está protegido o es de otro usuario.",
     .survivor = "Copy_S-y.txt"},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaults),
                         testing::CaseName<FaultCase>);

// A pipe or a device is refused at once, never waited on or written into,
// and a document or key book larger than the program holds before it is
// read.
TEST_F(FileIoTest, OnlyARegularFileOfASizeTheProgramHoldsIsReadOrWritten) {
  const QString pipe = Path("tuberia");
  ASSERT_EQ(mkfifo(Native(pipe).constData(), 0600), 0);
  const QString big = Path("grande.txt");
  {
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The size is 268435457 bytes, one more than 256 MiB. Together with justo.txt, which has
    // exactly 256 MiB, it pins the limit from both sides: the largest size read and the first one
    // refused.
    ASSERT_TRUE(file.resize((qint64{256} << 20) + 1));  // sparse: nothing to read
  }
  WriteFile(Path("justo.txt"), "", 0644);
  ASSERT_EQ(truncate(Native(Path("justo.txt")).constData(), qint64{256} << 20), 0);
  const QString not_a_file = QStringLiteral("No es un archivo normal: «%1».");
  struct Case {
    const char* name;
    std::function<void()> call;
    QString message;
  };
  // Either helper may give an empty path when the device cannot be had. The matching case then
  // makes no call and expects an empty message, so it passes without testing anything.
  const QString full = testing::FullDevice(root_.path());
  const QString null_device = testing::NullDevice(root_.path());
  const Case cases[] = {
      {"read a pipe", [&] { ReadWholeFile(pipe); }, not_a_file.arg(pipe)},
      {"write a pipe", [&] { WriteWholeFile(pipe, "texto"); }, not_a_file.arg(pipe)},
      {"read a device", [&] { ReadWholeFile(QStringLiteral("/dev/zero")); },
       not_a_file.arg(QStringLiteral("/dev/zero"))},
      {"write a device",
       [&] {
         if (!null_device.isEmpty()) WriteWholeFile(null_device, "texto");
       },
       null_device.isEmpty() ? QString() : not_a_file.arg(null_device)},
      {"read a file too large", [&] { ReadWholeFile(big); },
       QStringLiteral("El archivo es demasiado grande para abrirlo: «%1».").arg(big)},
      {"read a key book too large", [&] { ReadWholeFile(big, FileKind::kPrivate); },
       QStringLiteral("El archivo es demasiado grande para abrirlo: «%1».").arg(big)},
      {"write a full device",
       [&] {
         if (!full.isEmpty()) WriteWholeFile(full, "texto");
       },
       full.isEmpty() ? QString() : not_a_file.arg(full)},
  };
  // Each refusal closes what it opened.
  const auto open_files = [] {
    // Walking the folder opens a descriptor of its own, which is counted too. It is there in both
    // counts, so it cancels out when they are compared.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  // Taken once before the loop, so a descriptor lost by any of the cases raises the count checked
  // at the end, though it does not tell which case lost it.
  const auto before = open_files();
  for (const Case& c : cases) {
    EXPECT_EQ(QString::fromStdString(Thrown(c.call)), c.message) << c.name;
  }
  EXPECT_EQ(open_files(), before);
  EXPECT_EQ(ReadWholeFile(Path("justo.txt")).size(), size_t{256} << 20);  // the largest is read
  EXPECT_EQ(ReadWholeFile(Path("justo.txt"), FileKind::kPrivate).size(), size_t{256} << 20);
  // lstat, to look at the name itself: a write that renamed a new file over the pipe would have
  // left a regular file here.
  struct stat info {};
  ASSERT_EQ(lstat(Native(pipe).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// ---- Links -----------------------------------------------------------------

TEST_F(FileIoTest, AnotherUsersLinkIsRefusedForTheProgramsOwnFiles) {
  // Giving a link to another user with lchown takes root, and without a foreign link there is
  // nothing to refuse.
  if (!IsRoot()) {
    GTEST_SKIP() << "only root can give a link to another user";
  }
  QDir(root_.path()).mkpath(QStringLiteral("victim"));
  WriteFile(Path("victim/notes.txt"), "de la víctima", 0644);
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* refused;  // the link named in the message
  };
  const std::vector<Case> cases = {
      {"link to a file", [&] { Link(Path("victim/notes.txt"), Path("Copy_S-y.txt"), kOtherUser); },
       "Copy_S-y.txt"},
      {"dangling link", [&] { Link(Path("victim/nuevo.txt"), Path("Copy_S-y.txt"), kOtherUser); },
       "Copy_S-y.txt"},
      {"own link to another user's link",
       [&] {
         Link(Path("victim/notes.txt"), Path("victim/enlace"), kOtherUser);
         // Two hops: the first link is the user's own and would be followed, the second belongs to
         // kOtherUser. The expected message names victim/enlace, so the owner must be checked at
         // every hop and not just at the first.
         Link(QStringLiteral("victim/enlace"), Path("Copy_S-y.txt"));
       },
       "victim/enlace"},
  };
  for (const Case& c : cases) {
    // Removing a link takes away the link and leaves its target, so notes.txt outlives the reset.
    // On the first pass there is nothing to remove, and the result is ignored.
    QFile::remove(Path("Copy_S-y.txt"));
    QFile::remove(Path("victim/enlace"));
    c.plant();
    const QStringList before = Listing();
    const QStringList victim_before = Listing("victim");
    const QString expected = QStringLiteral(
                                 "No se escribe «%1»: es un enlace simbólico de otro "
                                 "usuario.")
                                 .arg(Path(c.refused));
    EXPECT_EQ(QString::fromStdString(Thrown(
                  [&] { WriteWholeFile(Path("Copy_S-y.txt"), "secreto", FileKind::kPrivate); })),
              expected)
        << c.name;
    // The versioned save has to refuse in the same words, and before it keeps any copy: the
    // listing below is compared with the one from before both writes.
    EXPECT_EQ(QString::fromStdString(
                  Thrown([&] { WriteKeepingVersions(Std(Path("Copy_S-y.txt")), "secreto", 5); })),
              expected)
        << c.name;
    // Nor read through one: it would hand the user a file of its owner's
    // choosing.
    QString reading = expected;
    reading.replace(QStringLiteral("No se escribe"), QStringLiteral("No se lee"));
    EXPECT_EQ(QString::fromStdString(
                  Thrown([&] { ReadWholeFile(Path("Copy_S-y.txt"), FileKind::kPrivate); })),
              reading)
        << c.name;
    // These checks cover both ways a write could go wrong: through the link, which would change
    // notes.txt or create nuevo.txt in victim, or over the link, which would leave a regular file
    // with no link target.
    EXPECT_EQ(ReadFile(Path("victim/notes.txt")), "de la víctima") << c.name;
    EXPECT_EQ(Listing(), before) << c.name;
    EXPECT_EQ(Listing("victim"), victim_before) << c.name;
    EXPECT_FALSE(LinkTarget(Path("Copy_S-y.txt")).isEmpty()) << c.name;
  }

  // A document the user names follows any link, as editors do.
  WriteWholeFile(Path("Copy_S-y.txt"), "elegido");
  // The chain of the last case is still in place, so the text goes from Copy_S-y.txt through
  // victim/enlace into victim/notes.txt. Adding a case at the end of the list above would change
  // what this part follows.
  EXPECT_EQ(ReadFile(Path("victim/notes.txt")), "elegido");
  EXPECT_EQ(ReadWholeFile(Path("Copy_S-y.txt")), "elegido");
  EXPECT_FALSE(LinkTarget(Path("Copy_S-y.txt")).isEmpty());
}

TEST_F(FileIoTest, TheUsersOwnLinkIsFollowedAndKept) {
  QDir(root_.path()).mkpath(QStringLiteral("work"));
  QDir(root_.path()).mkpath(QStringLiteral("sync"));
  const QString book = Path("work/Safety_Copy.txt");
  for (const char* target : {"../sync/libro.txt", "../sync/nuevo.txt"}) {  // the second dangles
    SCOPED_TRACE(target);
    QFile::remove(book);
    // Written again on each pass. On the second one the link points to nuevo.txt, which does not
    // exist, so the write has to create the file at the far end of the link.
    WriteFile(Path("sync/libro.txt"), "antes", 0644);
    Link(QString::fromUtf8(target), book);
    // cleanPath folds the dots in the text of the path: work/../sync/libro.txt becomes
    // sync/libro.txt under the root. That is the form in which LinkTarget gives the target back.
    const QString resolved = QDir::cleanPath(Path("work/") + QString::fromUtf8(target));
    WriteWholeFile(book, "después", FileKind::kPrivate);
    EXPECT_EQ(ReadFile(resolved), "después");
    // A private write leaves the target at 0600, even when it was 0644 before, as libro.txt was.
    EXPECT_EQ(Mode(resolved), 0600u);
    EXPECT_EQ(LinkTarget(book), resolved);
    // One entry in work means that the link was not replaced and that no temporary file was left
    // beside it.
    EXPECT_EQ(Listing("work"), QStringList{QStringLiteral("Safety_Copy.txt")});
  }
  EXPECT_EQ(Listing("sync"),
            (QStringList{QStringLiteral("libro.txt"), QStringLiteral("nuevo.txt")}));
}

// ---- Leftovers of killed writes --------------------------------------------

TEST_F(FileIoTest, AWriteRemovesTheLeftoversOfEarlierWritesOfTheSameFile) {
  const QString book = Path("Safety_Copy.txt");
  WriteFile(book, "antes", 0600);
  // What counts as a leftover is the file's full name, then ".sigilero-", then exactly six letters
  // or digits. The names in the next list each break one part of that rule.
  const QStringList leftovers = {"Safety_Copy.txt.sigilero-AbC12z",
                                 "Safety_Copy.txt.sigilero-zzzzzz"};
  QStringList kept = {
      "Safety_Copy.txt.backup",           // a copy the user made
      "Safety_Copy.txt.AbCdEf",           // not our name
      "Safety_Copy.txt.sigilero-AbC12",   // too short
      "Safety_Copy.txt.sigilero-AbC1.z",  // not a letter or digit
      "Otro.txt.sigilero-AbC12z",         // another file's
  };
  // Leftovers and kept files get the same content and mode, so the name alone can decide which of
  // them go.
  for (const QString& name : leftovers + kept) WriteFile(Path(name), "copia entera", 0600);
  // Carpet, Enlace and, further down, DeOtro have six letters, so these names do fit the pattern.
  // They must stay for another reason: one is a folder, one a link and one belongs to another
  // user.
  QDir().mkpath(Path("Safety_Copy.txt.sigilero-Carpet"));
  Link(book, Path("Safety_Copy.txt.sigilero-Enlace"));
  kept << "Safety_Copy.txt.sigilero-Carpet"
       << "Safety_Copy.txt.sigilero-Enlace";
  if (IsRoot()) {
    WriteFile(Path("Safety_Copy.txt.sigilero-DeOtro"), "ajeno", 0600);
    ASSERT_EQ(
        chown(Native(Path("Safety_Copy.txt.sigilero-DeOtro")).constData(), kOtherUser, kOtherUser),
        0);
    kept << "Safety_Copy.txt.sigilero-DeOtro";
  }

  WriteWholeFile(book, "después", FileKind::kPrivate);
  EXPECT_EQ(ReadFile(book), "después");
  kept << "Safety_Copy.txt";
  // Listing gives names in sorted order, so the expected list, built up in the order of the
  // reasons, has to be sorted before the comparison.
  kept.sort();
  EXPECT_EQ(Listing(), kept);
}

// ---- Earlier versions ------------------------------------------------------

// What a save of the key book does.
void Save(const QString& book, const QByteArray& bytes) {
  WriteKeepingVersions(Std(book), bytes.toStdString(), kBookVersionsKept);
}

TEST_F(FileIoTest, EachSaveKeepsTheFileItReplaces) {
  const QString book = Path("Safety_Copy.txt");
  Save(book, "v0");  // nothing to keep yet
  // The first save has no earlier book to keep, so there is no Safety_Copy.1.txt, only the book
  // and its check file.
  EXPECT_EQ(Listing(), (QStringList{QStringLiteral("Safety_Copy.txt"),
                                    QStringLiteral("Safety_Copy.txt.sha256")}));
  ASSERT_EQ(chmod(Native(book).constData(), 0644), 0);  // as an older program left it
  // Every save moves the versions up one number and puts the replaced book at .1. After v6 the
  // copies .1 to .5 hold v5 down to v1, which is the 6 - copy of the loop below, and v0 has fallen
  // off the end.
  for (const char* version : {"v1", "v2", "v3", "v4", "v5", "v6"}) Save(book, version);

  EXPECT_EQ(ReadFile(book), "v6");
  for (int copy = 1; copy <= 5; ++copy) {
    const QString name = Path(QStringLiteral("Safety_Copy.%1.txt").arg(copy));
    EXPECT_EQ(ReadFile(name), QStringLiteral("v%1").arg(6 - copy).toLatin1()) << copy;
    EXPECT_EQ(Mode(name), 0600u) << copy;
  }
  EXPECT_EQ(BookFiles().size(), 6) << Listing().join(u' ').toStdString();  // v0 is dropped
}

TEST_F(FileIoTest, ACopyThatCannotBeKeptStopsWithEveryFileAsItWas) {
  const QString book = Path("Safety_Copy.txt");
  WriteFile(book, "libro", 0600);
  WriteFile(Path("Safety_Copy.1.txt"), "uno", 0600);
  WriteFile(Path("Safety_Copy.2.txt"), "dos", 0600);
  WriteFile(Path("Safety_Copy.3.txt"), "tres", 0600);
  WriteFile(Path("Safety_Copy.4.txt"), "cuatro", 0600);
  // A folder with something in it cannot be replaced by renaming a file over it, so the fifth slot
  // is blocked. With slots 1 to 4 full, the save has no gap to use and must give up before it
  // moves anything.
  QDir().mkpath(Path("Safety_Copy.5.txt/dentro"));  // .4 cannot move up
  const QStringList before = Listing();

  // The message names the slot that stood in the way, not the book the user was saving.
  EXPECT_EQ(QString::fromStdString(Thrown([&] { Save(book, "nuevo"); })),
            QStringLiteral("No se puede escribir el archivo \"%1\": Es una carpeta, no un archivo.")
                .arg(Path("Safety_Copy.5.txt")));
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(ReadFile(book), "libro");
  EXPECT_EQ(ReadFile(Path("Safety_Copy.1.txt")), "uno");
  EXPECT_EQ(ReadFile(Path("Safety_Copy.4.txt")), "cuatro");

  // A name without an extension gets the number at its end.
  WriteFile(Path("libro"), "sin extensión", 0600);
  // With no extension to put the number before, the first copy is libro.1 instead of a name like
  // Safety_Copy.1.txt.
  WriteKeepingVersions(Std(Path("libro")), "nuevo", 2);
  EXPECT_EQ(ReadFile(Path("libro.1")), "sin extensión");
}

// The book and its five versions, "<missing>" where a name holds nothing.
using Shelf = std::vector<std::string>;

// The position in the shelf is the number of the copy: index 0 is the book and index 3 is
// Safety_Copy.3.txt. The order in which the tests compare versions rests on this.
Shelf ShelfOf(const FileIoTest& t) {
  Shelf shelf = {ReadFile(t.Path("Safety_Copy.txt")).toStdString()};
  for (int copy = 1; copy <= kBookVersionsKept; ++copy) {
    shelf.push_back(ReadFile(t.Path(QStringLiteral("Safety_Copy.%1.txt").arg(copy))).toStdString());
  }
  return shelf;
}

// Sets every slot the shelf lists, so a "<missing>" also clears what an earlier round left there.
// Check files are not touched.
void PutShelf(const FileIoTest& t, const Shelf& shelf) {
  for (size_t slot = 0; slot < shelf.size(); ++slot) {
    const QString name = slot == 0 ? t.Path("Safety_Copy.txt")
                                   : t.Path(QStringLiteral("Safety_Copy.%1.txt").arg(slot));
    // Removed before it is written: a save may leave two names as hard links to one file, and
    // writing into one of them in place would change the other as well.
    QFile::remove(name);
    if (shelf[slot] != "<missing>") WriteFile(name, QByteArray::fromStdString(shelf[slot]), 0600);
  }
}

std::string Show(const Shelf& shelf) {
  std::string shown;
  for (const std::string& content : shelf) shown += content + " ";
  return shown;
}

const Shelf kFullShelf = {"b0", "v1", "v2", "v3", "v4", "v5"};
// The outcome of saving "nuevo" over kFullShelf: everything has moved up one slot and v5, the
// oldest, is gone.
const Shelf kAfterSave = {"nuevo", "b0", "v1", "v2", "v3", "v4"};

// The steps of a save from `shelf`, as the hook sees them.
std::vector<std::string> StepsOfASave(FileIoTest& t, const Shelf& shelf) {
  // This carries out a real save, so the files no longer match the shelf afterwards and callers
  // must put it back before their own run. Returning 0 from the hook lets the step go ahead; any
  // other value is taken as the errno with which that step fails.
  PutShelf(t, shelf);
  std::vector<std::string> steps;
  WriteKeepingVersions(Std(t.Path("Safety_Copy.txt")), "nuevo", kBookVersionsKept,
                       [&](std::string_view step) {
                         steps.emplace_back(step);
                         return 0;
                       });
  return steps;
}

TEST_F(FileIoTest, AFailedSaveLeavesTheBookAndEveryVersionAsTheyWere) {
  const QString book = Path("Safety_Copy.txt");
  {  // a disk that fills up while the new book is written
    PutShelf(*this, kFullShelf);
    const QStringList before = Listing();
    const testing::FileSizeLimit limit(1000);
    // Five failures in a row, because five versions are kept: if each failed save still moved them
    // up by one, the last round would have pushed out every version of the full shelf.
    for (int save = 0; save < 5; ++save) {
      EXPECT_FALSE(Thrown([&] { Save(book, QByteArray(5000, 'x')); }).empty());
    }
    EXPECT_EQ(ShelfOf(*this), kFullShelf) << Show(ShelfOf(*this));
    EXPECT_EQ(Listing(), before);
  }
  // Every step failing in turn, from a full shelf, one with gaps and one
  // with a version held twice.
  const Shelf shelves[] = {kFullShelf,
                           {"b0", "v1", "v2", "<missing>", "<missing>", "<missing>"},
                           {"b0", "v1", "v1", "v2", "v3", "v4"}};
  for (const Shelf& shelf : shelves) {
    // The steps are recorded for each shelf, since gaps and doubled versions can change which of
    // them a save needs.
    const std::vector<std::string> steps = StepsOfASave(*this, shelf);
    // Guards the loop below, which would pass without checking anything if the hook were never
    // called.
    ASSERT_GE(steps.size(), 3u);
    for (const std::string& failing : steps) {
      if (failing == "drop") continue;  // the save is done: only the oldest copy is left to drop
      SCOPED_TRACE(Show(shelf) + "failing at " + failing);
      PutShelf(*this, shelf);
      const QStringList before = Listing();
      const std::string thrown = Thrown([&] {
        WriteKeepingVersions(Std(book), "nuevo", kBookVersionsKept,
                             [&](std::string_view step) { return step == failing ? EIO : 0; });
      });
      // The hook's EIO has to come out as its Spanish reason. Only that part of the text is looked
      // for, because the file named depends on the step that failed.
      EXPECT_NE(thrown.find("Error de lectura o escritura en el disco."), std::string::npos)
          << thrown;
      EXPECT_EQ(ShelfOf(*this), shelf) << Show(ShelfOf(*this));
      EXPECT_EQ(Listing(), before);
    }
  }
}

TEST_F(FileIoTest, ASaveAfterOneThatWasKilledLosesNoVersion) {
  // What a save killed halfway left: a version held twice, or a name
  // missing where an older program was killed between its renames.
  const Shelf killed[] = {{"b0", "b0", "v1", "v2", "v3", "v4"},
                          {"b0", "v1", "v2", "v2", "v3", "v4"},
                          {"b0", "v1", "<missing>", "v2", "v3", "v4"}};
  // All three shelves already hold v2, v3 and v4 in slots 3 to 5. The doubled version or the gap
  // takes up the shift, so nothing is dropped: b0 ends in slot 1, v1 in slot 2, and the result is
  // the same as from a full shelf.
  for (const Shelf& shelf : killed) {
    PutShelf(*this, shelf);
    Save(Path("Safety_Copy.txt"), "nuevo");
    EXPECT_EQ(ShelfOf(*this), kAfterSave) << Show(shelf) << "gave " << Show(ShelfOf(*this));
  }
  // A file system without hard links: the versions are copied instead.
  PutShelf(*this, kFullShelf);
  // Steps whose name begins with "link" fail with EPERM, as link() does where hard links are not
  // supported. The other steps go ahead, so the save has to finish by another way and give the
  // same shelf.
  WriteKeepingVersions(Std(Path("Safety_Copy.txt")), "nuevo", kBookVersionsKept,
                       [](std::string_view step) { return step.find("link") == 0 ? EPERM : 0; });
  EXPECT_EQ(ShelfOf(*this), kAfterSave) << Show(ShelfOf(*this));
  EXPECT_EQ(BookFiles().size(), 6) << Listing().join(u' ').toStdString();
}

TEST_F(FileIoTest, ASaveKilledAtAnyStepLosesNoVersion) {
  const QString book = Path("Safety_Copy.txt");
  for (const Shelf& shelf :
       {kFullShelf, Shelf{"b0", "v1", "<missing>", "<missing>", "<missing>", "<missing>"}}) {
    const std::vector<std::string> steps = StepsOfASave(*this, shelf);
    // The count runs one past the last step. In that extra round the hook kills nothing, the save
    // completes, and the child dies after it, which gives "the end" as a case too.
    for (size_t kill = 0; kill <= steps.size(); ++kill) {
      const std::string at = kill < steps.size() ? steps[kill] : "the end";
      SCOPED_TRACE(Show(shelf) + "killed before " + at);
      PutShelf(*this, shelf);
      // The shelf is in place before the fork, so the child does nothing but the save. Its changes
      // stay on disk for the parent to examine after the kill.
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      // The child must not get back into the test framework, where it would run the remaining
      // tests and remove the shared temporary folder. SIGKILL ends it without running destructors,
      // just as a real kill would.
      if (child == 0) {
        size_t step = 0;
        try {
          WriteKeepingVersions(Std(book), "nuevo", kBookVersionsKept, [&](std::string_view) {
            if (step++ == kill) raise(SIGKILL);
            return 0;
          });
        } catch (...) {
          // A save that throws ends the child with an ordinary exit status, which the WIFSIGNALED
          // check in the parent reports as a failure. _exit skips the destructors and exit
          // handlers inherited from the parent.
          _exit(1);
        }
        raise(SIGKILL);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

      // Every name holds its old content or its new one, in order, so that
      // each version is somewhere and at most one is there twice.
      const Shelf left = ShelfOf(*this);
      // Tells on which side of the replacement the kill fell: the book holds either the old
      // content or the whole new one, and the expectations below differ accordingly.
      const bool replaced = left[0] == "nuevo";
      // The shelf without gaps and with equal neighbours joined: b0, b0, v1, v2, v3, v4 becomes
      // b0, v1, v2, v3, v4. Equal contents that are not neighbours stay separate and fail the
      // comparison below, which keeps the check on order.
      Shelf distinct;
      for (const std::string& content : left) {
        if (content != "<missing>" && (distinct.empty() || distinct.back() != content)) {
          distinct.push_back(content);
        }
      }
      // The whole history, newest first: the new book if it got into place, then everything the
      // shelf held before the save.
      Shelf expected = replaced ? Shelf{"nuevo"} : Shelf{};
      for (const std::string& content : shelf) {
        if (content != "<missing>") expected.push_back(content);
      }
      // Only the oldest version, which this save drops, may be gone.
      const size_t at_least = std::min(expected.size(), replaced ? size_t{6} : size_t{5});
      EXPECT_GE(distinct.size(), at_least) << Show(left);
      // Cut to the length found, so that the comparison accepts contents missing from the old end
      // and nowhere else.
      expected.resize(std::min(expected.size(), distinct.size()));
      EXPECT_EQ(distinct, expected) << Show(left);
      // The left side counts the slots that hold something. It may exceed the number of different
      // contents by one, for the single version that was being moved when the save died.
      EXPECT_LE(left.size() - static_cast<size_t>(
                                  std::count(left.begin(), left.end(), std::string("<missing>"))),
                distinct.size() + 1)
          << Show(left);

      // The next save finds every version in its place and nothing left over.
      Save(book, "otro");
      // Builds the shelf expected after saving "otro": the interrupted book if it got into place,
      // then the old contents up to six. From the full shelf that is otro, b0, v1 to v4, or otro,
      // nuevo, b0, v1 to v3.
      Shelf after = {"otro"};
      if (replaced) after.push_back("nuevo");
      for (const std::string& content : shelf) {
        if (content != "<missing>" && after.size() < 6) after.push_back(content);
      }
      while (after.size() < 6) after.push_back("<missing>");
      EXPECT_EQ(ShelfOf(*this), after) << Show(left) << "gave " << Show(ShelfOf(*this));
      // As many files as filled slots, so the temporary files the killed save may have left are
      // gone after the next one.
      EXPECT_EQ(BookFiles().size(),
                static_cast<qsizetype>(
                    6 - std::count(after.begin(), after.end(), std::string("<missing>"))))
          << Listing().join(u' ').toStdString();
    }
  }
}

// A key-book file holding one entry named `name`, under the default access
// key and book clone.
QByteArray BookWith(const char* name) {
  // The other pages stay empty, so the entry is the single line that a listing of this book
  // prints, on page 1.
  BookPages pages;
  pages[0] = {BuildEntryLine(name, "6038172945", "zzzzz", "")};
  const SealedBook saved = SealBook(kDefaultAccessKey, kBookClone, pages);
  EXPECT_EQ(saved.kind, PassOutcome::Kind::kDone) << saved.message;
  return QByteArray::fromStdString(saved.bytes);
}

TEST_F(FileIoTest, SigileroCliListsAnEarlierVersion) {
  const QString book = Path("Safety_Copy.txt");
  // Three saves put Carmen in the book, Berta in .1 and Ana in .2, the copy that is listed below.
  for (const char* name : {"Ana", "Berta", "Carmen"}) Save(book, BookWith(name));
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The key reaches the program through its environment, on top of the variables it would inherit
  // anyway, and does not appear among the arguments.
  env.insert(QStringLiteral("SIGILERO_ACCESS_KEY"), FromUtf8(kDefaultAccessKey));
  cli.setProcessEnvironment(env);
  cli.start(QStringLiteral(SIGILERO_CLI_PATH),
            {QStringLiteral("book"), QStringLiteral("list"), QStringLiteral("--file"),
             Path("Safety_Copy.2.txt")});
  // Waits at most 30 seconds, so a program that hangs or does not start fails the test here
  // instead of stopping the whole run.
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  // Page, name, clone, key and remark, separated by tabs. The remark is empty, which is why a tab
  // stands right before the line end.
  EXPECT_EQ(cli.readAllStandardOutput(), "1\tAna\t6038172945\tzzzzz\t\n");
}

// The window reads and writes documents, the backup and the book many
// times in one run: every read and write closes what it opened, also when
// it fails.
TEST_F(FileIoTest, ReadsAndWritesLeaveNoDescriptorOpen) {
  WriteFile(Path("nota.txt"), "antes", 0644);
  ASSERT_EQ(mkfifo(Native(Path("tuberia")).constData(), 0600), 0);
  QDir(root_.path()).mkpath(QStringLiteral("carpeta"));
  // The calls run in this order on the same files: the reads of nota.txt come before the writes
  // that replace it, and "document created" works because nueva.txt does not exist yet.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"document read", [&] { ReadWholeFile(Path("nota.txt")); }},
      {"document missing", [&] { ReadWholeFile(Path("falta.txt")); }},
      {"document that is a folder", [&] { ReadWholeFile(Path("carpeta")); }},
      {"private read", [&] { ReadWholeFile(Path("nota.txt"), FileKind::kPrivate); }},
      {"private pipe", [&] { ReadWholeFile(Path("tuberia"), FileKind::kPrivate); }},
      {"private missing", [&] { ReadWholeFile(Path("falta.txt"), FileKind::kPrivate); }},
      {"document replaced", [&] { WriteWholeFile(Path("nota.txt"), "después"); }},
      {"document created", [&] { WriteWholeFile(Path("nueva.txt"), "nueva"); }},
      {"private replaced",
       [&] { WriteWholeFile(Path("nota.txt"), "privado", FileKind::kPrivate); }},
      {"write into a missing folder", [&] { WriteWholeFile(Path("falta/nota.txt"), "x"); }},
      {"write over a folder", [&] { WriteWholeFile(Path("carpeta"), "x"); }},
  };
  const size_t before = testing::OpenDescriptors();
  for (const auto& [what, call] : calls) {
    // The message is dropped on purpose: some calls succeed and others fail, and here just the
    // descriptors count. Thrown keeps a failure from ending the loop.
    Thrown(call);
    // Compared after every call with the one count from before the loop, so the first call named
    // in the output is the one that lost a descriptor.
    EXPECT_EQ(testing::OpenDescriptors(), before) << what;
  }
}

// A private file under a name that is a file, not a folder, is not there,
// as one in a missing folder is.
TEST_F(FileIoTest, APrivateFileUnderAFileIsNotThere) {
  WriteFile(Path("nota.txt"), "antes", 0600);
  const std::string missing =
      Thrown([&] { ReadWholeFile(Path("falta/Safety_Copy.txt"), FileKind::kPrivate); });
  // Without this, two empty messages could look alike further down and the test would pass with no
  // failure reported at all.
  ASSERT_FALSE(missing.empty());
  const std::string under_a_file =
      Thrown([&] { ReadWholeFile(Path("nota.txt/Safety_Copy.txt"), FileKind::kPrivate); });
  QString expected = QString::fromStdString(missing);
  // The system gives different errors for the two paths, ENOENT for the missing folder and ENOTDIR
  // for the file used as one. With the folder part swapped, the messages must match word for word.
  expected.replace(QStringLiteral("falta/"), QStringLiteral("nota.txt/"));
  EXPECT_EQ(QString::fromStdString(under_a_file), expected);
}

}  // namespace
}  // namespace sigilero
