// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "documents/own_links.h"

namespace sigilero {
namespace {

constexpr char kOpenFailed[] = "No se puede abrir el archivo";
constexpr char kReadFailed[] = "No se puede leer el archivo";
constexpr char kCreateFailed[] = "No se puede crear el archivo";
constexpr char kWriteFailed[] = "No se puede escribir el archivo";

// A write's temporary file is NAME.sigilero-XXXXXX beside NAME: a name no
// user gives a file, so that removing leftovers never takes one of theirs.
constexpr char kTempInfix[] = ".sigilero-";
constexpr int kTempRandomLength = 6;
constexpr char kTempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

enum class Direction { kReading, kWriting };

// The cause of a failed call, in words of our own (the system's texts are
// English on most desktops).
QString Reason(int error, Direction direction) {
  switch (error) {
    case ENOSPC:
      return QStringLiteral("No queda espacio en el disco.");
    case EDQUOT:
      return QStringLiteral("Se ha agotado el espacio de disco asignado al usuario.");
    case EFBIG:
      return QStringLiteral("El archivo supera el tamaño máximo permitido.");
    case EACCES:
      return QStringLiteral("No tiene permiso de acceso al archivo o a su carpeta.");
    case EPERM:
      return QStringLiteral(
          "Operación no permitida: el archivo está protegido o es de otro "
          "usuario.");
    case EROFS:
      return QStringLiteral("El disco es de solo lectura.");
    case EISDIR:
      return QStringLiteral("Es una carpeta, no un archivo.");
    case ENOTDIR:
      return QStringLiteral("Una parte de la ruta es un archivo, no una carpeta.");
    case ENOENT:
      return direction == Direction::kReading ? QStringLiteral("El archivo no existe.")
                                              : QStringLiteral("La carpeta no existe.");
    case ENAMETOOLONG:
      return QStringLiteral("El nombre es demasiado largo.");
    case ELOOP:
      return QStringLiteral("Hay demasiados enlaces simbólicos seguidos.");
    case EIO:
      return QStringLiteral("Error de lectura o escritura en el disco.");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("Hay demasiados archivos abiertos.");
    case ENOMEM:
      return QStringLiteral("No queda memoria libre.");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("El archivo está en uso.");
    default:
      return QStringLiteral("Error del sistema número %1.").arg(error);
  }
}

// What a failure says: "No se puede ..." and the file as the caller named it.
struct Report {
  const char* what;
  QString path;
  Direction direction = Direction::kWriting;
};

[[noreturn]] void Fail(const Report& report, const QString& reason) {
  throw std::runtime_error(
      QStringLiteral("%1 \"%2\": %3")
          .arg(QString::fromUtf8(report.what), QDir::toNativeSeparators(report.path), reason)
          .toStdString());
}

[[noreturn]] void Fail(const Report& report, int error) {
  Fail(report, Reason(error, report.direction));
}

// What stands at a name where a regular file is wanted.
QString NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("Es una carpeta, no un archivo.");
  if (S_ISFIFO(mode)) return QStringLiteral("Es una tubería (FIFO), no un archivo.");
  if (S_ISSOCK(mode)) return QStringLiteral("Es un socket, no un archivo.");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("Es un dispositivo, no un archivo.");
  return QStringLiteral("No es un archivo normal.");
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return QStringLiteral(".");
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  // Closes now; some file systems report a failed write only here.
  int Close() {
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const Report& report) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t chunk = std::min<size_t>(bytes.size() - done, SSIZE_MAX);
    const ssize_t wrote = ::write(fd, bytes.data() + done, chunk);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) Fail(report, errno);
    if (wrote == 0) Fail(report, ENOSPC);  // nothing taken: no room
    done += static_cast<size_t>(wrote);
  }
}

// The file a write replaces: `path`, or the end of its symbolic links.
struct Target {
  QString path;
  std::optional<struct stat> info;  // when it exists
};

