// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says of the key-book window's controls.
#pragma once

class KeyBookWindow;

namespace sigilero {

// Names and describes every control, the pages and their tabs, makes the
// message line a status bar and leaves the decorations out.
void DescribeKeyBookWindow(KeyBookWindow& window);

}  // namespace sigilero
