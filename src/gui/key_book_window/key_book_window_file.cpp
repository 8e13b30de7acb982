// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book file: the save and the load. The book's sealing and opening
// are core calls; this window writes their effects on the main window
// itself, as they were when the book passed through the main window's
// filter and cipher buttons: their cues, the text state, and the main
// window's text area trimmed, its clone field disabled and its status line
// emptied.
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <optional>
#include <span>
#include <stdexcept>

#include "base/book_check.h"
#include "base/book_versions.h"
#include "base/file_io.h"
#include "base/private_file.h"
#include "base/program_facts.h"
#include "base/utf8_view.h"
#include "cipher/messages.h"
#include "cipher/text_rules.h"
#include "gui/key_book_window/entry_list_model.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/platform/busy_cursor.h"
#include "gui/platform/text_codec.h"
#include "keybook/book_file.h"
#include "keybook/book_messages.h"
#include "keybook/book_opening.h"

using sigilero::BookChanged;
using sigilero::Cue;
using sigilero::PassOutcome;
using sigilero::TextState;
using sigilero::ToCp1252;
using sigilero::ToQString;

namespace {

// The caption of the window's questions.
const QString kCaption = QStringLiteral("__Sigilero.");

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

}  // namespace

sigilero::BookPages KeyBookWindow::ListedPages() const { return pages_.Lines(); }

void KeyBookWindow::SettleMainWindow() {
  host_.SettleAfterBookFile();
  host_.ShowStatus(QString());
}

void KeyBookWindow::SalvDatClick() {
  platform_.PlayCue(Cue::BN);
  const BookChanged changed = host_.BookChangedFlag();
  if (changed == BookChanged::kNo) return;
  // Lists that were neither loaded nor started as a new list are not the
  // book: writing them would replace the stored book.
  if (!host_.IsBookOpen()) {
    throw std::runtime_error(std::string(sigilero::msg::kBookNotOpen));
  }
  // The book goes back to the file it came from, or nowhere.
  const QString file = BookFile();
  NoteBookFolder();
  LockBook(file);
  session_->CheckFolder();              // nothing is asked or written into a folder that changed
  if (!NewAccessKeyAccepted()) return;  // nothing written, the flag as it was
  host_.SetTextState(TextState::kDeciphered);
  host_.SetBookChanged(BookChanged::kNo);

  std::optional<std::string> not_saved;
  {
    const auto settle = qScopeGuard([this] { SettleMainWindow(); });
    try {
      std::optional<sigilero::BusyCursor> busy;
      platform_.PlayCue(Cue::TC);  // the ASCII filter's
      platform_.PlayCue(Cue::TC);  // the encipher pass's
      const sigilero::SealedBook sealed = sigilero::SealBook(
          ToCp1252(Clave1->text()), ToCp1252(settings_.book_clone), ListedPages(), [&] {
            host_.ShowStatus(sigilero::FromUtf8(sigilero::msg::kProcessing));
            busy.emplace();
          });
      if (sealed.kind == PassOutcome::Kind::kDone) {
        host_.SetTextState(TextState::kEnciphered);
        platform_.PlayCue(Cue::TC);
        // The book it replaces becomes the newest earlier version.
        session_->Save(sealed.bytes);
      } else {
        // The pass refused the book or failed; its message says why.
        not_saved = std::string(sigilero::Trim(sealed.message));
      }
    } catch (const std::exception& error) {
      not_saved = error.what();
    }
  }
  if (not_saved) {
    host_.SetBookChanged(changed);  // still as unsaved as before
    throw std::runtime_error(std::string(sigilero::msg::kBookNotSaved) + *not_saved);
  }
  RememberStoredBook();
}

