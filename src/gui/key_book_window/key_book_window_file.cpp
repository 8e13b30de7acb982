// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book file: the save and the load. The book's sealing and opening
// are core calls; this window writes their effects on the main window
// itself, as they were when the book passed through the main window's
// filter and cipher buttons: their cues, the text state, and the main
// window's text area trimmed, its clone field disabled and its status line
// emptied.
#include <QListWidget>
#include <QScopeGuard>
#include <optional>
#include <stdexcept>

#include "base/file_io.h"
#include "base/program_facts.h"
#include "base/utf8_view.h"
#include "cipher/messages.h"
#include "cipher/text_rules.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/platform/busy_cursor.h"
#include "gui/platform/text_codec.h"
#include "keybook/book_file.h"

using sigilero::BookChanged;
using sigilero::Cue;
using sigilero::PassOutcome;
using sigilero::TextState;
using sigilero::ToCp1252;
using sigilero::ToQString;

sigilero::BookPages KeyBookWindow::ListedPages() const {
  sigilero::BookPages pages;
  for (int page = 1; page <= sigilero::kBookPages; ++page) {
    const QListWidget* list = PageList(page);
    for (int row = 0; row < list->count(); ++row) {
      pages[static_cast<size_t>(page - 1)].push_back(ToCp1252(list->item(row)->text()));
    }
  }
  return pages;
}

void KeyBookWindow::SettleMainWindow() {
  host_.TrimWorkspace();
  host_.DisableCloneField();
  host_.ShowStatus(QString());
}

void KeyBookWindow::SalvDatClick() {
  platform_.PlayCue(Cue::BN);
  const BookChanged changed = host_.BookChangedFlag();
  if (changed == BookChanged::kNo) return;
  // Lists that were neither loaded nor started as a new list are not the
  // book: writing them would replace the stored book.
  if (!host_.IsBookOpen()) {
    throw std::runtime_error("El libro no está abierto: no se ha salvado nada.");
  }
  LockBook();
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
        sigilero::WriteKeepingVersions(host_.BookFilePath(), sealed.bytes,
                                       sigilero::kBookVersionsKept);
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
    throw std::runtime_error("El libro no se ha salvado: " + *not_saved);
  }
  book_key_ = Clave1->text();
}

void KeyBookWindow::TraerDatClick() {
  LockBook();
  // The lock stays with a book that opened.
  const auto unlock = qScopeGuard([this] {
    if (!host_.IsBookOpen()) UnlockBook();
  });
  host_.SetTextState(TextState::kEnciphered);
  sigilero::OpenedBook book;
  {
    const auto settle = qScopeGuard([this] { SettleMainWindow(); });
    const std::string bytes =
        sigilero::ReadWholeFile(host_.BookFilePath(), sigilero::FileKind::kPrivate);
    std::optional<sigilero::BusyCursor> busy;
    platform_.PlayCue(Cue::TC);  // the decipher pass's
    book = sigilero::OpenBook(bytes, ToCp1252(Clave1->text()), ToCp1252(settings_.book_clone), [&] {
      host_.ShowStatus(sigilero::FromUtf8(sigilero::msg::kProcessing));
      busy.emplace();
    });
    if (book.verdict == sigilero::BookVerdict::kConversionError) {
      throw std::runtime_error(book.message);
    }
    if (book.deciphered) {
      host_.SetTextState(TextState::kDeciphered);
      platform_.PlayCue(Cue::TC);
    }
  }
  if (book.verdict != sigilero::BookVerdict::kOpened) {
    L4->setText(QStringLiteral("                   ") +
                sigilero::FromUtf8(sigilero::kWrongAccessKey));
    return;
  }
  if (!UnopenedEditsMayBeReplaced()) return;
  unopened_edits_ = false;
  book_key_ = Clave1->text();
  L4->setText(QStringLiteral("                    _Clave Correcta !!!"));
  for (int page = 1; page <= sigilero::kBookPages; ++page) {
    QListWidget* list = PageList(page);
    const QSignalBlocker blocker(list);
    list->clear();
    // The lines come in their sorted place, letter case ignored. Each page's
    // lines go as soon as the list holds them: a large book is not held
    // twice.
    std::vector<std::string>& lines = book.pages[static_cast<size_t>(page - 1)];
    for (const std::string& line : lines) list->addItem(ToQString(line));
    std::vector<std::string>().swap(lines);
  }
  host_.SetBookOpen(true);
  ShowPage(1);
  ButtEnabTrue();
}
