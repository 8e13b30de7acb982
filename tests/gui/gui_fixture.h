// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two windows on the offscreen platform, with the fake platform services
// and settings in a private place, for tests of the windows' behaviour.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>

#include "base/settings.h"
#include "fake_platform.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/main_window/main_window.h"
#include "gui/platform/text_codec.h"

// Failed expectations show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace sigilero::testing {

// A left click on a button, as the user makes it.
inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// The four fields of a key-book entry.
struct Entry {
  QString name, clone, key, remark;
};

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // Run inside a scratch tree: <temp>/program is the current directory and
    // <temp>/Sigilo_R the working folder beside it.
    previous_dir_ = QDir::currentPath();
    QDir(temp_.path()).mkpath(QStringLiteral("program"));
    QDir(temp_.path()).mkpath(QStringLiteral("Sigilo_R"));
    QDir::setCurrent(ProgramDir());
    settings_ = LoadSettings();
    BuildWindows();
    main_window_->FormActivate();
  }

  void TearDown() override {
    key_book_.reset();
    main_window_.reset();
    QDir::setCurrent(previous_dir_);
  }

  // Whether `window` becomes the window with the focus, soon.
  static bool BecomesActive(QWidget* window) {
    return QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
  }

  // Makes `window` the active window and lets its activation run.
  static bool Activate(QWidget* window) {
    window->activateWindow();
    return BecomesActive(window);
  }

  // The main window shown and active, as the program starts.
  void ShowMainWindow() {
    main_window_->show();
    ASSERT_TRUE(Activate(main_window_.get()));
  }

  // A new run of the program, with the same files: both windows built again
  // and the main window shown.
  void Restart() {
    key_book_.reset();
    main_window_.reset();
    BuildWindows();
    ShowMainWindow();
  }

  // The key-book window shown through its button of the main window.
  void OpenKeyBook() {
    Click(main_window_->LibroClaves);
    ASSERT_TRUE(BecomesActive(key_book_.get()));
  }

  QString ProgramDir() const { return temp_.filePath(QStringLiteral("program")); }
  QString WorkDir() const {
    return QDir(temp_.filePath(QStringLiteral("Sigilo_R"))).canonicalPath();
  }

  // The text area's text as the core sees it, UTF-8 for readable asserts.
  QString Memo() const { return ToQString(main_window_->MemoText()); }
  void SetMemo(const QString& text) { main_window_->MemoSetText(ToCp1252(text)); }
  QString Status() const { return main_window_->Avisos->text(); }
  size_t CueCount(Cue cue) const {
    return static_cast<size_t>(std::count(platform_.cues.begin(), platform_.cues.end(), cue));
  }
  // The texts of the error reports shown so far.
  QStringList Errors() const { return platform_.ErrorTexts(); }

  QString BookFile() const { return QDir(WorkDir()).filePath(QStringLiteral("Safety_Copy.txt")); }

  // The key book's entry fields set to `e`.
  void Fill(const Entry& e) {
    key_book_->NombreA->setText(e.name);
    key_book_->Clon->setText(e.clone);
    key_book_->Clave->setText(e.key);
    key_book_->Observ->setText(e.remark);
  }

  // Enabled states of the key book's Entrar, aSigilo, AddDat, BorrarDat,
  // Cambiar and Reset, as "1" and "0".
  QString Buttons() const {
    QString states;
    for (const QWidget* button : {key_book_->Entrar, key_book_->aSigilo, key_book_->AddDat,
                                  key_book_->BorrarDat, key_book_->Cambiar, key_book_->Reset}) {
      states += button->isEnabled() ? u'1' : u'0';
    }
    return states;
  }
  // Where row `row` of a list stands, as the user sees it; whether it is
  // chosen; whether any is.
  static QRect RowRect(const QListView* list, int row) {
    return list->visualRect(list->model()->index(row, 0));
  }
  static bool IsChosen(const QListView* list, int row) {
    return list->selectionModel()->isRowSelected(row, QModelIndex());
  }
  static bool NoneChosen(const QListView* list) { return !list->selectionModel()->hasSelection(); }
  // The entries of a key-book page, each trimmed, in display order.
  QStringList Lines(int page) const {
    QStringList lines;
    const QAbstractItemModel* shown = key_book_->PageList(page)->model();
    for (int row = 0; row < shown->rowCount(); ++row) {
      lines << shown->index(row, 0).data().toString().trimmed();
    }
    return lines;
  }

  QTemporaryDir temp_;
  QString previous_dir_;
  FakePlatform platform_;
  Settings settings_;
  std::unique_ptr<MainWindow> main_window_;
  std::unique_ptr<KeyBookWindow> key_book_;

 private:
  void BuildWindows() {
    main_window_ = std::make_unique<MainWindow>(platform_, settings_);
    key_book_ = std::make_unique<KeyBookWindow>(*main_window_, platform_, settings_);
    main_window_->SetKeyBookWindow(key_book_.get());
  }
};

}  // namespace sigilero::testing
