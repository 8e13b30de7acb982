// Registers the program's compiled-in resources (pictures, sounds, the
// information text); the library that carries them is static.
#pragma once

void SigileroInitResources();
