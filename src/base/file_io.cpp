#include "base/file_io.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace sigilero {
namespace {

[[noreturn]] void Fail(const char* what, const QString& path, const QString& reason) {
  throw std::runtime_error(QStringLiteral("%1 \"%2\": %3")
                               .arg(QString::fromUtf8(what), QDir::toNativeSeparators(path), reason)
                               .toStdString());
}

}  // namespace

std::string ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    Fail("No se puede abrir el archivo", path, file.errorString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    Fail("No se puede leer el archivo", path, file.errorString());
  return bytes.toStdString();
}

void WriteWholeFile(const QString& path, std::string_view bytes, bool owner_only) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    Fail("No se puede crear el archivo", path, file.errorString());
  if (owner_only && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    Fail("No se puede proteger el archivo", path, file.errorString());
  }
  const auto size = static_cast<qint64>(bytes.size());
  // A buffered write that reaches the disk only in part (a full disk) fails
  // in flush(), and commit() would still put the short file in place: flush
  // first, and never commit after a failed flush.
  if (file.write(bytes.data(), size) != size || !file.flush() || !file.commit()) {
    Fail("No se puede escribir el archivo", path, file.errorString());
  }
}

}  // namespace sigilero
