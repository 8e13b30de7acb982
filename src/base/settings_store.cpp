// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The system seam's settings on Linux: Qt's settings file, as the window has
// always kept it.
#include <QCoreApplication>
#include <QSettings>

#include "base/program_facts.h"
#include "base/system.h"
#include "base/utf8_view.h"

namespace sigilero::sys {

std::optional<std::string> ReadSetting(std::string_view key) {
  // The program's names (SetProgramNames), or those a test gave its own.
  const QString organization = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  const QSettings store(organization.isEmpty() ? FromUtf8(kOrganizationName) : organization,
                        application.isEmpty() ? FromUtf8(kApplicationName) : application);
  const QVariant value = store.value(FromUtf8(key));
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

}  // namespace sigilero::sys
