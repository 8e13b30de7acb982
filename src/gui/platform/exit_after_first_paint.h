// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// For start-up measurements: when SIGILERO_EXIT_AFTER_FIRST_PAINT is set, the
// program ends as soon as its main window has painted itself once and the
// display has received the picture, so that a script can time "shown and
// painted" as the whole process's run time.
#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace sigilero {

class ExitAfterFirstPaint : public QObject {
 public:
  explicit ExitAfterFirstPaint(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // The zero timer runs after this paint pass has flushed the whole
      // window; sync() waits until the display server has processed it.
      QTimer::singleShot(0, [] {
        QGuiApplication::sync();
        std::fflush(nullptr);
        std::_Exit(0);
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  bool seen_ = false;
};

inline void ExitAfterFirstPaintIfAsked(QWidget& window) {
  if (qEnvironmentVariableIsEmpty("SIGILERO_EXIT_AFTER_FIRST_PAINT")) return;
  window.installEventFilter(new ExitAfterFirstPaint(&window));
}

}  // namespace sigilero