KeyBookWindow::BookFromFile KeyBookWindow::ReadBookFile(const QString& book_file) {
  host_.SetTextState(TextState::kEnciphered);
  BookFromFile read;
  const auto settle = qScopeGuard([this] { SettleMainWindow(); });
  sigilero::BookFileRead file = session_->Read();
  read.check_differs = file.check == sigilero::BookCheck::kDiffers;
  read.no_check = file.check == sigilero::BookCheck::kNoCheck;
  read.bytes = sigilero::BytesOrThrow(std::move(file.read), Native(book_file));
  std::optional<sigilero::BusyCursor> busy;
  platform_.PlayCue(Cue::TC);  // the decipher pass's
  // Deciphered where the bytes lie: a large book is not held twice.
  read.book = sigilero::OpenBookInPlace(
      std::span<char>(read.bytes.data(), read.bytes.size()), ToCp1252(Clave1->text()),
      ToCp1252(settings_.book_clone), read.loaded, [&] {
        host_.ShowStatus(sigilero::FromUtf8(sigilero::msg::kProcessing));
        busy.emplace();
      });
  if (read.book.verdict == sigilero::BookVerdict::kConversionError) {
    throw std::runtime_error(read.book.message);
  }
  if (read.book.deciphered) {
    host_.SetTextState(TextState::kDeciphered);
    platform_.PlayCue(Cue::TC);
  }
  return read;
}

std::optional<KeyBookWindow::EarlierVersion> KeyBookWindow::NewestIntactVersion() const {
  for (int number = 1; number <= sigilero::kBookVersionsKept; ++number) {
    const sigilero::BookFileRead version = session_->ReadVersion(number);
    if (version.read.fault != sigilero::PrivateRead::Fault::kNone ||
        version.check == sigilero::BookCheck::kDiffers) {
      continue;
    }
    sigilero::OpenedBook opened = sigilero::OpenBook(version.read.bytes, ToCp1252(Clave1->text()),
                                                     ToCp1252(settings_.book_clone));
    if (opened.verdict != sigilero::BookVerdict::kOpened || !opened.whole) continue;
    return EarlierVersion{
        QFile::decodeName(QByteArray::fromStdString(session_->VersionPath(number))),
        QDateTime::fromSecsSinceEpoch(version.modified), std::move(opened.pages)};
  }
  return std::nullopt;
}

bool KeyBookWindow::ChooseOnDamage(const QString& sentence, BookFromFile& read) {
  std::optional<EarlierVersion> version = NewestIntactVersion();
  const QString when =
      version ? version->saved.toString(QStringLiteral("dd/MM/yyyy 'a las' HH:mm")) : QString();
  QString question = sentence + QStringLiteral("\n\n");
  QStringList buttons;
  if (version) {
    question += QStringLiteral(
                    "La copia anterior más reciente que se abre con esta clave es del "
                    "%1. Abrirla no borra nada: el libro dañado se guardará como "
                    "copia anterior al salvar.")
                    .arg(when);
    buttons << QStringLiteral("Abrir la copia anterior");
  } else {
    question += QStringLiteral("No hay ninguna copia anterior que se abra con esta clave.");
  }
  buttons << QStringLiteral("Abrir igual") << QStringLiteral("Cancelar");
  const int chosen = platform_.AskAmong(this, question, kCaption, buttons);
  if (chosen < 0 || chosen == buttons.size() - 1) {
    ShowBookMessage(sentence);
    return false;
  }
  if (version && chosen == 0) {
    read.book.verdict = sigilero::BookVerdict::kOpened;
    read.version = std::move(version->pages);
    for (size_t page = 0; page < read.version.size(); ++page) {
      read.book.pages[page].assign(read.version[page].begin(), read.version[page].end());
    }
    read.book.whole = true;
    ShowBookMessage(QStringLiteral("Abierta la copia anterior del %1.").arg(when));
    read.file = sigilero::msg::UnsavedBook::File::kEarlierVersion;
    // The book on the disk is not this one: the close question asks.
    host_.SetBookChanged(BookChanged::kUnsaved);
    return true;
  }
  ShowBookMessage(sentence);
  read.file = sigilero::msg::UnsavedBook::File::kDamaged;
  // The book as it is: what the disk holds is damaged, so the close
  // question says so until the book is saved.
  host_.SetBookChanged(BookChanged::kUnsaved);
  return true;
}

