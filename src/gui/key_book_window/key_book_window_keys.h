// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book window's keys: each one clicks its button, sound and all, so
// that the whole window works without a mouse.
#pragma once

class KeyBookWindow;

namespace sigilero {

// Return in the access field: the access button. Ctrl+N: Nueva Lista.
// Insert: Añadir Datos. F2: Cambiar los Datos. Delete in a list: Borrar
// estos datos. Return in an entry field or a list, with an operation armed:
// Entrar. Escape with an operation armed: the reset button. Ctrl+Return:
// Clon y Clave al Sigilero. Ctrl+S: _Salvar !
void InstallKeyBookKeys(KeyBookWindow& window);

}  // namespace sigilero
