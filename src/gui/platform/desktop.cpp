// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/desktop.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace sigilero {

// Prepares process-wide Qt state: a translator installed on the application and entries in the
// font substitution table. The translator is the application's child, because installing it does
// not pass ownership. Both steps belong before the windows are built, so that their texts and
// fonts are resolved with these settings in place.
bool InstallQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_es"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Frees it now instead of keeping an empty translator until the application ends.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

void InstallFontSubstitutes() {
  QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
  QFont::insertSubstitution(QStringLiteral("Trebuchet MS"),
                            QStringLiteral("Liberation Sans Narrow"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

}  // namespace sigilero
