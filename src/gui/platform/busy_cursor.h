// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The busy cursor over the program's windows for as long as the guard
// lives: around loads, saves and passes. Guards nest; a dialog or an error
// report must come after the guard has gone, so that it shows the normal
// cursor.
#pragma once

#include <QGuiApplication>

namespace sigilero {

class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace sigilero
