// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Ctrl+Tab and Ctrl+Shift+Tab move the focus on from every control of a
// window, in its tab order: out of a text area whose Tab key types a tab,
// and from the fields and buttons, where Qt leaves them unused.
#pragma once

class QWidget;

namespace sigilero {

void LetCtrlTabMoveOn(QWidget* window);

}  // namespace sigilero
