#include "base/working_folder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/program_facts.h"
#include "base/utf8_view.h"
#include "documents/folder_search.h"

namespace sigilero {
namespace {

QString FallbackFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  return QDir::cleanPath(QDir(docs).filePath(FromUtf8(kWorkingFolderName)));
}

}  // namespace

QString FindWorkingFolder() {
  const std::string found = SearchWorkingFolder(QDir::currentPath().toStdString(),
                                                qEnvironmentVariable("PATH").toStdString(),
                                                QDir::listSeparator().toLatin1());
  if (!found.empty()) return QString::fromStdString(found);
  // Nothing beside us: keep the documents and the key book in the user's
  // documents folder rather than in the root of the file system.
  return FallbackFolder();
}

QString EnsureWorkingFolder() {
  const QString folder = FindWorkingFolder();
  if (!QDir(folder).exists()) {
    // The documents folder as the desktop would make it; ours holds the key
    // book and the user's documents: owner only, whatever the umask.
    QDir().mkpath(QFileInfo(folder).path());
    const QByteArray native = QFile::encodeName(folder);
    if (mkdir(native.constData(), 0700) == 0) chmod(native.constData(), 0700);
  }
  return folder;
}

QString BookFilePath(const QString& working_folder) {
  return working_folder + QDir::separator() + FromUtf8(kBookFileName);
}

}  // namespace sigilero
