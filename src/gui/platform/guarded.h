// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Connects a handler to a widget's signal so that an exception escaping the
// handler reaches the error report instead of Qt's event loop: the handler
// stops where it failed, and the program goes on.
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <utility>

#include "gui/platform/platform.h"

class QWidget;

namespace sigilero {

// The error report's title: the program file's name without extension.
QString ProgramTitle();

// Runs `handler`, showing any exception it throws through the error report.
template <typename Handler>
void RunGuarded(Platform& platform, QWidget* parent, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    platform.ReportError(parent, ProgramTitle(), QString::fromUtf8(error.what()));
  }
}

template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QWidget* parent,
                                       Platform& platform, Handler handler) {
  return QObject::connect(sender, signal, parent, [&platform, parent, handler]() {
    RunGuarded(platform, parent, handler);
  });
}

// Connects a window's own handler (a member function without arguments).
template <typename Sender, typename Signal, typename Window>
QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, Window* window,
                                       Platform& platform, void (Window::*handler)()) {
  return ConnectGuarded(sender, signal, window, platform,
                        [window, handler] { (window->*handler)(); });
}

// Connects the handlers of one window: connect(sender, signal, &Window::X).
template <typename Window>
class HandlerConnector {
 public:
  HandlerConnector(Window* window, Platform& platform) : window_(window), platform_(platform) {}

  template <typename Sender, typename Signal>
  void operator()(Sender* sender, Signal signal, void (Window::*handler)()) const {
    ConnectHandler(sender, signal, window_, platform_, handler);
  }

 private:
  Window* window_;
  Platform& platform_;
};

}  // namespace sigilero
