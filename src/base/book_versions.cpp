// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_versions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "base/file_steps.h"

namespace sigilero {

using namespace file_steps;

namespace {

// Errors of link() that mean "no hard links here": the file system has
// none, or the two names are on different file systems.
bool NoHardLinks(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EMLINK ||
         error == ENOSYS;
}

// The earlier versions of a file, NAME.1.EXT (the newest) to NAME.n.EXT,
// moved up by a save. Slot 0 is the file itself (the end of the user's own
// links), slot k the k-th version beside the name the caller gave.
class VersionShelf {
 public:
  VersionShelf(const QString& file, const QString& path, int count, const WriteStepHook& hook)
      : hook_(hook) {
    const QString name = NameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = path.left(path.size() - name.size()) + (dot > 0 ? name.left(dot) : name);
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    slots_.push_back(file);
    for (int number = 1; number <= count; ++number) {
      slots_.push_back(stem + u'.' + QString::number(number) + extension);
    }
    top_ = count;
    lowest_changed_ = top_ + 1;
  }
  VersionShelf(const VersionShelf&) = delete;
  VersionShelf& operator=(const VersionShelf&) = delete;

  // Moves every version up by one name and keeps the file as version 1;
  // when it throws, every name is as it was.
  void MoveUp() {
    FindTop();
    try {
      if (Exists(top_)) spare_ = Aside(slots_[size_t(top_)], slots_[size_t(top_)], "keep");
      // The book itself becomes version 1 as it is: owner only.
      struct stat info {};
      if (stat(Native(slots_[0]).constData(), &info) == 0 && (info.st_mode & 077) != 0) {
        chmod(Native(slots_[0]).constData(), 0600);
      }
      for (int to = top_; to >= 1; --to) {
        const QString& name = slots_[size_t(to)];
        const QString moved = Aside(slots_[size_t(to - 1)], name, "link " + std::to_string(to));
        const Report report{kWriteFailed, name};
        int error = Injected("move " + std::to_string(to));
        if (error == 0 && rename(Native(moved).constData(), Native(name).constData()) != 0) {
          error = errno;
        }
        if (error != 0) {
          unlink(Native(moved).constData());
          Fail(report, error);
        }
        lowest_changed_ = to;
      }
      SyncFolder(FolderOf(slots_[1]), {kWriteFailed, slots_[1]}, Injected("sync versions"));
    } catch (...) {
      PutBack();
      throw;
    }
  }

  // The file itself has been replaced: putting back now includes it.
  void FileReplaced() { lowest_changed_ = 0; }

  // Puts every name moved so far back as it was, from the newest up, each
  // from the name above it, which holds its old content.
  void PutBack() noexcept {
    for (int slot = lowest_changed_; slot <= top_; ++slot) {
      const QByteArray name = Native(slots_[size_t(slot)]);
      if (slot < top_) {
        try {
          const QString back = Aside(slots_[size_t(slot + 1)], slots_[size_t(slot)], {});
          if (rename(Native(back).constData(), name.constData()) != 0) {
            unlink(Native(back).constData());
          }
        } catch (const std::exception&) {  // nothing better to do: keep on
        }
      } else if (!spare_.isEmpty()) {
        rename(Native(spare_).constData(), name.constData());
        spare_.clear();
      } else {
        unlink(name.constData());
      }
    }
    if (!spare_.isEmpty()) unlink(Native(std::exchange(spare_, QString())).constData());
    lowest_changed_ = top_ + 1;
  }

  // Drops the oldest version, kept until the save was done, and what killed
  // saves left.
  void Finish() {
    if (!spare_.isEmpty() && Injected("drop") == 0) {
      unlink(Native(std::exchange(spare_, QString())).constData());
    }
    for (size_t slot = 1; slot < slots_.size(); ++slot) {
      RemoveLeftovers(FolderOf(slots_[slot]), NameOf(slots_[slot]));
    }
  }

 private:
  int Injected(const std::string& step) const { return hook_ ? hook_(step) : 0; }

  bool Exists(int slot) const {
    struct stat info {};
    return lstat(Native(slots_[size_t(slot)]).constData(), &info) == 0;
  }

  // The highest name that takes a version: the first missing one, or the
  // first that holds what the one below holds (a save killed halfway left
  // it so; nothing is lost by writing over it), else the last.
  void FindTop() {
    for (int slot = 1; slot < int(slots_.size()); ++slot) {
      const QString& name = slots_[size_t(slot)];
      struct stat info {};
      if (lstat(Native(name).constData(), &info) != 0) {
        if (errno != ENOENT) Fail({kWriteFailed, name}, errno);
        top_ = slot;
        break;
      }
      if (S_ISDIR(info.st_mode)) Fail({kWriteFailed, name}, EISDIR);
      if (SameContent(slots_[size_t(slot - 1)], name)) {
        top_ = slot;
        break;
      }
    }
    lowest_changed_ = top_ + 1;
  }

  // A second name for `from`'s content beside `beside`: a hard link, or a
  // copy where the file system has none.
  QString Aside(const QString& from, const QString& beside, const std::string& step) const {
    const Report report{kWriteFailed, beside};
    int error = step.empty() ? 0 : Injected(step);
    for (int attempt = 0; error == 0 && attempt < 100; ++attempt) {
      const QString name = TempName(beside);
      if (link(Native(from).constData(), Native(name).constData()) == 0) return name;
      if (errno != EEXIST) error = errno;
    }
    if (!NoHardLinks(error)) Fail(report, error == 0 ? EEXIST : error);
    const std::optional<std::string> bytes = RegularFileBytes(from);
    if (!bytes) Fail(report, EIO);
    TempFile copy(beside, 0600, report);
    copy.SetMode(0600);
    copy.Write(*bytes);
    return copy.Release();
  }

  const WriteStepHook& hook_;
  std::vector<QString> slots_;
  int top_ = 0;             // the highest name that takes a version
  int lowest_changed_ = 0;  // names from here to top_ hold their new content
  QString spare_;           // what top_ held, until the save is done
};

}  // namespace

void WriteKeepingVersions(const QString& path, std::string_view bytes, int count,
                          const WriteStepHook& hook) {
  const auto injected = [&hook](std::string_view step) { return hook ? hook(step) : 0; };
  if (path.isEmpty()) Fail({kCreateFailed, path}, ENOENT);
  const Target target = Resolve(path, FileKind::kPrivate, Direction::kWriting);
  const Report report{target.info ? kWriteFailed : kCreateFailed, path};
  CheckReplaceable(target, report);

  // 1. The new content, whole and on the disk, under a temporary name.
  TempFile temp(target.path, 0600, report);
  temp.SetMode(0600);
  if (const int error = injected("write")) Fail(report, error);
  temp.Write(bytes);

  // 2. The versions move up, the present file becoming version 1.
  std::optional<VersionShelf> shelf;
  if (count >= 1 && target.info && S_ISREG(target.info->st_mode)) {
    shelf.emplace(target.path, path, count, hook);
    shelf->MoveUp();
  }

  // 3. The new file takes the name.
  try {
    if (const int error = injected("replace")) Fail(report, error);
    temp.Commit(target.path);
    if (shelf) shelf->FileReplaced();
    SyncFolder(FolderOf(target.path), report, injected("sync"));
  } catch (...) {
    if (shelf) shelf->PutBack();
    throw;
  }
  if (shelf) shelf->Finish();
  RemoveLeftovers(FolderOf(target.path), NameOf(target.path));
}

}  // namespace sigilero
