// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_versions.h"

#include <array>
#include <cerrno>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/book_check.h"
#include "base/file_steps.h"
#include "base/system.h"
#include "keybook/sha256.h"

namespace sigilero {

using namespace file_steps;

namespace {

// Errors of link() that mean "no hard links here": the file system has
// none, or the two names are on different file systems.
bool NoHardLinks(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EMLINK ||
         error == ENOSYS;
}

// 0 when something is at the name, ENOENT when nothing is, else the
// look-up's own error.
int Presence(const std::string& name) {
  fs::Status status;
  const int error = fs::StatName(name, status);
  return error == ENOTDIR ? ENOENT : error;
}

// Whether something is at the name; a look-up that fails otherwise stops
// the save rather than take a name for empty.
bool Exists(const std::string& name) {
  const int error = Presence(name);
  if (error != 0 && error != ENOENT) Fail({kWriteFailed, name}, error);
  return error == 0;
}

// The digest a check file holds, or nothing.
std::optional<std::string> HeldDigestAt(const std::string& check) {
  const std::optional<std::string> bytes = RegularFileBytes(check);
  if (!bytes) return std::nullopt;
  return HeldDigest(*bytes);
}

// The two series of names that a save moves up together: the files and
// their check files.
enum Series { kFiles = 0, kChecks = 1 };
constexpr std::array<Series, 2> kBothSeries = {kFiles, kChecks};

// The earlier versions of a file, NAME.1.EXT (the newest) to NAME.n.EXT,
// moved up by a save, each with its check file. Slot 0 is the file itself
// (the end of the user's own links), slot k the k-th version beside the
// name the caller gave.
class VersionShelf {
 public:
  VersionShelf(const std::string& file, const std::string& path, int count,
               const WriteStepHook& hook)
      : hook_(hook) {
    names_[kFiles].push_back(file);
    for (int number = 1; number <= count; ++number) {
      names_[kFiles].push_back(VersionFilePath(path, number));
    }
    for (const std::string& name : names_[kFiles]) names_[kChecks].push_back(CheckFilePath(name));
    top_ = count;
    lowest_changed_ = {top_ + 1, top_ + 1};
  }
  VersionShelf(const VersionShelf&) = delete;
  VersionShelf& operator=(const VersionShelf&) = delete;

  // The digests that the check files of the file and its versions hold:
  // bytes with one of them were written by the program.
  std::set<std::string> HeldDigests() const {
    std::set<std::string> digests;
    for (const std::string& check : names_[kChecks]) {
      if (std::optional<std::string> digest = HeldDigestAt(check)) digests.insert(*digest);
    }
    return digests;
  }

  // Moves every version and its check file up by one name and keeps the
  // file as version 1; when it throws, every earlier version is still
  // there, each under a version name of its own.
  void MoveUp() {
    FindTop();
    try {
      for (const Series series : kBothSeries) {
        const std::string& top = Name(series, top_);
        if (Exists(top)) spare_[series] = Aside(top, top, series == kFiles ? "keep" : "keep check");
      }
      // The book itself becomes version 1 as it is: owner only.
      fs::File book;
      fs::Status status;
      if (fs::OpenRead(Name(kFiles, 0), book) == 0 && fs::StatOpen(book, status) == 0 &&
          (status.permissions & 077) != 0) {
        fs::SetPermissions(book, status.permissions & 0700);
      }
      book.Close();
      for (int to = top_; to >= 1; --to) {
        for (const Series series : kBothSeries) MoveOne(series, to);
      }
      SyncFolder(FolderOf(Name(kFiles, 1)), {kWriteFailed, Name(kFiles, 1)},
                 Injected("sync versions"));
    } catch (...) {
      PutBack();
      throw;
    }
  }

  // The file itself, or its check file, has been replaced: putting back now
  // includes it.
  void Replaced(Series series) { lowest_changed_[size_t(series)] = 0; }

  // Puts every name moved so far back as it was, from the newest up, each
  // by renaming the name above it, which holds its old content: no new
  // link or copy is needed, so a disk that has filled up does not stop it.
  // Should a rename fail all the same, the name takes that content by a
  // link or a copy instead, and the name above keeps a second copy until
  // its own turn: the order stays. Only when even that fails does the
  // putting back stop there, every version still under a name of its own
  // and the one that failed missing, which the next save sees.
  void PutBack() noexcept {
    for (const Series series : kBothSeries) {
      for (int slot = lowest_changed_[size_t(series)]; slot <= top_; ++slot) {
        const std::string& name = Name(series, slot);
        std::string& spare = spare_[size_t(series)];
        const std::string from = slot < top_ ? Name(series, slot + 1) : spare;
        if (from.empty() || Presence(from) == ENOENT) {
          // Nothing was there before.
          if (slot == top_ || series == kChecks) fs::Unlink(name);
          continue;
        }
        const int error =
            Injected(series == kFiles ? "put back " + std::to_string(slot) : std::string());
        if ((error == 0 && fs::Rename(from, name) == 0) || Duplicate(from, name)) {
          if (slot == top_ && Presence(spare) == 0) fs::Unlink(spare);
          if (slot == top_) spare.clear();
          continue;
        }
        // The spare, if it is still held, stays under its temporary name.
        if (series == kFiles) spare.clear();
        break;
      }
    }
    for (std::string& spare : spare_) {
      if (!spare.empty()) fs::Unlink(std::exchange(spare, std::string()));
    }
    lowest_changed_ = {top_ + 1, top_ + 1};
  }

