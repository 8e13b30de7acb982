// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book window's keys: each one clicks its button, sound and all, so
// that the whole window works without a mouse.
#pragma once

#include <QKeySequence>

class KeyBookWindow;

namespace sigilero {

// The keys that click a button from anywhere in the window, as installed
// and as the accessible descriptions say them.
inline QKeySequence NewListKey() { return QKeySequence(Qt::CTRL | Qt::Key_N); }
inline QKeySequence SaveBookKey() { return QKeySequence(Qt::CTRL | Qt::Key_S); }
inline QKeySequence SendKey() { return QKeySequence(Qt::CTRL | Qt::Key_Return); }
inline QKeySequence AddKey() { return QKeySequence(Qt::Key_Insert); }
inline QKeySequence ChangeKey() { return QKeySequence(Qt::Key_F2); }
inline QKeySequence ResetKey() { return QKeySequence(Qt::Key_Escape); }

// Return in the access field: the access button. Ctrl+N: Nueva Lista.
// Insert: Añadir Datos. F2: Cambiar los Datos. Delete in a list: Borrar
// estos datos. Return in an entry field or a list, with an operation armed:
// Entrar. Escape with an operation armed: the reset button. Ctrl+Return:
// Clon y Clave al Sigilero. Ctrl+S: _Salvar !
void InstallKeyBookKeys(KeyBookWindow& window);

}  // namespace sigilero
