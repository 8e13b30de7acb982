// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/working_folder.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <string>
#include <string_view>

#include "base/program_facts.h"
#include "base/utf8_view.h"
#include "documents/folder_search.h"
#include "documents/own_links.h"

namespace sigilero {
namespace {

// The user's own group, which nobody else is in: a folder that only it may
// write besides the user is still the user's alone (umask 002 desktops).
bool IsUsersPrivateGroup(gid_t gid) {
  const passwd* user = getpwuid(geteuid());
  const group* found = getgrgid(gid);
  if (user == nullptr || found == nullptr || user->pw_gid != gid) return false;
  const std::string_view name = user->pw_name;
  if (name != found->gr_name) return false;
  for (char** member = found->gr_mem; *member != nullptr; ++member) {
    if (name != *member) return false;
  }
  return true;
}

// A Sigilo_R that is the user's: a real folder, or the user's own link to
// one, owned by the user (or by root) and that nobody else may write. One
// planted by another user beside a folder that others can write (say
// /tmp/x) would take the user's book and documents, or hand the user a
// book that its planter wrote.
bool IsOwnFolder(const std::string& candidate) {
  const LinkEnd end = FollowLinks(candidate, geteuid());
  if (!end.foreign_link.empty() || end.error != 0 || !S_ISDIR(end.info.st_mode)) return false;
  if (end.info.st_uid != geteuid() && end.info.st_uid != 0) return false;
  if ((end.info.st_mode & S_IWOTH) != 0) return false;
  return (end.info.st_mode & S_IWGRP) == 0 || IsUsersPrivateGroup(end.info.st_gid);
}

// Sigilo_R in the user's documents folder, unless something that is not the
// user's own folder stands there: that is passed over as any other, and
// then there is no working folder.
QString FallbackFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  const QString folder = QDir::cleanPath(QDir(docs).filePath(FromUtf8(kWorkingFolderName)));
  struct stat info {};
  if (lstat(QFile::encodeName(folder).constData(), &info) == 0 &&
      !IsOwnFolder(QFile::encodeName(folder).toStdString())) {
    return {};
  }
  return folder;
}

}  // namespace

QString FindWorkingFolder() {
  const std::string found = SearchWorkingFolder(QDir::currentPath().toStdString(),
                                                qEnvironmentVariable("PATH").toStdString(),
                                                QDir::listSeparator().toLatin1(), IsOwnFolder);
  if (!found.empty()) return QString::fromStdString(found);
  // Nothing beside us: keep the documents and the key book in the user's
  // documents folder rather than in the root of the file system.
  return FallbackFolder();
}

QString EnsureWorkingFolder() {
  const QString folder = FindWorkingFolder();
  if (!folder.isEmpty() && !QDir(folder).exists()) {
    // The documents folder as the desktop would make it; ours holds the key
    // book and the user's documents: owner only, whatever the umask.
    QDir().mkpath(QFileInfo(folder).path());
    const QByteArray native = QFile::encodeName(folder);
    if (mkdir(native.constData(), 0700) == 0) chmod(native.constData(), 0700);
  }
  return folder;
}

QString BookFilePath(const QString& working_folder) {
  if (working_folder.isEmpty()) return {};  // never the root folder's
  return working_folder + QDir::separator() + FromUtf8(kBookFileName);
}

}  // namespace sigilero