Target Resolve(const QString& path, FileKind kind, Direction direction) {
  const Report report{direction == Direction::kReading ? kOpenFailed : kWriteFailed, path,
                      direction};
  // A document's links are followed whoever owns them, as editors do.
  const LinkEnd end =
      FollowLinks(Native(path).toStdString(),
                  kind == FileKind::kPrivate ? std::optional<uid_t>(geteuid()) : std::nullopt);
  const QString reached = QFile::decodeName(QByteArray::fromStdString(end.path));
  if (!end.foreign_link.empty()) {
    // The rule the kernel applies to links in shared sticky folders, here
    // for every folder: another user's link may lead anywhere the user can
    // read or write.
    const QString link =
        QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(end.foreign_link)));
    throw std::runtime_error(
        (direction == Direction::kReading
             ? QStringLiteral("No se lee «%1»: es un enlace simbólico de otro usuario.")
             : QStringLiteral("No se escribe «%1»: es un enlace simbólico de otro usuario."))
            .arg(link)
            .toStdString());
  }
  if (end.error == ENOENT || end.error == ENOTDIR) return {reached, std::nullopt};  // not there
  if (end.error != 0) Fail(report, end.error);
  return {reached, end.info};
}

// A name for a temporary file beside `final_path`: NAME.sigilero-XXXXXX.
QString TempName(const QString& final_path) {
  static thread_local std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<size_t> letter(0, sizeof(kTempLetters) - 2);
  QString name = final_path + QString::fromLatin1(kTempInfix);
  for (int i = 0; i < kTempRandomLength; ++i) name += QLatin1Char(kTempLetters[letter(random)]);
  return name;
}

// A temporary file beside its final name, removed unless it was committed.
class TempFile {
 public:
  TempFile(const QString& final_path, mode_t mode, Report report) : report_(std::move(report)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QString candidate = TempName(final_path);
      const int fd =
          open(Native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) {
        fd_ = fd;
        path_ = candidate;
        return;
      }
      if (errno != EEXIST) Fail(report_, errno);
    }
    Fail(report_, EEXIST);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.isEmpty()) unlink(Native(path_).constData());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // The mode whatever the umask.
  void SetMode(mode_t mode) {
    if (fchmod(fd_, mode) != 0) Fail(report_, errno);
  }

  // Writes the whole content and syncs it to the disk.
  void Write(std::string_view bytes) {
    WriteAll(fd_, bytes, report_);
    if (fsync(fd_) != 0) Fail(report_, errno);
    Descriptor file(std::exchange(fd_, -1));
    if (const int error = file.Close(); error != 0) Fail(report_, error);
  }

  void Commit(const QString& final_path) {
    if (rename(Native(path_).constData(), Native(final_path).constData()) != 0) {
      Fail(report_, errno);
    }
    path_.clear();
  }

  // Keeps the written file under its temporary name, for the caller to
  // rename or remove.
  QString Release() { return std::exchange(path_, QString()); }

 private:
  Report report_;
  int fd_ = -1;
  QString path_;
};

