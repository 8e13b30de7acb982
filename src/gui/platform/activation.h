// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Window activation as the program's windows see it: a window becomes active
// at its first showing and whenever the focus comes back to it from the
// program's other window, but not when one of the program's dialogs closes
// over it (the dialog's window is neither of the two).
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "gui/platform/platform.h"

class QWidget;
class QWindow;

namespace sigilero {

class ActivationWatcher : public QObject {
 public:
  // Runs `on_activate` through the error report's guard. Destroy the watcher
  // before `window`'s QWidget part goes (a member of the window does).
  ActivationWatcher(QWidget* window, Platform& platform, std::function<void()> on_activate);

  // The program's other window; it may be destroyed first.
  void SetPartner(QWidget* partner) { partner_ = partner; }

 private:
  void OnFocusWindowChanged(QWindow* focused);

  QWidget* window_;
  QPointer<QWidget> partner_;
  Platform& platform_;
  std::function<void()> on_activate_;
  QWindow* last_active_ = nullptr;
};

}  // namespace sigilero
