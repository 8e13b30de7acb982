// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A page script that filters the clone field itself instead of asking the
// core's filter: the layers check must refuse it.
'use strict';
const clon = document.querySelector('#clon');
clon.addEventListener('input', () => {
  clon.value = clon.value.replace(/[^0-9]/g, '');
});
