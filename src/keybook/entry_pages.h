// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The seven pages of entry lines as the faces hold an open book: each page's
// lines one after another in one text, with where each line ends, so that a
// large book costs little more than its text (no string and no allocation
// per entry). The key-book window's lists and the page's list show these
// lines; the entry editor's confirmed edits change them. Lines are
// Windows-1252.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keybook/book_text.h"

namespace sigilero {

// An edit of a page's lines that a confirm makes.
struct ListEdit {
  enum class Kind { kNone, kAppend, kReplace, kRemove };
  Kind kind = Kind::kNone;
  int page = 0;  // 1 to 7
  int row = -1;  // the line replaced or removed
  std::string line;
};

class EntryPages {
 public:
  // The number of lines of a book page (1 to 7); 0 for any other page.
  int Count(int page) const;
  // Line `row` (from 0, in display order) of a book page; valid until the
  // page changes.
  std::string_view Line(int page, int row) const;

  // Every page emptied.
  void Clear();
  // A page's lines replaced by `lines`, in their order.
  void Assign(int page, const std::vector<std::string_view>& lines);
  void Assign(int page, const std::vector<std::string>& lines);
  // Carries a confirmed edit out on its page; an edit of a line the page
  // does not hold, or of the access page, changes nothing. True when a page
  // changed.
  bool Apply(const ListEdit& edit);

  // The lines of every page, as sealing a book takes them.
  BookPages Lines() const;
  // A digest of every page's lines as the book file keeps them (trimmed)
  // and where each page ends: the same for the same book, and (all but
  // surely) another once a line differs.
  std::uint64_t Digest() const;

 private:
  struct Page {
    std::string text;          // the lines, one after another
    std::vector<size_t> ends;  // where each line ends in `text`
  };
  const Page* Find(int page) const;
  Page* Find(int page);
  size_t Start(const Page& page, int row) const;

  std::array<Page, kBookPages> pages_;
};

}  // namespace sigilero
