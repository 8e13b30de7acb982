// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The system seam's promises that the key book's saves stand on, held on
// Linux and on Windows alike (this test runs under Wine too): a replace
// goes through while a reader holds the file open, a lock keeps a second
// holder out but not a reader, a hard link is the same file, a taken name
// is not created again, and names keep their accents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "base/private_file.h"
#include "base/system.h"
#include "file_helpers.h"

namespace sigilero {
namespace {

using testing::ScratchFolder;

// Wine, which runs these tests as Windows programs here, exports its version
// from ntdll; Windows does not.
bool UnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

// Writes `bytes` to a new file at `path` through the seam, as a save does.
void Create(const std::string& path, std::string_view bytes) {
  fs::File file;
  ASSERT_EQ(fs::CreateExclusive(path, file), 0) << path;
  ASSERT_EQ(fs::WriteAll(file, bytes), 0);
  ASSERT_EQ(fs::Sync(file), 0);
  ASSERT_EQ(file.Close(), 0);
}

std::string ReadOpen(const fs::File& file) {
  std::string bytes(64, '\0');
  size_t got = 0;
  EXPECT_EQ(fs::Read(file, bytes.data(), bytes.size(), got), 0);
  bytes.resize(got);
  return bytes;
}

TEST(SystemSeamTest, AReplaceGoesThroughWhileAReaderHoldsTheFileOpen) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine refuses to rename over a file that another handle holds open, "
                    "whatever it shares; Windows does not (the README's checklist)";
  }
  const ScratchFolder folder;
  const std::string book = Utf8Path(folder / "libro.txt");
  const std::string temp = Utf8Path(folder / "libro.txt.sigilero-abc123");
  ASSERT_NO_FATAL_FAILURE(Create(book, "viejo"));
  fs::File reader;
  ASSERT_EQ(fs::OpenRead(book, reader), 0);
  ASSERT_NO_FATAL_FAILURE(Create(temp, "nuevo"));
  EXPECT_EQ(fs::Rename(temp, book), 0);  // over the old file, which is open
  EXPECT_EQ(ReadOpen(reader), "viejo");  // the reader keeps what it opened
  EXPECT_EQ(ReadPrivateFile(book).bytes, "nuevo");
}

TEST(SystemSeamTest, ALockKeepsASecondHolderOutButNotAReader) {
  const ScratchFolder folder;
  const std::string lock = Utf8Path(folder / "libro.txt.lock");
  fs::File first;
  fs::File second;
  ASSERT_EQ(fs::OpenReadWrite(lock, first), 0);
  ASSERT_EQ(fs::OpenReadWrite(lock, second), 0);
  ASSERT_EQ(fs::TryLock(first), 0);
  ASSERT_EQ(fs::WriteAll(first, "4242 sigilero-cli"), 0);
  EXPECT_EQ(fs::TryLock(second), EWOULDBLOCK);
  fs::File reader;
  ASSERT_EQ(fs::OpenRead(lock, reader), 0);
  EXPECT_EQ(ReadOpen(reader), "4242 sigilero-cli");  // who holds it, readable
  ASSERT_EQ(first.Close(), 0);
  EXPECT_EQ(fs::TryLock(second), 0);  // the holder's end frees it
}

TEST(SystemSeamTest, AHardLinkIsTheSameFileTakesItsNameAndKeepsItWhenTheOtherGoes) {
  const ScratchFolder folder;
  const std::string book = Utf8Path(folder / "libro.txt");
  const std::string version = Utf8Path(folder / "libro.1.txt");
  ASSERT_NO_FATAL_FAILURE(Create(book, "libro"));
  ASSERT_EQ(fs::Link(book, version), 0);
  fs::Status a;
  fs::Status b;
  ASSERT_EQ(fs::StatName(book, a), 0);
  ASSERT_EQ(fs::StatName(version, b), 0);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.kind, fs::Kind::kRegular);
  EXPECT_TRUE(a.owned_by_user);
  EXPECT_EQ(fs::Link(book, version), EEXIST);
  fs::File again;
  EXPECT_EQ(fs::CreateExclusive(version, again), EEXIST);
  ASSERT_EQ(fs::Unlink(book), 0);
  EXPECT_EQ(fs::StatName(book, a), ENOENT);
  EXPECT_EQ(ReadPrivateFile(version).bytes, "libro");
}

TEST(SystemSeamTest, NamesKeepTheirAccents) {
  const ScratchFolder folder;
  const std::string name = "señal ñandú.txt";
  ASSERT_NO_FATAL_FAILURE(Create(Utf8Path(folder.path()) + "/" + name, "x"));
  std::vector<std::string> names;
  ASSERT_EQ(fs::ListFolder(Utf8Path(folder.path()), names), 0);
  EXPECT_EQ(names, std::vector<std::string>{name});
  EXPECT_EQ(ReadPrivateFile(Utf8Path(folder.path()) + "/" + name).bytes, "x");
}

}  // namespace
}  // namespace sigilero
