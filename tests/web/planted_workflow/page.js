// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A page script that keeps the entry editor's two steps itself instead of
// asking the core's editor: the layers check must refuse it.
'use strict';
const book = { pending: null, chosen: -1 };
function confirmOperation() {
  if (book.pending === 'delete' && book.chosen < 0) return;
}
confirmOperation();
