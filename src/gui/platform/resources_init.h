// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Registers the program's compiled-in resources (pictures, sounds, the
// information text); the library that carries them is static.
#pragma once

void SigileroInitResources();
