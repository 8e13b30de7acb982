// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes a key-book file of about SIZE MiB, its entries spread over the
// seven pages in no order, sealed as the key-book window saves it.
//
// usage: sigilero_make_book SIZE_MIB OUTPUT [ACCESS_KEY] [BOOK_CLONE]
//   defaults: access key 47213, book clone 5172093846 (the settings' own)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "keybook/book_file.h"
#include "keybook/entry_line.h"

// Fills the pages with generated entries until their estimated size reaches the target, seals them
// under the access key and book clone, and writes the sealed bytes to the output path. The
// generator starts from a fixed value, so the same size gives the same entries on each run.
// Nothing is written unless sealing succeeds; the entry count is taken from the pages afterwards.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: sigilero_make_book SIZE_MIB OUTPUT [ACCESS_KEY] [BOOK_CLONE]\n", stderr);
    return 64;
  }
  // A SIZE_MIB that is no number reads as 0, so the loop adds no entry and an empty book goes to
  // sealing.
  const double target = std::atof(argv[1]) * 1024 * 1024;
  const std::string access_key = argc > 3 ? argv[3] : "47213";
  const std::string book_clone = argc > 4 ? argv[4] : "5172093846";
  static const char* const kNames[] = {"Ana",   "Bruno",  "Carmen", "Diego", "Elena",
                                       "Fabio", "Gloria", "Hugo",   "Irene", "Julio"};
  static const char* const kRemarks[] = {"correo de la tarde, 19h", "solo los lunes y martes",
                                         "vía Bogotá, sin prisa",   "cambia la clave en mayo",
                                         "@oficina 3, planta 2",    "urgente: llamar antes"};
  sigilero::BookPages pages;
  double size = 0;
  unsigned state = 12345;
  char name[16];
  char clone[16];
  char key[8];
  for (long i = 0; size < target; ++i) {
    // Unsigned arithmetic wraps, which keeps the sequence well defined; the shifts below take the
    // name, clone, remark and page from different bits.
    state = state * 1103515245u + 12345u;
    std::snprintf(name, sizeof name, "%s%ld", kNames[(state >> 8) % 10], i % 100000);
    // Values under 1,000,000,000 padded to ten digits always begin with 0, and fill 11 of the 16
    // bytes with the terminator.
    std::snprintf(clone, sizeof clone, "%010u", (state >> 2) % 1000000000u);
    std::snprintf(key, sizeof key, "K%04lu", static_cast<unsigned long>(i % 10000));
    const std::string line =
        sigilero::BuildEntryLine(name, clone, key, kRemarks[(state >> 12) % 6]);
    // Trailing blanks are left out of the estimate: a last non-blank at index 40 adds 42, its 41
    // characters and one more.
    size += static_cast<double>(line.find_last_not_of(' ') + 2);
    pages[(state >> 16) % sigilero::kBookPages].push_back(line);
  }
  const sigilero::SealedBook sealed = sigilero::SealBook(access_key, book_clone, pages);
  if (sealed.kind != sigilero::PassOutcome::Kind::kDone) {
    std::fprintf(stderr, "sigilero_make_book: %s\n", sealed.message.c_str());
    return 1;
  }
  std::ofstream(argv[2], std::ios::binary)
      .write(sealed.bytes.data(), static_cast<std::streamsize>(sealed.bytes.size()));
  size_t entries = 0;
  for (const auto& page : pages) entries += page.size();
  std::printf("%s: %zu bytes, %zu entries\n", argv[2], sealed.bytes.size(), entries);
  return 0;
}