  // Drops the oldest version, kept until the save was done, and what killed
  // saves left; gives each version whose bytes the program wrote (one of
  // `digests`) a check file that holds its own digest.
  void Finish(const std::set<std::string>& digests) {
    if (Injected("drop") == 0) {
      for (std::string& spare : spare_) {
        if (!spare.empty()) fs::Unlink(std::exchange(spare, std::string()));
      }
    }
    for (size_t slot = 1; slot < names_[kFiles].size(); ++slot) {
      SettleCheck(names_[kFiles][slot], names_[kChecks][slot], digests);
    }
    for (const Series series : kBothSeries) {
      for (size_t slot = 1; slot < names_[series].size(); ++slot) {
        RemoveLeftovers(FolderOf(names_[series][slot]), NameOf(names_[series][slot]));
      }
    }
  }

 private:
  int Injected(const std::string& step) const { return hook_ && !step.empty() ? hook_(step) : 0; }

  const std::string& Name(Series series, int slot) const {
    return names_[size_t(series)][size_t(slot)];
  }

  // Slot `to` takes what slot `to - 1` holds.
  void MoveOne(Series series, int to) {
    const std::string& name = Name(series, to);
    const std::string& below = Name(series, to - 1);
    const std::string number = std::to_string(to);
    if (series == kChecks && !Exists(below)) {
      // A version from before check files: it moves up without one, and
      // the check file in its way went up with its own version.
      if (Exists(name)) {
        if (const int error = fs::Unlink(name); error != 0) Fail({kWriteFailed, name}, error);
      }
      lowest_changed_[kChecks] = to;
      return;
    }
    const std::string moved =
        Aside(below, name, (series == kFiles ? "link " : "link check ") + number);
    const Report report{kWriteFailed, name};
    int error = Injected((series == kFiles ? "move " : "move check ") + number);
    if (error == 0) error = fs::Rename(moved, name);
    if (error != 0) {
      fs::Unlink(moved);
      Fail(report, error);
    }
    // Two names of one file: the rename left the second one.
    if (Presence(moved) == 0) fs::Unlink(moved);
    lowest_changed_[size_t(series)] = to;
  }

  // `name` takes `from`'s content where a rename could not move it: the
  // name removed, then a hard link or a copy made there.
  bool Duplicate(const std::string& from, const std::string& name) noexcept {
    const std::optional<std::string> bytes = RegularFileBytes(from);
    if (!bytes) return false;
    const int gone = fs::Unlink(name);
    if (gone != 0 && gone != ENOENT) return false;
    if (fs::Link(from, name) == 0) return true;
    fs::File copy;
    if (fs::CreateExclusive(name, copy) != 0) return false;
    if (fs::WriteAll(copy, *bytes) != 0 || fs::Sync(copy) != 0 || copy.Close() != 0) {
      fs::Unlink(name);
      return false;
    }
    return true;
  }

  // A version the program wrote gets a check file that holds its digest:
  // a kill between a version's move and its check file's left the one
  // below's, and a killed save's check file may have moved up with the
  // book it did not replace. A check file of no version goes.
  void SettleCheck(const std::string& file, const std::string& check,
                   const std::set<std::string>& digests) const {
    const std::optional<std::string> bytes = RegularFileBytes(file);
    if (!bytes) {
      if (Presence(file) == ENOENT && Presence(check) == 0) fs::Unlink(check);
      return;
    }
    const std::string digest = Sha256Hex(*bytes);
    if (digests.count(digest) == 0 || HeldDigestAt(check) == digest) return;
    // The save is done: a check file that cannot be written now is the
    // next save's to settle.
    try {
      ReplacePrivateFile(check, CheckFileContent(*bytes));
    } catch (const std::exception&) {
    }
  }

  // The highest name that takes a version: the first missing one, or the
  // first that holds what the one below holds (a save killed halfway left
  // it so; nothing is lost by writing over it), else the last. Another
  // user's link or a folder at a version's name or its check file's stops
  // the save, named.
  void FindTop() {
    for (int slot = 0; slot <= top_; ++slot) {
      for (const Series series : kBothSeries) {
        if (slot == 0 && series == kFiles) continue;  // the caller's
        const std::string& name = Name(series, slot);
        fs::Status status;
        const int error = fs::StatName(name, status);
        if (error == ENOENT || error == ENOTDIR) continue;
        if (error != 0) Fail({kWriteFailed, name}, error);
        if (status.kind == fs::Kind::kSymlink && !status.owned_by_user) {
          FailForeignLink(name, Direction::kWriting);
        }
        if (status.kind == fs::Kind::kDirectory) Fail({kWriteFailed, name}, EISDIR);
      }
    }
    for (int slot = 1; slot < int(names_[kFiles].size()); ++slot) {
      const std::string& name = Name(kFiles, slot);
      if (!Exists(name) || SameContent(Name(kFiles, slot - 1), name)) {
        top_ = slot;
        break;
      }
    }
    lowest_changed_ = {top_ + 1, top_ + 1};
  }

