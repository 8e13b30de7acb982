// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a deciphered key book of 200,000 entry lines on one page, its
// lines in descending and in ascending order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "keybook/book_text.h"
#include "keybook/entry_line.h"

namespace {

constexpr int kLines = 200'000;

// The book text with `kLines` distinct entries on page 1.
std::string BookText(bool descending) {
  sigilero::BookPages pages;
  std::vector<std::string>& lines = pages[0];
  lines.reserve(kLines);
  char name[16];
  for (int i = 0; i < kLines; ++i) {
    const int number = descending ? kLines - 1 - i : i;
    std::snprintf(name, sizeof name, "Ag%07d", number);
    lines.push_back(sigilero::BuildEntryLine(name, "5172093846", "Ab3dE", "nota"));
  }
  return sigilero::BuildBookText("Ab3dE", pages);
}

void BM_ReadBook(benchmark::State& state) {
  const std::string text = BookText(state.range(0) != 0);
  for (auto _ : state) {
    sigilero::BookRead read = sigilero::ReadBookText(text, "Ab3dE");
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetLabel(state.range(0) != 0 ? "descending" : "ascending");
}
BENCHMARK(BM_ReadBook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
