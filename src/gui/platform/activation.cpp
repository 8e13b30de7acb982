// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "gui/platform/guarded.h"

namespace sigilero {

// Turns the application's focus changes into a callback for one window. The slot ignores windows
// other than the watched one and its partner, and remembers which of the two had the focus last.
ActivationWatcher::ActivationWatcher(QWidget* window, Platform& platform,
                                     std::function<void()> on_activate)
    : window_(window), platform_(platform), on_activate_(std::move(on_activate)) {
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
          &ActivationWatcher::OnFocusWindowChanged);
}

void ActivationWatcher::OnFocusWindowChanged(QWindow* focused) {
  if (focused == nullptr) return;  // the focus went to another program
  // Looked up at every change, since a widget has no window handle until its native window exists.
  QWindow* mine = window_->windowHandle();
  QWindow* partner = partner_ != nullptr ? partner_->windowHandle() : nullptr;
  if (focused != mine && focused != partner) return;  // a dialog of ours
  // Window, dialog, window gives false, as the dialog was never recorded; window, partner, window
  // gives true.
  const bool returning = focused == mine && last_active_ != mine;
  // Recorded before the callback runs, so focus changes during it compare against the current
  // state.
  last_active_ = focused;
  if (returning) RunGuarded(platform_, window_, on_activate_);
}

}  // namespace sigilero
