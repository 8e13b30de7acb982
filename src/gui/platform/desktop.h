// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program sets up before its first window: Qt's own texts in
// Spanish and the faces that stand in for the layouts' Windows fonts. The
// program and the window tests both call these.
#pragma once

class QCoreApplication;

namespace sigilero {

// Loads Qt's Spanish translation (dialog buttons, file dialogs, the text
// widgets' context menus) whatever the user's locale. False when Qt's
// translations are not installed: Qt's texts then stay in English.
bool InstallQtTranslations(QCoreApplication& app);

// Declares the free faces that stand in for the Windows fonts of the
// layouts, so that no font system picks a face of a different look or
// width: Comic Neue for Comic Sans MS, Liberation Sans Narrow for Trebuchet
// MS (no wider, so the status line's caption keeps to its place), and the
// metric-compatible Liberation faces for Courier New, Arial and Times New
// Roman.
void InstallFontSubstitutes();

}  // namespace sigilero
