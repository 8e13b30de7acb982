// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's hold on the key-book window: the one place that knows
// its type and sees in it the two things the rest of the main window knows,
// a window to show (the activation partner) and BookAtClose, which the
// close question asks.
#include <QCloseEvent>

#include "base/utf8_view.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/main_window/main_window.h"
#include "gui/platform/guarded.h"
#include "keybook/book_messages.h"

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
  // An entry typed into the key book and not confirmed is not lost unasked.
  if (BookAtClose() != nullptr && !BookAtClose()->UnconfirmedEntryMayGo()) return false;
  // Asked only when the book differs from its file, in words that say how:
  // typing the access key to open it, or an edit undone, changes nothing to
  // save. A key-book window gone cannot tell what it held from its file.
  QString question;
  if (book_changed_ == BookChanged::kUnsaved && book_open_) {
    question = BookAtClose() != nullptr
                   ? BookAtClose()->CloseQuestion()
                   : sigilero::FromUtf8(sigilero::msg::CloseQuestion({.entries_changed = true}));
  }
  if (!question.isEmpty()) {
    switch (platform_.AskSaveDiscardCancel(this, question,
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
