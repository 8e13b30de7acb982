// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keybook/entry_pages.h"

#include "cipher/text_rules.h"

namespace sigilero {
namespace {

// Keeps each page's lines joined without separators in one string, beside a list of offsets where
// each line ends. A row runs from the end before it to its own end: "ab" and "cde" are stored as
// "abcde" with ends 2 and 5. Pages count from 1 and rows from 0. Every edit must change the text
// and the ends together, or later rows would be cut in the wrong places.
template <typename Lines>
void AssignLines(std::string& text, std::vector<size_t>& ends, const Lines& lines) {
  size_t size = 0;
  for (const auto& line : lines) size += line.size();
  // Swapping with an empty temporary gives up the old storage before the new is reserved, so a
  // page never holds both. The lines passed in must therefore not be views into this same page.
  std::string().swap(text);
  std::vector<size_t>().swap(ends);
  text.reserve(size);
  ends.reserve(lines.size());
  for (const auto& line : lines) {
    text.append(line);
    ends.push_back(text.size());
  }
}

}  // namespace

const EntryPages::Page* EntryPages::Find(int page) const {
  return page >= 1 && page <= kBookPages ? &pages_[static_cast<size_t>(page - 1)] : nullptr;
}

EntryPages::Page* EntryPages::Find(int page) {
  // The cast only restores the write access that this non-const object already has.
  return const_cast<Page*>(static_cast<const EntryPages*>(this)->Find(page));
}

size_t EntryPages::Start(const Page& page, int row) const {
  // Row 0 has no end before it. The row must exist, as nothing is checked here.
  return row == 0 ? 0 : page.ends[static_cast<size_t>(row - 1)];
}

int EntryPages::Count(int page) const {
  const Page* found = Find(page);
  return found != nullptr ? static_cast<int>(found->ends.size()) : 0;
}

std::string_view EntryPages::Line(int page, int row) const {
  const Page* found = Find(page);
  if (found == nullptr || row < 0 || row >= static_cast<int>(found->ends.size())) return {};
  const size_t start = Start(*found, row);
  // The view points into the page's text, so a later Assign, Apply or Clear of that page can leave
  // it dangling.
  return std::string_view(found->text).substr(start, found->ends[static_cast<size_t>(row)] - start);
}

void EntryPages::Clear() {
  for (Page& page : pages_) {
    std::string().swap(page.text);
    std::vector<size_t>().swap(page.ends);
  }
}

void EntryPages::Assign(int page, const std::vector<std::string_view>& lines) {
  if (Page* found = Find(page)) AssignLines(found->text, found->ends, lines);
}

void EntryPages::Assign(int page, const std::vector<std::string>& lines) {
  if (Page* found = Find(page)) AssignLines(found->text, found->ends, lines);
}

bool EntryPages::Apply(const ListEdit& edit) {
  Page* page = Find(edit.page);
  if (page == nullptr || edit.kind == ListEdit::Kind::kNone) return false;
  // An append ignores `edit.row`, so it comes before the range check.
  if (edit.kind == ListEdit::Kind::kAppend) {
    page->text.append(edit.line);
    page->ends.push_back(page->text.size());
    return true;
  }
  if (edit.row < 0 || edit.row >= static_cast<int>(page->ends.size())) return false;
  const auto row = static_cast<size_t>(edit.row);
  const size_t start = Start(*page, edit.row);
  const size_t old_size = page->ends[row] - start;
  if (edit.kind == ListEdit::Kind::kRemove) {
    page->text.erase(start, old_size);
    page->ends.erase(page->ends.begin() + static_cast<std::ptrdiff_t>(row));
    // The erase has moved the next row's end into this slot, so the shift starts here: ends 2, 5,
    // 9 without row 1 become 2, 6.
    for (size_t i = row; i < page->ends.size(); ++i) page->ends[i] -= old_size;
    return true;
  }
  page->text.replace(start, old_size, edit.line);
  // The replaced row's own end moves too: with ends 2, 5, 9, putting one character in row 1 gives
  // 2, 3, 7.
  for (size_t i = row; i < page->ends.size(); ++i)
    page->ends[i] = page->ends[i] - old_size + edit.line.size();
  return true;
}

BookPages EntryPages::Lines() const {
  BookPages lines;
  for (int page = 1; page <= kBookPages; ++page) {
    auto& list = lines[static_cast<size_t>(page - 1)];
    list.reserve(static_cast<size_t>(Count(page)));
    for (int row = 0; row < Count(page); ++row) list.emplace_back(Line(page, row));
  }
  return lines;
}

// FNV-1a over every line as the book file keeps it (trimmed), each line and
// each page closed by a code that no entry holds.
std::uint64_t EntryPages::Digest() const {
  std::uint64_t digest = 14695981039346656037u;
  const auto add = [&digest](unsigned char c) { digest = (digest ^ c) * 1099511628211u; };
  for (int page = 1; page <= kBookPages; ++page) {
    for (int row = 0; row < Count(page); ++row) {
      for (const char c : Trim(Line(page, row))) add(static_cast<unsigned char>(c));
      // Without this, "ab", "c" and "a", "bc" would give the same digest; the code after each page
      // does the same for a line moved to another page.
      add('\n');
    }
    add('\x01');
  }
  return digest;
}

}  // namespace sigilero
