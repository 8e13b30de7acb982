// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_versions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/book_check.h"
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

QString CheckOf(const QString& file) {
  return QFile::decodeName(QByteArray::fromStdString(CheckFilePath(Native(file).toStdString())));
}

bool Exists(const QString& name) {
  struct stat info {};
  return lstat(Native(name).constData(), &info) == 0;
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
  VersionShelf(const QString& file, const QString& path, int count, const WriteStepHook& hook)
      : hook_(hook) {
    names_[kFiles].push_back(file);
    for (int number = 1; number <= count; ++number) {
      names_[kFiles].push_back(QFile::decodeName(
          QByteArray::fromStdString(VersionFilePath(Native(path).toStdString(), number))));
    }
    for (const QString& name : names_[kFiles]) names_[kChecks].push_back(CheckOf(name));
    top_ = count;
    lowest_changed_ = {top_ + 1, top_ + 1};
  }
  VersionShelf(const VersionShelf&) = delete;
  VersionShelf& operator=(const VersionShelf&) = delete;

  // Moves every version and its check file up by one name and keeps the
  // file as version 1; when it throws, every earlier version is still
  // there, each under a version name of its own.
  void MoveUp() {
    FindTop();
    try {
      for (const Series series : kBothSeries) {
        const QString& top = Name(series, top_);
        if (Exists(top)) spare_[series] = Aside(top, top, series == kFiles ? "keep" : "keep check");
      }
      // The book itself becomes version 1 as it is: owner only.
      struct stat info {};
      if (stat(Native(Name(kFiles, 0)).constData(), &info) == 0 && (info.st_mode & 077) != 0) {
        chmod(Native(Name(kFiles, 0)).constData(), 0600);
      }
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
  // Should a rename fail all the same, the oldest version takes the name
  // that holds a second copy of its neighbour, and the putting back stops
  // there: every version is still under a name of its own.
  void PutBack() noexcept {
    for (const Series series : kBothSeries) {
      for (int slot = lowest_changed_[size_t(series)]; slot <= top_; ++slot) {
        const QString& name = Name(series, slot);
        const QString from = slot < top_ ? Name(series, slot + 1) : spare_[size_t(series)];
        if (from.isEmpty() || !Exists(from)) {
          // Nothing was there before.
          if (slot == top_ || series == kChecks) unlink(Native(name).constData());
          continue;
        }
        const int error =
            Injected(series == kFiles ? "put back " + std::to_string(slot) : std::string());
        if (error == 0 && rename(Native(from).constData(), Native(name).constData()) == 0) {
          if (slot == top_) spare_[size_t(series)].clear();
          continue;
        }
        // Should even that fail, the oldest version stays under its
        // temporary name rather than go.
        if (series == kFiles && !KeepSpareAt(name)) spare_[kFiles].clear();
        break;
      }
    }
    for (QString& spare : spare_) {
      if (!spare.isEmpty()) unlink(Native(std::exchange(spare, QString())).constData());
    }
    lowest_changed_ = {top_ + 1, top_ + 1};
  }

  // Drops the oldest version, kept until the save was done, and what killed
  // saves left.
  void Finish() {
    if (Injected("drop") == 0) {
      for (QString& spare : spare_) {
        if (!spare.isEmpty()) unlink(Native(std::exchange(spare, QString())).constData());
      }
    }
    for (const Series series : kBothSeries) {
      for (size_t slot = 1; slot < names_[series].size(); ++slot) {
        RemoveLeftovers(FolderOf(names_[series][slot]), NameOf(names_[series][slot]));
      }
    }
  }

 private:
  int Injected(const std::string& step) const { return hook_ && !step.empty() ? hook_(step) : 0; }

  const QString& Name(Series series, int slot) const {
    return names_[size_t(series)][size_t(slot)];
  }

  // Slot `to` takes what slot `to - 1` holds.
  void MoveOne(Series series, int to) {
    const QString& name = Name(series, to);
    const QString& below = Name(series, to - 1);
    const std::string number = std::to_string(to);
    if (series == kChecks && !Exists(below)) {
      // A version from before check files: it moves up without one, and
      // the check file in its way went up with its own version.
      unlink(Native(name).constData());
      lowest_changed_[kChecks] = to;
      return;
    }
    const QString moved = Aside(below, name, (series == kFiles ? "link " : "link check ") + number);
    const Report report{kWriteFailed, name};
    int error = Injected((series == kFiles ? "move " : "move check ") + number);
    if (error == 0 && rename(Native(moved).constData(), Native(name).constData()) != 0) {
      error = errno;
    }
    if (error != 0) {
      unlink(Native(moved).constData());
      Fail(report, error);
    }
    lowest_changed_[size_t(series)] = to;
  }

  // The oldest version, kept aside, takes `name`, which holds a second copy
  // of the version below it or nothing: by a rename, a link, or else as a
  // copy written there. False when none of them worked: the spare stays.
  bool KeepSpareAt(const QString& name) noexcept {
    QString& spare = spare_[kFiles];
    if (spare.isEmpty()) return true;
    if (rename(Native(spare).constData(), Native(name).constData()) == 0) {
      spare.clear();
      return true;
    }
    const std::optional<std::string> bytes = RegularFileBytes(spare);
    if (!bytes) return false;
    unlink(Native(name).constData());
    if (link(Native(spare).constData(), Native(name).constData()) != 0) {
      Descriptor copy(
          open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
      if (copy.get() < 0) return false;
      try {
        WriteAll(copy.get(), *bytes, {kWriteFailed, name});
      } catch (const std::exception&) {
        return false;
      }
      if (fsync(copy.get()) != 0 || copy.Close() != 0) return false;
    }
    unlink(Native(std::exchange(spare, QString())).constData());
    return true;
  }

  // The highest name that takes a version: the first missing one, or the
  // first that holds what the one below holds (a save killed halfway left
  // it so; nothing is lost by writing over it), else the last. Another
  // user's link at a version's name stops the save, named.
  void FindTop() {
    for (int slot = 1; slot <= top_; ++slot) {
      for (const Series series : kBothSeries) {
        const QString& name = Name(series, slot);
        struct stat info {};
        if (lstat(Native(name).constData(), &info) == 0 && S_ISLNK(info.st_mode) &&
            info.st_uid != geteuid()) {
          throw std::runtime_error(
              QStringLiteral("No se escribe «%1»: es un enlace simbólico de otro usuario.")
                  .arg(QDir::toNativeSeparators(name))
                  .toStdString());
        }
      }
    }
    for (int slot = 1; slot < int(names_[kFiles].size()); ++slot) {
      const QString& name = Name(kFiles, slot);
      struct stat info {};
      if (lstat(Native(name).constData(), &info) != 0) {
        if (errno != ENOENT) Fail({kWriteFailed, name}, errno);
        top_ = slot;
        break;
      }
      if (S_ISDIR(info.st_mode)) Fail({kWriteFailed, name}, EISDIR);
      if (SameContent(Name(kFiles, slot - 1), name)) {
        top_ = slot;
        break;
      }
    }
    lowest_changed_ = {top_ + 1, top_ + 1};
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
  std::array<std::vector<QString>, 2> names_;
  int top_ = 0;                          // the highest name that takes a version
  std::array<int, 2> lowest_changed_{};  // names from here to top_ hold their new content
  std::array<QString, 2> spare_;         // what top_ held, until the save is done
};

}  // namespace

void WriteKeepingVersions(const QString& path, std::string_view bytes, int count,
                          const WriteStepHook& hook) {
  const auto injected = [&hook](std::string_view step) { return hook ? hook(step) : 0; };
  if (path.isEmpty()) Fail({kCreateFailed, path}, ENOENT);
  const Target target = Resolve(path, FileKind::kPrivate, Direction::kWriting);
  const Report report{target.info ? kWriteFailed : kCreateFailed, path};
  CheckReplaceable(target, report);
  const bool replaces_a_file = target.info && S_ISREG(target.info->st_mode);
  const QString check = CheckOf(target.path);
  const std::string check_content = CheckFileContent(bytes);

  // The same bytes as on the disk: nothing to write, and every earlier
  // version stays where it is. Only a missing or stale check file is
  // written.
  if (replaces_a_file) {
    const std::optional<std::string> on_disk = RegularFileBytes(target.path);
    if (on_disk && *on_disk == bytes) {
      if (RegularFileBytes(check) != check_content) {
        WriteWholeFile(check, check_content, FileKind::kPrivate);
      }
      return;
    }
  }

  // 1. The new content and its check file, whole and on the disk, under
  // temporary names.
  TempFile temp(target.path, 0600, report);
  temp.SetMode(0600);
  if (const int error = injected("write")) Fail(report, error);
  temp.Write(bytes);
  const Report check_report{kWriteFailed, check};
  TempFile temp_check(check, 0600, check_report);
  temp_check.SetMode(0600);
  if (const int error = injected("write check")) Fail(check_report, error);
  temp_check.Write(check_content);

  // 2. The versions move up, the present file becoming version 1.
  std::optional<VersionShelf> shelf;
  if (count >= 1 && replaces_a_file) {
    shelf.emplace(target.path, path, count, hook);
    shelf->MoveUp();
  }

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
      unlink(Native(check).constData());  // a check file of no file
    }
    throw;
  }
  if (shelf) shelf->Finish();
  RemoveLeftovers(FolderOf(target.path), NameOf(target.path));
  RemoveLeftovers(FolderOf(check), NameOf(check));
}

}  // namespace sigilero
