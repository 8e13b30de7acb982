// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file-system seam keeps the promises its header makes: files created
// owner-only, no link followed where none should be, no wait on a pipe, a
// lock that a second open cannot take, identities that tell files apart.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "base/system.h"
#include "file_helpers.h"

namespace sigilero::fs {
namespace {

using sigilero::testing::ReadFile;
using sigilero::testing::ScratchFolder;
using sigilero::testing::WriteFile;

class FileSystemTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  ScratchFolder folder_;
};

TEST_F(FileSystemTest, CreatesOwnerOnlyWhateverTheUmaskAndNeverOverAName) {
  const mode_t umask_before = umask(0);
  File file;
  const int created = CreateExclusive(Path("new"), file);
  umask(umask_before);
  ASSERT_EQ(created, 0);
  ASSERT_EQ(WriteAll(file, "bytes"), 0);
  ASSERT_EQ(Sync(file), 0);
  ASSERT_EQ(file.Close(), 0);
  Status status;
  ASSERT_EQ(StatName(Path("new"), status), 0);
  EXPECT_EQ(status.permissions, 0600u);
  EXPECT_EQ(status.kind, Kind::kRegular);
  EXPECT_TRUE(status.owned_by_user);
  EXPECT_EQ(status.size, 5u);
  EXPECT_EQ(ReadFile(folder_ / "new"), "bytes");

  File again;
  EXPECT_EQ(CreateExclusive(Path("new"), again), EEXIST);
  ASSERT_EQ(symlink("nowhere", Path("link").c_str()), 0);
  EXPECT_EQ(CreateExclusive(Path("link"), again), EEXIST);  // not created through it
  EXPECT_EQ(ReadFile(folder_ / "nowhere"), sigilero::testing::kMissingFile);
}

TEST_F(FileSystemTest, OpensNoLinkAtTheNameAndWaitsOnNoPipe) {
  WriteFile(folder_ / "file", "book");
  ASSERT_EQ(symlink("file", Path("link").c_str()), 0);
  File file;
  EXPECT_EQ(OpenRead(Path("link"), file), ELOOP);
  EXPECT_EQ(OpenReadWrite(Path("link"), file), ELOOP);
  Status status;
  ASSERT_EQ(StatName(Path("link"), status), 0);
  EXPECT_EQ(status.kind, Kind::kSymlink);
  ASSERT_EQ(StatFollowing(Path("link"), status), 0);
  EXPECT_EQ(status.kind, Kind::kRegular);
  std::string target;
  ASSERT_EQ(ReadLink(Path("link"), target), 0);
  EXPECT_EQ(target, "file");

  // A pipe with no writer: the open comes back at once, and says what it is.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(OpenRead(Path("fifo"), file), 0);
  ASSERT_EQ(StatOpen(file, status), 0);
  EXPECT_EQ(status.kind, Kind::kOther);
  EXPECT_TRUE(status.fifo);
  ASSERT_EQ(OpenReadWrite(Path("fifo"), file), 0);
  ASSERT_EQ(StatOpen(file, status), 0);
  EXPECT_TRUE(status.fifo);

  // Reads of a regular file opened so wait as usual and reach its end.
  ASSERT_EQ(OpenRead(Path("file"), file), 0);
  char buffer[16];
  std::size_t got = 0;
  ASSERT_EQ(Read(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "book");
  ASSERT_EQ(Read(file, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
}

TEST_F(FileSystemTest, ALockHeldByOneOpenIsRefusedToAnother) {
  File first, second;
  ASSERT_EQ(OpenReadWrite(Path("lock"), first), 0);
  ASSERT_EQ(OpenReadWrite(Path("lock"), second), 0);
  Status status;
  ASSERT_EQ(StatName(Path("lock"), status), 0);
  EXPECT_EQ(status.permissions & 077u, 0u);  // created owner-only
  ASSERT_EQ(TryLock(first), 0);
  EXPECT_EQ(TryLock(second), EWOULDBLOCK);
  ASSERT_EQ(first.Close(), 0);
  EXPECT_EQ(TryLock(second), 0);

  ASSERT_EQ(WriteAll(second, "12345\nlonger line"), 0);
  ASSERT_EQ(Truncate(second), 0);
  ASSERT_EQ(WriteAll(second, "7\n"), 0);
  EXPECT_EQ(ReadFile(folder_ / "lock"), "7\n");
}

TEST_F(FileSystemTest, IdentitiesFollowTheFileNotTheName) {
  WriteFile(folder_ / "a", "first");
  WriteFile(folder_ / "b", "second");
  Status a, b, linked;
  ASSERT_EQ(Link(Path("a"), Path("a2")), 0);
  EXPECT_EQ(Link(Path("a"), Path("b")), EEXIST);
  ASSERT_EQ(StatName(Path("a"), a), 0);
  ASSERT_EQ(StatName(Path("a2"), linked), 0);
  ASSERT_EQ(StatName(Path("b"), b), 0);
  EXPECT_EQ(a.id, linked.id);
  EXPECT_NE(a.id, b.id);

  ASSERT_EQ(Rename(Path("b"), Path("a")), 0);  // a is replaced: a new file at the name
  Status replaced;
  ASSERT_EQ(StatName(Path("a"), replaced), 0);
  EXPECT_EQ(replaced.id, b.id);
  EXPECT_EQ(StatName(Path("b"), replaced), ENOENT);
  EXPECT_EQ(ReadFile(folder_ / "a2"), "first");

  ASSERT_EQ(Unlink(Path("a2")), 0);
  EXPECT_EQ(Unlink(Path("a2")), ENOENT);
  EXPECT_EQ(SyncFolder(folder_.path().string()), 0);
  std::vector<std::string> names;
  ASSERT_EQ(ListFolder(folder_.path().string(), names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"a"});
  EXPECT_EQ(ListFolder(Path("gone"), names), ENOENT);
  EXPECT_EQ(MayWrite(Path("a")), 0);
}

}  // namespace
}  // namespace sigilero::fs
