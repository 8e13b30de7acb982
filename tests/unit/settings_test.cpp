// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The four settings as the user's settings file holds them: each read under
// its own name, the defaults standing in for what is not there.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <ostream>

#include "base/settings.h"
#include "case_name.h"

namespace sigilero {
namespace {

struct SettingCase {
  const char* name;   // the key in the settings file
  const char* value;  // what the user put there
  QString Settings::*field;
};

void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.name; }

class SettingsTest : public ::testing::TestWithParam<SettingCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    SetProgramNames();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
  }

  QTemporaryDir folder_;
};

// The defaults, as a user without a settings file has them.
Settings Defaults() {
  return {QStringLiteral("6038172945"), QStringLiteral("5172093846"), QStringLiteral("47213"),
          QString()};
}

TEST_P(SettingsTest, EachIsReadUnderItsOwnName) {
  const SettingCase& c = GetParam();
  {
    QSettings file;
    file.setValue(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
    file.sync();
    ASSERT_EQ(file.status(), QSettings::NoError);
  }
  Settings expected = Defaults();
  if (c.field != nullptr) expected.*c.field = QString::fromLatin1(c.value);
  const Settings read = LoadSettings();
  EXPECT_EQ(read.default_clone, expected.default_clone);
  EXPECT_EQ(read.book_clone, expected.book_clone);
  EXPECT_EQ(read.default_access_key, expected.default_access_key);
  EXPECT_EQ(read.maker_url, expected.maker_url);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SettingsTest,
    ::testing::Values(SettingCase{"defaultClone", "1234567890", &Settings::default_clone},
                      SettingCase{"bookClone", "9876543210", &Settings::book_clone},
                      SettingCase{"defaultAccessKey", "LLAVE", &Settings::default_access_key},
                      SettingCase{"makerUrl", "https://example.org/sigilero", &Settings::maker_url},
                      // Another program's key changes nothing of ours.
                      SettingCase{"otherKey", "x", nullptr}),
    testing::CaseName<SettingCase>);

}  // namespace
}  // namespace sigilero
