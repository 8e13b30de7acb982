// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's hold on the key-book window: the one place that knows
// its type. It joins the two windows (each the other's activation partner)
// and turns the close question's two asks into the key-book window's own
// calls, so that the rest of the main window sees a window to show and one
// question to ask.
#include "base/utf8_view.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/main_window/main_window.h"
#include "keybook/book_messages.h"

void MainWindow::SetKeyBookWindow(KeyBookWindow* key_book) {
  key_book_window_ = key_book;
  activation_->SetPartner(key_book);
  if (key_book == nullptr) {
    ask_key_book_ = nullptr;
    key_book_close_question_ = nullptr;
    return;
  }
  key_book->JoinMainWindow(this);
  ask_key_book_ = [this, window = QPointer<KeyBookWindow>(key_book)](KeyBookAtClose ask) {
    // Gone: the book cannot be saved any more, no unopened edits are left,
    // and what it held cannot be told from its file.
    if (window == nullptr) return ask != KeyBookAtClose::kSaveBook;
    if (ask == KeyBookAtClose::kMayDropUnopened) return window->UnopenedEditsMayGo();
    if (ask == KeyBookAtClose::kMayDropUnconfirmed) return window->UnconfirmedEntryMayGo();
    window->SalvDatClick();
    return book_changed != sigilero::BookChanged::kUnsaved;
  };
  key_book_close_question_ = [window = QPointer<KeyBookWindow>(key_book)] {
    // Gone: what it held cannot be told from its file.
    if (window == nullptr) {
      return sigilero::FromUtf8(sigilero::msg::CloseQuestion({.entries_changed = true}));
    }
    return window->CloseQuestion();
  };
}

void MainWindow::SetKeyBookWindowMaker(std::function<KeyBookWindow*()> make_key_book_window) {
  build_key_book_window_ = [this, make = std::move(make_key_book_window)] {
    SetKeyBookWindow(make());
  };
}
