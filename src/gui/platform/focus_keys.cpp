// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/focus_keys.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace sigilero {
namespace {

// The next (or previous) control of the window that Tab would reach.
QWidget* NextInTabOrder(QWidget* from, bool forward) {
  QWidget* window = from->window();
  // The focus chain is a ring, so the walk ends on coming back to `from`; nullptr means that no
  // other control qualifies.
  for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
       w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
    // A widget with a focus proxy is passed over, since focusing it would land on the proxy
    // instead.
    if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr) {
      return w;
    }
  }
  return nullptr;
}

class CtrlTabMovesOn : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool forward = key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier;
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held; both count.
    const bool backward = (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) &&
                          modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!forward && !backward) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      // Accepting the override makes Qt deliver the same stroke as a KeyPress, and only that one
      // moves the focus, so one stroke moves one step.
      event->accept();  // the text area takes the key, no shortcut
      return true;
    }
    if (QWidget* next = NextInTabOrder(static_cast<QWidget*>(watched), forward)) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    // The key is consumed even when there is nowhere to go, so a text area never types a tab for
    // it.
    return true;
  }
};

}  // namespace

void LetCtrlTabMoveOn(QWidget* window) {
  // One filter, owned by the window, serves all its controls. Controls added later, or given Tab
  // focus later, are not covered, so call this once the window is built.
  auto* filter = new CtrlTabMovesOn(window);
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if ((control->focusPolicy() & Qt::TabFocus) != 0) control->installEventFilter(filter);
  }
}

}  // namespace sigilero
