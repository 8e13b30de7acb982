// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/accessibility.h"

#include <QKeySequence>
#include <QStringList>
#include <utility>

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>

namespace sigilero {
namespace {

constexpr char kDecoration[] = "sigileroDecoration";

// Puts the interface that `make` builds, given the role Qt gave the widget,
// in place of the one Qt made or would make for it.
template <typename Make>
void ReplaceInterface(QWidget* widget, Make make) {
  QAccessible::Role role = QAccessible::Client;
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget)) {
    role = made->role();
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
  QAccessible::registerAccessibleInterface(make(role));
}

// A widget whose children are those Qt would list, less the decorations.
class WithoutDecorations : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || !child->object()->isWidgetType()) return -1;
    return static_cast<int>(Children().indexOf(static_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (child == nullptr || child->isWindow() || qobject_cast<QFocusFrame*>(child) != nullptr ||
          qobject_cast<QMenu*>(child) != nullptr || child->property(kDecoration).toBool()) {
        continue;
      }
      children.append(child);
    }
    return children;
  }
};

// A label read as a status bar: its name is the message it shows, and each
// new message changes the name (QLabel reports that change itself while its
// own accessible name is empty).
class StatusLineInterface : public QAccessibleWidget {
 public:
  explicit StatusLineInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StatusBar) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const QLabel*>(object())->text().trimmed();
    return QAccessibleWidget::text(t);
  }
};

// A button named by a fixed word and its changing caption. QAbstractButton
// reports each change of caption as a change of name.
class CaptionButtonInterface : public QAccessibleWidget {
 public:
  CaptionButtonInterface(QAbstractButton* button, QAccessible::Role role, QString name)
      : QAccessibleWidget(button, role), name_(std::move(name)) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const QString caption = Button()->text();
    return caption.isEmpty() ? name_ : name_ + QStringLiteral(": ") + caption;
  }
  QStringList actionNames() const override {
    return Button()->isEnabled() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& action) override {
    if (action == pressAction() && Button()->isEnabled()) Button()->click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(object()); }
  QString name_;
};

}  // namespace

void SetAccessibleTexts(std::initializer_list<AccessibleText> texts) {
  for (const AccessibleText& text : texts) {
    text.widget->setAccessibleName(text.name);
    text.widget->setAccessibleDescription(text.description);
  }
}

void MarkAsDecoration(std::initializer_list<QWidget*> widgets) {
  for (QWidget* widget : widgets) widget->setProperty(kDecoration, true);
}

void SkipDecorations(std::initializer_list<QWidget*> parents) {
  for (QWidget* parent : parents) {
    ReplaceInterface(parent, [parent](QAccessible::Role role) {
      // Qt reads a plain top-level widget as a filler, not as a window.
      return new WithoutDecorations(parent, parent->isWindow() ? QAccessible::Window : role);
    });
  }
}

void MakeStatusLine(QLabel* label, const QString& description) {
  label->setAccessibleDescription(description);
  ReplaceInterface(label, [label](QAccessible::Role) { return new StatusLineInterface(label); });
}

void NameButtonWithCaption(QAbstractButton* button, const QString& name) {
  ReplaceInterface(button, [button, name](QAccessible::Role role) {
    return new CaptionButtonInterface(button, role, name);
  });
}

QString SpanishKeyText(const QKeySequence& keys) {
  QString text = keys.toString(QKeySequence::PortableText);
  const std::pair<QString, QString> spanish[] = {
      {QStringLiteral("Shift"), QStringLiteral("Mayús")},
      {QStringLiteral("Return"), QStringLiteral("Intro")},
      {QStringLiteral("Del"), QStringLiteral("Supr")},
      {QStringLiteral("Esc"), QStringLiteral("Escape")},
      {QStringLiteral("Ins"), QStringLiteral("Insert")},
  };
  QStringList parts = text.split(u'+');
  for (QString& part : parts) {
    for (const auto& [english, word] : spanish) {
      if (part == english) part = word;
    }
  }
  return parts.join(u'+');
}

}  // namespace sigilero