  // A second name for `from`'s content beside `beside`: a hard link, or a
  // copy where the file system has none.
  std::string Aside(const std::string& from, const std::string& beside,
                    const std::string& step) const {
    const Report report{kWriteFailed, beside};
    int error = step.empty() ? 0 : Injected(step);
    for (int attempt = 0; error == 0 && attempt < 100; ++attempt) {
      const std::string name = TempName(beside);
      error = fs::Link(from, name);
      if (error == 0) return name;
      if (error == EEXIST) error = 0;
    }
    if (!NoHardLinks(error)) Fail(report, error == 0 ? EEXIST : error);
    const std::optional<std::string> bytes = RegularFileBytes(from);
    if (!bytes) Fail(report, EIO);
    TempFile copy(beside, report);
    copy.Write(*bytes);
    return copy.Release();
  }

  const WriteStepHook& hook_;
  std::array<std::vector<std::string>, 2> names_;
  int top_ = 0;                          // the highest name that takes a version
  std::array<int, 2> lowest_changed_{};  // names from here to top_ hold their new content
  std::array<std::string, 2> spare_;     // what top_ held, until the save is done
};

}  // namespace

void WriteKeepingVersions(const std::string& path, std::string_view bytes, int count,
                          const WriteStepHook& hook) {
  const auto injected = [&hook](std::string_view step) { return hook ? hook(step) : 0; };
  if (path.empty()) Fail({kCreateFailed, path}, ENOENT);
  const Target target = Resolve(path, Links::kOwnOnly, Direction::kWriting);
  const Report report{target.info ? kWriteFailed : kCreateFailed, path};
  CheckReplaceable(target, report);
  const bool replaces_a_file = target.info && target.info->kind == fs::Kind::kRegular;
  const std::string check = CheckFilePath(target.path);
  const std::string check_content = CheckFileContent(bytes);
  const Report check_report{kWriteFailed, check};
  // The check file's name takes no folder or another user's link.
  if (const std::optional<fs::Status> at =
          Resolve(check, Links::kOwnOnly, Direction::kWriting).info;
      at && at->kind == fs::Kind::kDirectory) {
    Fail(check_report, EISDIR);
  }

  // The same bytes as on the disk: nothing to write, and every earlier
  // version stays where it is. Only a missing or stale check file is
  // written.
  if (replaces_a_file) {
    const std::optional<std::string> on_disk = RegularFileBytes(target.path);
    if (on_disk && *on_disk == bytes) {
      if (RegularFileBytes(check) != check_content) ReplacePrivateFile(check, check_content);
      return;
    }
  }

  std::optional<VersionShelf> shelf;
  std::set<std::string> digests;
  if (count >= 1 && replaces_a_file) {
    shelf.emplace(target.path, path, count, hook);
    digests = shelf->HeldDigests();
    // A save killed before its last rename left the book with the check
    // file of the book it did not write: the book's own digest goes into
    // it before it moves up with the book as version 1's.
    if (const std::optional<std::string> old_bytes = RegularFileBytes(target.path)) {
      const std::string old_digest = Sha256Hex(*old_bytes);
      if (digests.count(old_digest) != 0 && HeldDigestAt(check) != old_digest) {
        ReplacePrivateFile(check, CheckFileContent(*old_bytes));
      }
    }
    digests.insert(Sha256Hex(bytes));
  }

  // 1. The new content and its check file, whole and on the disk, under
  // temporary names.
  TempFile temp(target.path, report);
  if (const int error = injected("write")) Fail(report, error);
  temp.Write(bytes);
  TempFile temp_check(check, check_report);
  if (const int error = injected("write check")) Fail(check_report, error);
  temp_check.Write(check_content);

  // 2. The versions move up, the present file becoming version 1.
  if (shelf) shelf->MoveUp();

  // 3. The new check file, then the new file take their names: a save cut
  // short between the two leaves the old file with the new check file, and
  // the old one's check file as version 1's, which the check accepts.
  try {
    if (const int error = injected("replace check")) Fail(check_report, error);
    temp_check.Commit(check);
    if (shelf) shelf->Replaced(kChecks);
    if (const int error = injected("replace")) Fail(report, error);
    temp.Commit(target.path);
    if (shelf) shelf->Replaced(kFiles);
    SyncFolder(FolderOf(target.path), report, injected("sync"));
  } catch (...) {
    if (shelf) {
      shelf->PutBack();
    } else if (!replaces_a_file) {
      // Nothing was there: neither the new file nor its check file stays.
      if (temp.path().empty()) fs::Unlink(target.path);
      fs::Unlink(check);
    }
    throw;
  }
  if (shelf) shelf->Finish(digests);
  RemoveLeftovers(FolderOf(target.path), NameOf(target.path));
  RemoveLeftovers(FolderOf(check), NameOf(check));
}

}  // namespace sigilero
