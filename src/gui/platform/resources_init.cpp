// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/resources_init.h"

#include <QtCore/qglobal.h>

void SigileroInitResources() { Q_INIT_RESOURCE(sigilero); }