void KeyBookWindow::TraerDatClick() {
  const QString file = host_.BookFilePath();
  LockBook(file);
  // The lock stays with a book that opened.
  const auto unlock = qScopeGuard([this] {
    if (!host_.IsBookOpen()) UnlockBook();
  });
  BookFromFile read = ReadBookFile(file);
  if (read.check_differs) {
    if (!ChooseOnDamage(sigilero::FromUtf8(sigilero::msg::kBookChangedOrDamaged), read)) {
      return;
    }
  } else if (read.book.verdict == sigilero::BookVerdict::kOpened && !read.book.whole) {
    const std::string_view damaged = sigilero::OpeningMessage(read.book.verdict, read.book.whole);
    if (!ChooseOnDamage(sigilero::FromUtf8(damaged), read)) return;
  }
  if (read.book.verdict != sigilero::BookVerdict::kOpened) {
    ShowBookMessage(sigilero::FromUtf8(sigilero::OpeningMessage(read.book.verdict, false)));
    return;
  }
  if (!UnopenedEditsMayBeReplaced()) return;
  const bool sound = !read.check_differs && read.book.whole;
  // Sound as far as it shows; without a check file, nothing tells whether
  // it changed outside the program, and the message says so.
  if (sound) {
    ShowBookMessage(sigilero::FromUtf8(read.no_check
                                           ? sigilero::msg::kBookWithoutCheck
                                           : sigilero::OpeningMessage(read.book.verdict, true)));
  }
  SetBookFile(file);
  ShowOpenedBook(read.book.pages);
  // What the disk holds is damaged or another version: the close question
  // says so until the book is saved.
  file_holds_ = read.file;
}

void KeyBookWindow::ShowOpenedBook(const sigilero::BookPageViews& pages) {
  unopened_edits_ = false;
  for (int page = 1; page <= sigilero::kBookPages; ++page) {
    const QSignalBlocker blocker(PageList(page)->selectionModel());
    // The lines come in their sorted place, letter case ignored.
    models_[static_cast<size_t>(page)]->Replace(
        [&] { pages_.Assign(page, pages[static_cast<size_t>(page - 1)]); });
  }
  RememberStoredBook();
  host_.SetBookOpen(true);
  ShowBook(true);
}

// ---- The book file's lock --------------------------------------------------

void KeyBookWindow::LockBook(const QString& book_file) {
  if (book_file.isEmpty()) {
    throw std::runtime_error(
        "No hay carpeta de trabajo Sigilo_R propia: la de su carpeta de documentos no es suya.");
  }
  if (session_ == nullptr || session_->book() != Native(book_file)) {
    auto session = std::make_unique<sigilero::BookSession>(Native(book_file));
    session->Lock();
    session_ = std::move(session);
  }
  session_->Lock();
}

void KeyBookWindow::UnlockBook() { session_.reset(); }

QString KeyBookWindow::BookFile() const {
  return book_file_.isEmpty() ? host_.BookFilePath() : book_file_;
}

void KeyBookWindow::SetBookFile(const QString& book_file) {
  book_file_ = book_file;
  folder_told_.clear();
}

void KeyBookWindow::NoteBookFolder() {
  if (book_file_.isEmpty() || !host_.IsBookOpen()) return;
  const QString found = FolderOf(host_.BookFilePath());
  const QString own = FolderOf(book_file_);
  if (found == own || found == folder_told_) return;
  // A book whose folder is gone is in no folder: the save says so.
  if (!QFileInfo(own).isDir()) return;
  folder_told_ = found;
  ShowBookMessage(
      QStringLiteral("El libro abierto sigue en «%1».").arg(QDir::toNativeSeparators(own)));
}
