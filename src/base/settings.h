// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's four settings, kept in QSettings with their defaults; the
// window and sigilero-cli read them through here.
#pragma once

#include <QString>

namespace sigilero {

struct Settings {
  QString default_clone;       // the clone field's value at start and after clearing
  QString book_clone;          // the clone of the key-book file
  QString default_access_key;  // the key-book window's access field at start
  QString maker_url;           // opened by the maker button; empty: nothing opens
};

// Names the settings file for QSettings (organisation and application); call
// it first thing in main().
void SetProgramNames();

// Reads the settings (the application's organisation and name), falling back
// to the defaults for what is not stored.
Settings LoadSettings();

}  // namespace sigilero
