/*
 * Reads the settings from the default QSettings store into a plain struct, each value falling back
 * to a built-in one when its key is absent.
 */
#include "app/settings.h"

#include <QSettings>

#include "cipher/build_config.h"

namespace sigilero {

Settings LoadSettings() {
  QSettings store;  // organisation and application names set by main()
  Settings s;
  s.default_clone = store.value("defaultClone", QStringLiteral("6038172945")).toString();
  s.book_clone = store.value("bookClone", QStringLiteral("5172093846")).toString();
  s.default_access_key = store.value("defaultAccessKey", QStringLiteral("47213")).toString();
  // The length is passed along, so kMakerUrl needs no terminating zero.
  s.maker_url =
      store.value("makerUrl", QString::fromUtf8(kMakerUrl.data(), qsizetype(kMakerUrl.size())))
          .toString();
  return s;
}

}  // namespace sigilero
