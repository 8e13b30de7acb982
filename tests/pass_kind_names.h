// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The names the web module gives a pass's outcome ("done", "refused",
// "error"), as the tests expect them: the page's script reads these names,
// so the tests spell them out apart from the module's own binding.
#pragma once

#include "cipher/passes.h"

namespace sigilero::oracle {

inline const char* KindName(PassOutcome::Kind kind) {
  switch (kind) {
    case PassOutcome::Kind::kRefused:
      return "refused";
    case PassOutcome::Kind::kConversionError:
      return "error";
    case PassOutcome::Kind::kDone:
      break;
  }
  return "done";
}

}  // namespace sigilero::oracle
