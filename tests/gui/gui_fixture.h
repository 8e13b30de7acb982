// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two windows on the offscreen platform, with the fake platform services
// and settings in a private place, for tests of the windows' behaviour.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <ostream>

#include "base/settings.h"
#include "fake_platform.h"
#include "gui/key_book/key_book_window.h"
#include "gui/main_window/main_window.h"
#include "gui/platform/text_codec.h"

// Failed expectations show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace sigilero::testing {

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
    main_window_ = std::make_unique<MainWindow>(platform_, settings_);
    key_book_ = std::make_unique<KeyBookWindow>(*main_window_, platform_, settings_);
    main_window_->SetKeyBookWindow(key_book_.get());
    main_window_->FormActivate();
  }

  void TearDown() override {
    key_book_.reset();
    main_window_.reset();
    QDir::setCurrent(previous_dir_);
  }

  // Makes `window` the active window and lets its activation run.
  static bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor(
        [window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
  }

  // The main window shown and active, as the program starts.
  void ShowMainWindow() {
    main_window_->show();
    ASSERT_TRUE(Activate(main_window_.get()));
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

  QTemporaryDir temp_;
  QString previous_dir_;
  FakePlatform platform_;
  Settings settings_;
  std::unique_ptr<MainWindow> main_window_;
  std::unique_ptr<KeyBookWindow> key_book_;
};

}  // namespace sigilero::testing
