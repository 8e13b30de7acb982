// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound module: plays the cues with Qt Multimedia from the program's own
// resources. The program loads it when the first cue plays (cue_player.h).
#include <QSoundEffect>
#include <QUrl>
#include <array>
#include <memory>
#include <type_traits>

#include "gui/platform/cue_player.h"

namespace sigilero {
namespace {

const char* CueResource(Cue cue) {
  switch (cue) {
    case Cue::TC:
      return "qrc:/sounds/TC.wav";
    case Cue::BN:
      return "qrc:/sounds/BN.wav";
    case Cue::DISP:
      return "qrc:/sounds/DISP.wav";
  }
  return "";
}

class SoundEffectPlayer : public CuePlayer {
 public:
  // All three start loading now, so that the next cues are ready at once.
  SoundEffectPlayer() {
    for (Cue cue : {Cue::TC, Cue::BN, Cue::DISP}) {
      auto& effect = effects_[static_cast<size_t>(cue)];
      effect = std::make_unique<QSoundEffect>();
      effect->setSource(QUrl(QString::fromLatin1(CueResource(cue))));
    }
  }

  void Play(Cue cue) override {
    // A cue that cannot play (no sound device) stays silent. One still
    // loading starts when it is loaded.
    for (const auto& effect : effects_) {
      if (effect->isPlaying()) effect->stop();
    }
    effects_[static_cast<size_t>(cue)]->play();
  }

 private:
  std::array<std::unique_ptr<QSoundEffect>, 3> effects_;
};

}  // namespace
}  // namespace sigilero

extern "C" Q_DECL_EXPORT sigilero::CuePlayer* sigilero_make_cue_player() {
  return new sigilero::SoundEffectPlayer;
}
static_assert(std::is_same_v<decltype(sigilero_make_cue_player), sigilero::MakeCuePlayer>);
