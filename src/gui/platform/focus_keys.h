// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Ctrl+Tab and Ctrl+Shift+Tab move the focus out of a text area whose Tab
// key types a tab.
#pragma once

class QWidget;

namespace sigilero {

void LetCtrlTabLeave(QWidget* text_area);

}  // namespace sigilero
