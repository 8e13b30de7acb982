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
constexpr int kMaxLinks = 40;  // links followed before giving up, as the kernel does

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

[[noreturn]] void Fail(const Report& report, int error) {
  throw std::runtime_error(QStringLiteral("%1 \"%2\": %3")
                               .arg(QString::fromUtf8(report.what),
                                    QDir::toNativeSeparators(report.path),
                                    Reason(error, report.direction))
                               .toStdString());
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

QString ReadLink(const QString& link, const Report& report) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink(Native(link).constData(), buffer.data(), buffer.size());
    if (length < 0) Fail(report, errno);
    if (static_cast<size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<size_t>(length));
      return QFile::decodeName(QByteArray::fromStdString(buffer));
    }
    buffer.resize(buffer.size() * 2);
  }
}

Target Resolve(const QString& path, FileKind kind) {
  const Report report{kWriteFailed, path};
  QString current = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    struct stat info {};
    if (lstat(Native(current).constData(), &info) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return {current, std::nullopt};  // not there
      Fail(report, errno);
    }
    if (!S_ISLNK(info.st_mode)) return {current, info};
    // The rule the kernel applies to links in shared sticky folders, here
    // for every folder: another user's link may lead anywhere the user can
    // write.
    if (kind == FileKind::kPrivate && info.st_uid != geteuid()) {
      throw std::runtime_error(
          QStringLiteral("No se escribe «%1»: es un enlace simbólico de otro usuario.")
              .arg(QDir::toNativeSeparators(current))
              .toStdString());
    }
    const QString target = ReadLink(current, report);
    const qsizetype slash = current.lastIndexOf(u'/');
    current = target.startsWith(u'/') || slash < 0 ? target : current.left(slash + 1) + target;
  }
  Fail(report, ELOOP);
}

// A temporary file beside its final name, removed unless it was committed.
class TempFile {
 public:
  TempFile(const QString& final_path, mode_t mode, Report report) : report_(std::move(report)) {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> letter(0, sizeof(kTempLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
      QString candidate = final_path + QString::fromLatin1(kTempInfix);
      for (int i = 0; i < kTempRandomLength; ++i)
        candidate += QLatin1Char(kTempLetters[letter(random)]);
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

 private:
  Report report_;
  int fd_ = -1;
  QString path_;
};

// After a rename, so that a power cut keeps either the old or the new file.
void SyncFolder(const QString& folder, const Report& report) {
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

std::string ReadWholeFile(const QString& path, FileKind) {
  if (path.startsWith(u':')) return ReadResource(path);  // shipped inside the program
  Descriptor file(open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) Fail({kOpenFailed, path, Direction::kReading}, errno);
  const Report report{kReadFailed, path, Direction::kReading};
  struct stat info {};
  if (fstat(file.get(), &info) != 0) Fail(report, errno);
  if (S_ISDIR(info.st_mode)) Fail({kOpenFailed, path, Direction::kReading}, EISDIR);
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

void WriteWholeFile(const QString& path, std::string_view bytes, FileKind kind) {
  if (path.isEmpty()) Fail({kCreateFailed, path}, ENOENT);
  const Target target = Resolve(path, kind);
  const Report report{target.info ? kWriteFailed : kCreateFailed, path};
  if (target.info) {
    if (S_ISDIR(target.info->st_mode)) Fail(report, EISDIR);
    // A file the user may not write stays, even where the folder would let
    // a rename replace it.
    if (faccessat(AT_FDCWD, Native(target.path).constData(), W_OK, AT_EACCESS) != 0) {
      Fail(report, errno);
    }
    if (!S_ISREG(target.info->st_mode) && kind == FileKind::kDocument) {
      WriteInPlace(target.path, bytes, report);
      return;
    }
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

static void KeepEarlierVersions(const QString& path, int count) {
  if (count < 1) return;
  const Target target = Resolve(path, FileKind::kPrivate);
  if (!target.info || !S_ISREG(target.info->st_mode)) return;
  const std::string bytes = ReadWholeFile(target.path);

  // NAME.EXT gives NAME.1.EXT ... NAME.count.EXT beside it.
  const QString name = NameOf(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString stem = path.left(path.size() - name.size()) + (dot > 0 ? name.left(dot) : name);
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  const auto copy = [&](int number) { return stem + u'.' + QString::number(number) + extension; };

  // The new copy is written first, under its temporary name, so that a
  // failure leaves every name as it was.
  const QString first = copy(1);
  TempFile temp(first, 0600, {kWriteFailed, first});
  temp.SetMode(0600);
  temp.Write(bytes);
  for (int number = count - 1; number >= 1; --number) {
    // A rename replaces the name, never what a link there leads to.
    if (rename(Native(copy(number)).constData(), Native(copy(number + 1)).constData()) != 0 &&
        errno != ENOENT) {
      Fail({kWriteFailed, copy(number + 1)}, errno);
    }
  }
  temp.Commit(first);
  SyncFolder(FolderOf(first), {kWriteFailed, first});
  RemoveLeftovers(FolderOf(first), NameOf(first));
}

void WriteKeepingVersions(const QString& path, std::string_view bytes, int count,
                          const WriteStepHook&) {
  KeepEarlierVersions(path, count);
  WriteWholeFile(path, bytes, FileKind::kPrivate);
}

}  // namespace sigilero
