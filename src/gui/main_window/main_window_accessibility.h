// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says of the main window's controls.
#pragma once

class MainWindow;

namespace sigilero {

// Names and describes every control, lays the labels beside their fields,
// makes the status line a status bar and leaves the decorations out.
void DescribeMainWindow(MainWindow& window);

}  // namespace sigilero
