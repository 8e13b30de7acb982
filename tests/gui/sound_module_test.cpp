// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The cues' player comes from the sound module, which the program loads at
// the first cue; a module that does not load leaves the cues silent, so a
// broken one would go unnoticed without these tests.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "gui/platform/cue_player.h"

namespace sigilero::testing {
namespace {

TEST(SoundModuleTest, TheFirstFolderThatHasTheModuleGivesThePlayer) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const std::unique_ptr<CuePlayer> player =
      LoadCuePlayer({empty.path(), QStringLiteral(SIGILERO_SOUND_MODULE_DIR)});
  ASSERT_NE(player, nullptr);
  // Every cue, one cutting off the other, with or without a sound device.
  for (Cue cue : {Cue::TC, Cue::BN, Cue::DISP, Cue::TC}) player->Play(cue);
}

TEST(SoundModuleTest, NoModuleGivesNoPlayer) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  EXPECT_EQ(LoadCuePlayer({empty.path()}), nullptr);
  EXPECT_EQ(LoadCuePlayer({}), nullptr);
}

}  // namespace
}  // namespace sigilero::testing