// After a rename, so that a power cut keeps either the old or the new file.
void SyncFolder(const QString& folder, const Report& report, int injected = 0) {
  if (injected != 0) Fail(report, injected);
  Descriptor dir(open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return;  // a folder the user may write but not read
  if (fsync(dir.get()) != 0 && errno != EINVAL) Fail(report, errno);
}

bool IsTempName(std::string_view entry, std::string_view name) {
  const std::string_view infix = kTempInfix;
  if (entry.size() != name.size() + infix.size() + kTempRandomLength) return false;
  if (entry.substr(0, name.size()) != name || entry.substr(name.size(), infix.size()) != infix) {
    return false;
  }
  const std::string_view letters = kTempLetters;
  return std::all_of(entry.end() - kTempRandomLength, entry.end(),
                     [&](char c) { return letters.find(c) != std::string_view::npos; });
}

// Removes the temporary files of writes of `name` that were killed before
// their rename: regular files of the user with our temporary names.
void RemoveLeftovers(const QString& folder, const QString& name) {
  DIR* dir = opendir(Native(folder).constData());
  if (dir == nullptr) return;
  const QByteArray native_name = Native(name);
  const std::string_view wanted(native_name.constData(), size_t(native_name.size()));
  while (const dirent* entry = readdir(dir)) {
    if (!IsTempName(entry->d_name, wanted)) continue;
    struct stat info {};
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid()) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

std::string ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail({kOpenFailed, path, Direction::kReading}, ENOENT);
  return file.readAll().toStdString();
}

// Devices and pipes the user names are written into, not replaced.
void WriteInPlace(const QString& target, std::string_view bytes, const Report& report) {
  Descriptor file(open(Native(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) Fail(report, errno);
  WriteAll(file.get(), bytes, report);
  if (const int error = file.Close(); error != 0) Fail(report, error);
}

}  // namespace

std::string ReadWholeFile(const QString& path, FileKind kind) {
  if (path.startsWith(u':')) return ReadResource(path);  // shipped inside the program
  const Report open_report{kOpenFailed, path, Direction::kReading};
  QString opened = path;
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
  if (kind == FileKind::kPrivate) {
    if (path.isEmpty()) Fail(open_report, ENOENT);
    const Target target = Resolve(path, kind, Direction::kReading);
    if (!target.info) Fail(open_report, ENOENT);
    opened = target.path;
    // Opened without waiting for a writer that a pipe would need, and then
    // checked: only a regular file is read.
    flags |= O_NONBLOCK | O_NOFOLLOW;
  }
  Descriptor file(open(Native(opened).constData(), flags));
  if (file.get() < 0) Fail(open_report, errno);
  const Report report{kReadFailed, path, Direction::kReading};
  struct stat info {};
  if (fstat(file.get(), &info) != 0) Fail(report, errno);
  if (S_ISDIR(info.st_mode)) Fail(open_report, EISDIR);
  if (kind == FileKind::kPrivate && !S_ISREG(info.st_mode))
    Fail(open_report, NotAFile(info.st_mode));
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(report, errno);
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

int OpenPrivateFile(const QString& path, int flags, QString* resolved) {
  const Target target = Resolve(path, FileKind::kPrivate, Direction::kReading);
  if (resolved != nullptr) *resolved = target.path;
  const int fd = open(Native(target.path).constData(),
                      flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  Descriptor file(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  if (!S_ISREG(info.st_mode))
    Fail({kOpenFailed, path, Direction::kReading}, NotAFile(info.st_mode));
  return file.Release();
}

namespace {

// Refuses to replace a folder, or a file the user may not write even where
// the folder would let a rename replace it.
void CheckReplaceable(const Target& target, const Report& report) {
  if (!target.info) return;
  if (S_ISDIR(target.info->st_mode)) Fail(report, EISDIR);
  if (faccessat(AT_FDCWD, Native(target.path).constData(), W_OK, AT_EACCESS) != 0) {
    Fail(report, errno);
  }
}

// The bytes of the regular file at `path`, not through a link; nothing when
// it cannot be read.
std::optional<std::string> RegularFileBytes(const QString& path) {
  Descriptor file(
      open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

// Whether two names hold the same content: one file under two names, or
// two equal regular files.
bool SameContent(const QString& a, const QString& b) {
  struct stat first {
  }, second{};
  if (lstat(Native(a).constData(), &first) != 0 || lstat(Native(b).constData(), &second) != 0 ||
      !S_ISREG(first.st_mode) || !S_ISREG(second.st_mode)) {
    return false;
  }
  if (first.st_dev == second.st_dev && first.st_ino == second.st_ino) return true;
  if (first.st_size != second.st_size) return false;
  const std::optional<std::string> bytes = RegularFileBytes(a);
  return bytes && bytes == RegularFileBytes(b);
}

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

void WriteWholeFile(const QString& path, std::string_view bytes, FileKind kind) {
  if (path.isEmpty()) Fail({kCreateFailed, path}, ENOENT);
  const Target target = Resolve(path, kind, Direction::kWriting);
  const Report report{target.info ? kWriteFailed : kCreateFailed, path};
  CheckReplaceable(target, report);
  if (target.info && !S_ISREG(target.info->st_mode) && kind == FileKind::kDocument) {
    WriteInPlace(target.path, bytes, report);
    return;
  }
  const bool keeps_mode = kind == FileKind::kDocument && target.info;
  TempFile temp(target.path, kind == FileKind::kPrivate || keeps_mode ? 0600 : 0666, report);
  if (kind == FileKind::kPrivate) temp.SetMode(0600);
  if (keeps_mode) temp.SetMode(target.info->st_mode & 0777);
  temp.Write(bytes);
  temp.Commit(target.path);
  SyncFolder(FolderOf(target.path), report);
  RemoveLeftovers(FolderOf(target.path), NameOf(target.path));
}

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
