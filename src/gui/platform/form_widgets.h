// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a window keeps its layout's widgets as public members of its own while
// the form that Qt's uic generates from the .ui stays inside the gui
// library. The window's header lists the widgets once, as
//   #define NAME_WIDGETS(WIDGET) WIDGET(QLabel, Label1) WIDGET(QLineEdit, Clave) ...
// declares them with NAME_WIDGETS(SIGILERO_DECLARE_WIDGET), and its
// constructor takes them from a form set up on the window, named `form`,
// with NAME_WIDGETS(SIGILERO_TAKE_WIDGET). The names are the layout's own,
// so a widget missing from the .ui does not compile.
#pragma once

#define SIGILERO_DECLARE_WIDGET(Type, name) Type* name = nullptr;
#define SIGILERO_TAKE_WIDGET(Type, name) name = form.name;
