// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's hold on the key-book window: the one place that knows
// its type and sees in it the two things the rest of the main window knows,
// a window to show (the activation partner) and BookAtClose, which the
// close question asks.
#include <QCloseEvent>

#include "gui/key_book_window/key_book_window.h"
#include "gui/main_window/main_window.h"
#include "gui/platform/guarded.h"

using sigilero::BookChanged;

void MainWindow::SetKeyBookWindow(KeyBookWindow* key_book) {
  key_book_window_ = key_book;
  book_at_close_ = key_book;
  activation_->SetPartner(key_book);
}

void MainWindow::SetKeyBookWindowMaker(std::function<KeyBookWindow*()> make_key_book_window) {
  build_key_book_window_ = [this, make = std::move(make_key_book_window)] {
    SetKeyBookWindow(make());
  };
}

// ---- Closing ---------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  bool close = false;
  sigilero::RunGuarded(platform_, this, [&] { close = FormCloseQuery(); });
  if (close) {
    if (key_book_window_ != nullptr) key_book_window_->close();
    event->accept();
  } else {
    event->ignore();
  }
}

bool MainWindow::FormCloseQuery() {
  // Asked only when the book differs from its file: typing the access key
  // to open it, or an edit undone, changes nothing to save.
  if (book_changed_ == BookChanged::kUnsaved && book_open_ &&
      (BookAtClose() == nullptr || BookAtClose()->DiffersFromStoredBook())) {
    switch (platform_.AskSaveDiscardCancel(this,
                                           QStringLiteral("¿Salvar, ha añadido algo al -Libro-?"),
                                           QStringLiteral("__Texto Libro de Agentes."))) {
      case sigilero::SaveAnswer::kSave:
        // A failed save throws: the window stays open. So does a save that
        // the user stopped at its own question.
        if (KeyBook() == nullptr || !BookAtClose()->SaveBookAtClose()) return false;
        break;
      case sigilero::SaveAnswer::kDiscard:
        break;
      case sigilero::SaveAnswer::kCancel:
        return false;
    }
  } else if (BookAtClose() != nullptr && !BookAtClose()->UnopenedEditsMayGo()) {
    return false;
  }
  WriteBackup();
  return true;
}
