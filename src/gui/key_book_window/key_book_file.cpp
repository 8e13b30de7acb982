// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/key_book_window/key_book_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "base/book_check.h"
#include "base/private_file.h"
#include "base/program_facts.h"

namespace {

// Holds the book session and remembers which file the open book is fixed to. Lock creates
// session_, which Read and NewestIntactVersion use without a null test, so it comes first; Unlock
// drops it. SetFile fixes the path that File then prefers to the one found, and FolderNotice
// reports when their folders differ.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

}  // namespace

void KeyBookFile::Lock(const QString& book_file) {
  if (book_file.isEmpty()) {
    throw std::runtime_error(
        "No hay carpeta de trabajo Sigilo_R propia: la de su carpeta de documentos no es suya.");
  }
  if (session_ == nullptr || session_->book() != Native(book_file)) {
    // Locked before it replaces session_: if Lock throws, the earlier session stays in place.
    auto session = std::make_unique<sigilero::BookSession>(Native(book_file));
    session->Lock();
    session_ = std::move(session);
  }
  session_->Lock();
}

void KeyBookFile::Unlock() { session_.reset(); }

QString KeyBookFile::File(const QString& found) const {
  return book_file_.isEmpty() ? found : book_file_;
}

void KeyBookFile::SetFile(const QString& book_file) {
  book_file_ = book_file;
  // Forgotten with the change of book, so a folder already told can be told again for this one.
  folder_told_.clear();
}

QString KeyBookFile::FolderNotice(const QString& found) {
  if (book_file_.isEmpty()) return {};
  const QString found_folder = FolderOf(found);
  const QString own = FolderOf(book_file_);
  // Just the last folder told is kept: finding A, B, then A gives three notices.
  if (found_folder == own || found_folder == folder_told_) return {};
  // A book whose folder is gone is in no folder: the save says so.
  if (!QFileInfo(own).isDir()) return {};
  // Set after the folder test, so a missing own folder does not use up the notice.
  folder_told_ = found_folder;
  return QStringLiteral("El libro abierto sigue en «%1».").arg(QDir::toNativeSeparators(own));
}

KeyBookFile::Bytes KeyBookFile::Read() const {
  sigilero::BookFileRead file = session_->Read();
  Bytes read;
  read.check = file.check;
  read.bytes = sigilero::BytesOrThrow(std::move(file.read), session_->book());
  return read;
}

std::optional<KeyBookFile::EarlierVersion> KeyBookFile::NewestIntactVersion(
    const std::string& access_key, const std::string& book_clone) const {
  for (int number = 1; number <= sigilero::kBookVersionsKept; ++number) {
    const sigilero::BookFileRead version = session_->ReadVersion(number);
    // Of the check results, only kDiffers rules a version out here; others go on to OpenBook,
    // which must open it whole.
    if (version.read.fault != sigilero::PrivateRead::Fault::kNone ||
        version.check == sigilero::BookCheck::kDiffers) {
      continue;
    }
    sigilero::OpenedBook opened = sigilero::OpenBook(version.read.bytes, access_key, book_clone);
    if (opened.verdict != sigilero::BookVerdict::kOpened || !opened.whole) continue;
    return EarlierVersion{
        QFile::decodeName(QByteArray::fromStdString(session_->VersionPath(number))),
        QDateTime::fromSecsSinceEpoch(version.modified), std::move(opened.pages)};
  }
  return std::nullopt;
}
