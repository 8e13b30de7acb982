// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/settings.h"

#include <QCoreApplication>

#include "base/program_facts.h"
#include "base/system.h"
#include "base/utf8_view.h"
#include "cipher/build_config.h"

namespace sigilero {

// On Linux ReadSetting picks the settings file by these two names, so they must be set before
// LoadSettings runs.
void SetProgramNames() {
  QCoreApplication::setOrganizationName(FromUtf8(kOrganizationName));
  QCoreApplication::setApplicationName(FromUtf8(kApplicationName));
}

Settings LoadSettings() {
  auto value = [](std::string_view key, std::string_view fallback) {
    // The fallback serves only a key that isn't stored. A stored empty text stays empty, so an
    // emptied makerUrl doesn't bring the build's address back.
    return FromUtf8(sys::ReadSetting(key).value_or(std::string(fallback)));
  };
  Settings s;
  s.default_clone = value(kDefaultCloneKey, kDefaultClone);
  s.book_clone = value(kBookCloneKey, kBookClone);
  s.default_access_key = value(kDefaultAccessKeyKey, kDefaultAccessKey);
  s.maker_url = value(kMakerUrlKey, kMakerUrl);
  return s;
}

}  // namespace sigilero
