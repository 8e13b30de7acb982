// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's session: a folder moved or replaced under a running
// program is noticed before anything is written, the lock is the very file
// locked and never another user's, and what stands at a check file's name
// is named when it stops a save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/book_session.h"
#include "file_helpers.h"

namespace sigilero {
namespace {

namespace fsys = std::filesystem;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::Thrown;
using testing::WriteFile;

constexpr uid_t kOtherUser = 65534;

// What a folder holds: each name and its bytes ("<folder>" for a folder).
std::map<std::string, std::string> Held(const fsys::path& folder) {
  std::map<std::string, std::string> held;
  if (!fsys::exists(folder)) return held;
  for (const auto& entry : fsys::directory_iterator(folder)) {
    held[entry.path().filename().string()] =
        entry.is_directory() ? "<folder>" : ReadFile(entry.path());
  }
  return held;
}

class BookSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    fsys::create_directory(Folder());
  }
  fsys::path Folder() const { return scratch_ / "Sigilo_R"; }
  std::string Book() const { return (Folder() / "Safety_Copy.txt").string(); }
  std::string Changed() const {
    return "La carpeta del libro ha cambiado desde que se abrió: «" + Folder().string() +
           "». No se ha salvado nada.";
  }

  ScratchFolder scratch_;
};

// Under a window that holds the book, the folder is moved away and a copy
// put in its place: a second window takes the copy's lock and saves; the
// first one's save is refused and writes nothing, there or anywhere.
TEST_F(BookSessionTest, AFolderReplacedUnderTheProgramIsNoticedBeforeAnythingIsWritten) {
  BookSession first(Book());
  first.Lock();
  first.Save("primero\r\n");
  EXPECT_TRUE(first.Read().read.fault == PrivateRead::Fault::kNone);

  const fsys::path moved = scratch_ / "Sigilo_R.bak";
  fsys::rename(Folder(), moved);
  fsys::copy(moved, Folder(), fsys::copy_options::recursive);
  BookSession second(Book());
  second.Lock();  // the copy's lock is a file nobody holds
  second.Save("segundo\r\n");
  const auto there = Held(Folder());
  const auto aside = Held(moved);
  EXPECT_EQ(Thrown([&] { first.Save("tercero\r\n"); }), Changed());
  EXPECT_EQ(Held(Folder()), there);
  EXPECT_EQ(Held(moved), aside);
  EXPECT_EQ(ReadFile(Book()), "segundo\r\n");
  second.Close();

  // Moved away and an empty folder made in its place: the same.
  BookSession third(Book());
  third.Lock();
  fsys::rename(Folder(), scratch_ / "Sigilo_R.otra");
  fsys::create_directory(Folder());
  EXPECT_EQ(Thrown([&] { third.Save("cuarto\r\n"); }), Changed());
  EXPECT_EQ(Thrown([&] { third.CheckFolder(); }), Changed());
  EXPECT_TRUE(Held(Folder()).empty());

  // Gone: said so.
  fsys::remove(Folder());
  EXPECT_EQ(Thrown([&] { third.Save("cuarto\r\n"); }),
            "La carpeta del libro ya no existe: «" + Folder().string() + "».");
}

// The lock file is the one locked: replaced under the holder (a copy put
// in its place), the save is refused; released, it goes, and only when its
// name still leads to it.
TEST_F(BookSessionTest, TheLockIsTheFileLockedNotItsName) {
  BookSession session(Book());
  session.Lock();
  const std::string lock = Book() + ".lock";
  const std::string holder = ReadFile(lock);
  EXPECT_EQ(holder.substr(0, holder.find('\n')), std::to_string(getpid()));
  fsys::rename(lock, lock + ".old");
  WriteFile(lock, holder);
  EXPECT_EQ(Thrown([&] { session.Save("libro\r\n"); }), Changed());
  EXPECT_FALSE(fsys::exists(Book()));
  session.Close();
  EXPECT_TRUE(fsys::exists(lock));  // not the file it held

  fsys::remove(lock);
  fsys::remove(lock + ".old");
  BookSession again(Book());
  again.Lock();
  again.Save("libro\r\n");
  again.Close();
  EXPECT_FALSE(fsys::exists(lock)) << "a lock file left behind after the book is closed";
}

// Another user's lock file is not taken over, even where anyone may write
// it: nothing of this user goes into it.
TEST_F(BookSessionTest, AnotherUsersLockFileIsNotTakenOver) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const std::string lock = Book() + ".lock";
  WriteFile(lock, "4242\nsigilero\notra-maquina\n");
  ASSERT_EQ(chown(lock.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(lock.c_str(), 0666), 0);
  BookSession session(Book());
  EXPECT_EQ(Thrown([&] { session.Lock(); }),
            "No se puede bloquear el libro de claves: «" + lock +
                "» (Operación no permitida: el archivo está protegido o es de otro usuario).");
  EXPECT_EQ(ReadFile(lock), "4242\nsigilero\notra-maquina\n");
  EXPECT_FALSE(session.Locked());
}

// What stands at the book's check file's name, or at a version's, is named
// when it stops a save, and nothing changes.
TEST_F(BookSessionTest, WhatStandsAtACheckFilesNameIsNamed) {
  BookSession session(Book());
  for (const char* content : {"uno\r\n", "dos\r\n", "tres\r\n"}) session.Save(content);
  struct Case {
    std::string name;
    bool foreign_link;
  };
  const Case cases[] = {{"Safety_Copy.txt.sha256", false},
                        {"Safety_Copy.1.txt.sha256", false},
                        {"Safety_Copy.txt.sha256", true},
                        {"Safety_Copy.2.txt.sha256", true}};
  for (const Case& c : cases) {
    if (c.foreign_link && geteuid() != 0) continue;  // only root can give a link away
    const std::string at = (Folder() / c.name).string();
    const std::string kept = ReadFile(at);
    fsys::remove(at);
    if (c.foreign_link) {
      fsys::create_symlink("/etc/passwd", at);
      ASSERT_EQ(lchown(at.c_str(), kOtherUser, kOtherUser), 0);
    } else {
      fsys::create_directory(at);
    }
    const auto before = Held(Folder());
    EXPECT_EQ(Thrown([&] { session.Save("cuatro\r\n"); }),
              c.foreign_link ? "No se escribe «" + at + "»: es un enlace simbólico de otro usuario."
                             : "No se puede escribir el archivo \"" + at +
                                   "\": Es una carpeta, no un archivo.")
        << c.name;
    EXPECT_EQ(Held(Folder()), before) << c.name;
    fsys::remove(at);
    WriteFile(at, kept);
    chmod(at.c_str(), 0600);
  }
}

// The book's first earlier version is owner only, whatever the book was.
TEST_F(BookSessionTest, AnEarlierVersionIsOwnerOnlyWhateverTheBookWas) {
  BookSession session(Book());
  for (const mode_t mode : {0640, 0644, 0604, 0660}) {
    session.Save("antes " + std::to_string(mode));
    ASSERT_EQ(chmod(Book().c_str(), mode), 0);
    session.Save("después");
    struct stat info {};
    ASSERT_EQ(stat((Folder() / "Safety_Copy.1.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << std::oct << mode;
  }
}

}  // namespace
}  // namespace sigilero
