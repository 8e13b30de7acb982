// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_steps.h"

#include <dirent.h>
#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>
#include <stdexcept>

#include "base/own_links.h"

namespace sigilero::file_steps {
namespace {

// A write's temporary file is NAME.sigilero-XXXXXX beside NAME: a name no
// user gives a file, so that removing leftovers never takes one of theirs.
constexpr char kTempInfix[] = ".sigilero-";
constexpr int kTempRandomLength = 6;
constexpr char kTempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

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

}  // namespace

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

void Fail(const Report& report, const QString& reason) {
  throw std::runtime_error(
      QStringLiteral("%1 \"%2\": %3")
          .arg(QString::fromUtf8(report.what), QDir::toNativeSeparators(report.path), reason)
          .toStdString());
}

void Fail(const Report& report, int error) { Fail(report, Reason(error, report.direction)); }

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

QString TempName(const QString& final_path) {
  static thread_local std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<size_t> letter(0, sizeof(kTempLetters) - 2);
  QString name = final_path + QString::fromLatin1(kTempInfix);
  for (int i = 0; i < kTempRandomLength; ++i) name += QLatin1Char(kTempLetters[letter(random)]);
  return name;
}

TempFile::TempFile(const QString& final_path, mode_t mode, Report report)
    : report_(std::move(report)) {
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

TempFile::~TempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.isEmpty()) unlink(Native(path_).constData());
}

void TempFile::SetMode(mode_t mode) {
  if (fchmod(fd_, mode) != 0) Fail(report_, errno);
}

void TempFile::Write(std::string_view bytes) {
  WriteAll(fd_, bytes, report_);
  if (fsync(fd_) != 0) Fail(report_, errno);
  Descriptor file(std::exchange(fd_, -1));
  if (const int error = file.Close(); error != 0) Fail(report_, error);
}

void TempFile::Commit(const QString& final_path) {
  if (rename(Native(path_).constData(), Native(final_path).constData()) != 0) {
    Fail(report_, errno);
  }
  path_.clear();
}

void SyncFolder(const QString& folder, const Report& report, int injected) {
  if (injected != 0) Fail(report, injected);
  Descriptor dir(open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return;  // a folder the user may write but not read
  if (fsync(dir.get()) != 0 && errno != EINVAL) Fail(report, errno);
}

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

void CheckReplaceable(const Target& target, const Report& report) {
  if (!target.info) return;
  if (S_ISDIR(target.info->st_mode)) Fail(report, EISDIR);
  if (faccessat(AT_FDCWD, Native(target.path).constData(), W_OK, AT_EACCESS) != 0) {
    Fail(report, errno);
  }
}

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

}  // namespace sigilero::file_steps
