// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The native side of the web module's test: reads requests from standard
// input and answers each with what the core's plain calls give, the calls
// the window makes, so that the test can hold the module to them on
// thousands of inputs in one process.
//
// Every request is a letter, a 32-bit number and three length-prefixed byte
// strings (lengths are 32-bit little-endian); every answer a list of
// length-prefixed byte strings:
//   E/D  encipher/decipher: number = text state; strings text, key, clone.
//        Answer: kind (done, refused, error), message, key or "-" with no
//        key ("+" and the key otherwise), text, text state.
//   L    load a document: strings bytes, -, -. Answer: text, read as UTF-8
//        (0/1), replaced count.
//   B    a key-book file as the window saves it: number = entries; strings
//        access key, book clone, entries as page TAB name TAB clone TAB key
//        TAB remark lines joined by LF. Answer: the file's bytes or "" when
//        the encipher pass did not take the book.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cipher/passes.h"
#include "documents/document_format.h"
#include "keybook/book_file.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"
#include "pass_kind_names.h"

namespace {

bool ReadExact(std::string& out, size_t size) {
  out.resize(size);
  return size == 0 || std::fread(out.data(), 1, size, stdin) == size;
}

bool ReadNumber(uint32_t& value) {
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, stdin) != 4) return false;
  value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
          uint32_t{bytes[3]} << 24;
  return true;
}

bool ReadString(std::string& out) {
  uint32_t size = 0;
  return ReadNumber(size) && ReadExact(out, size);
}

void Write(const std::vector<std::string>& strings) {
  for (const std::string& s : strings) {
    const auto size = static_cast<uint32_t>(s.size());
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
        static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
    std::fwrite(bytes, 1, 4, stdout);
    std::fwrite(s.data(), 1, s.size(), stdout);
  }
}

std::vector<std::string> Pass(char op, int state, const std::string& text, const std::string& key,
                              const std::string& clone) {
  const sigilero::PassInput input{text, key, clone, static_cast<sigilero::TextState>(state)};
  const sigilero::PassOutcome out =
      op == 'E' ? sigilero::Encipher(input) : sigilero::Decipher(input);
  return {sigilero::oracle::KindName(out.kind), out.message, out.key ? "+" + *out.key : "-",
          out.text, std::to_string(static_cast<int>(out.text_state))};
}

// The key-book file as the key-book window saves it, through the core's
// one maker of it.
std::vector<std::string> Book(const std::string& access_key, const std::string& clone,
                              const std::string& entries) {
  sigilero::BookPages pages;
  std::istringstream lines(entries);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    f.resize(5);
    pages[static_cast<size_t>(std::stoi(f[0]) - 1)].push_back(
        sigilero::BuildEntryLine(f[1], f[2], f[3], f[4]));
  }
  const sigilero::SealedBook sealed = sigilero::SealBook(access_key, clone, pages);
  return {sealed.kind == sigilero::PassOutcome::Kind::kDone ? sealed.bytes : std::string()};
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  for (int op; (op = std::getchar()) != EOF;) {
    uint32_t number = 0;
    std::string a, b, c;
    if (!ReadNumber(number) || !ReadString(a) || !ReadString(b) || !ReadString(c)) return 1;
    if (op == 'E' || op == 'D') {
      Write(Pass(static_cast<char>(op), static_cast<int>(number), a, b, c));
    } else if (op == 'L') {
      const sigilero::DecodedDocument document = sigilero::DecodeDocument(a);
      Write({sigilero::LoadDocumentText(document.text), document.read_as_utf8 ? "1" : "0",
             std::to_string(document.replaced_count)});
    } else if (op == 'B') {
      Write(Book(a, b, c));
    } else {
      return 1;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
