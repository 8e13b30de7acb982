// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One page of the key book as a list's model: a view over the page's lines
// as the core keeps them (EntryPages), so that a list costs nothing per
// entry beyond the line itself. Changes to the lines go through the model,
// which tells its views before and after.
#pragma once

#include <QAbstractListModel>
#include <functional>

#include "keybook/entry_pages.h"

class EntryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  EntryListModel(sigilero::EntryPages& pages, int page, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The entry line as the list shows it (the display role, which a screen
  // reader reads too).
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Carries a confirmed edit of this page out on the pages.
  void Apply(const sigilero::ListEdit& edit);
  // The page's lines replaced by what `replace` puts there.
  void Replace(const std::function<void()>& replace);

 private:
  sigilero::EntryPages& pages_;
  int page_;
};
