// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound cues' player. It lives in a module of its own that the program
// loads when the first cue plays, so that Qt Multimedia and the sound
// system's libraries stay out of the program's start.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "gui/platform/platform.h"

namespace sigilero {

class CuePlayer {
 public:
  virtual ~CuePlayer() = default;
  // Starts `cue` and returns at once; a cue still playing is cut off.
  virtual void Play(Cue cue) = 0;
};

// The module's one entry point, by this name: a new player that the caller
// owns.
using MakeCuePlayer = CuePlayer*();
inline constexpr char kMakeCuePlayerName[] = "sigilero_make_cue_player";

// The player from the sound module in the first of `dirs` that has one;
// nullptr when none has (the cues then stay silent).
std::unique_ptr<CuePlayer> LoadCuePlayer(const QStringList& dirs);

// Where the program looks for the sound module: the folder it is installed
// in (lib/sigilero beside the program's bin folder), then the program's own
// folder, where a build puts it.
QStringList SoundModuleDirs();

}  // namespace sigilero
