// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/key_book_window/entry_list_model.h"

#include "gui/platform/text_codec.h"

// Shows one page of the shared EntryPages to list views, reading the count and lines on request
// and keeping no copy. Apply and Replace wrap changes in the model's begin and end calls, so a
// change made around them leaves the views stale. The pages are held by reference and must outlive
// the model.
EntryListModel::EntryListModel(sigilero::EntryPages& pages, int page, QObject* parent)
    : QAbstractListModel(parent), pages_(pages), page_(page) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : pages_.Count(page_);
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= pages_.Count(page_)) return {};
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  return sigilero::ToQString(pages_.Line(page_, index.row()));
}

void EntryListModel::Apply(const sigilero::ListEdit& edit) {
  if (edit.page != page_) return;
  const int count = pages_.Count(page_);
  switch (edit.kind) {
    case sigilero::ListEdit::Kind::kAppend:
      // The new row is announced at the count before the append: with 3 entries, row 3.
      beginInsertRows(QModelIndex(), count, count);
      pages_.Apply(edit);
      endInsertRows();
      break;
    case sigilero::ListEdit::Kind::kReplace:
      if (edit.row < 0 || edit.row >= count) return;
      pages_.Apply(edit);
      emit dataChanged(index(edit.row), index(edit.row));
      break;
    case sigilero::ListEdit::Kind::kRemove:
      // Tested before beginRemoveRows, since a removal once begun has to be ended.
      if (edit.row < 0 || edit.row >= count) return;
      beginRemoveRows(QModelIndex(), edit.row, edit.row);
      pages_.Apply(edit);
      endRemoveRows();
      break;
    case sigilero::ListEdit::Kind::kNone:
      break;
  }
}

void EntryListModel::Replace(const std::function<void()>& replace) {
  beginResetModel();
  replace();
  endResetModel();
}
