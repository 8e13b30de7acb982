// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for the program's start-up: an empty Qt Widgets window of the
// main window's size, ended by the same first-paint hook.
#include <QApplication>
#include <QWidget>

#include "gui/platform/exit_after_first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(679, 402);
  sigilero::ExitAfterFirstPaintIfAsked(window);
  window.show();
  return QApplication::exec();
}
