// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A page script that types one of the core's messages itself instead of
// taking it from the module: the page-copies check must refuse it.
'use strict';
const shown = '                    _Clave Correcta !!!';
document.querySelector('#libro-aviso').value = shown;
