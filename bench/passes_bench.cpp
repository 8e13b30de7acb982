// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Throughput of the encipher and decipher passes on Spanish text of 1 KiB,
// 1 MiB and 64 MiB, next to a memcpy of the same size in the same run: the
// passes as the window calls them (on a fresh copy of the text each time)
// and as sigilero-cli calls them (in place, in a buffer that is reused; each
// round copies the text in first, so it is one memcpy slower than the pass).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "cipher/cp1252.h"
#include "cipher/passes.h"

namespace {

constexpr std::string_view kKey = "Ab3dE";
constexpr std::string_view kClone = "6038172945";

// Words of everyday Spanish, UTF-8 here and Windows-1252 once converted.
constexpr std::array<const char*, 64> kWords = {
    "el",      "la",       "de",       "que",     "y",         "en",      "un",       "una",
    "por",     "con",      "para",     "como",    "más",       "pero",    "está",     "también",
    "año",     "mañana",   "niño",     "señor",   "corazón",   "canción", "estación", "pequeño",
    "después", "aquí",     "allí",     "tú",      "él",        "sí",      "así",      "día",
    "país",    "qué",      "cuándo",   "dónde",   "música",    "árbol",   "fácil",    "difícil",
    "último",  "teléfono", "pingüino", "cigüeña", "vergüenza", "casa",    "perro",    "gato",
    "montaña", "ciudad",   "camino",   "trabajo", "familia",   "Ángel",   "Álvaro",   "Sánchez",
    "Muñoz",   "Íñigo",    "Óscar",    "Élida",   "España",    "Bogotá",  "México",   "Perú"};

// A small deterministic generator (xorshift64), so every run sees the same text.
class Random {
 public:
  uint32_t Below(uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ % n);
  }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// Windows-1252 text of exactly `size` bytes: sentences of 4 to 14 words with
// commas, some questions and exclamations, lines of about 70 characters ended
// by CR LF and a blank line between paragraphs. It starts and ends with a
// letter so that trimming leaves it whole.
std::string SpanishText(size_t size) {
  std::array<std::string, kWords.size()> words;
  for (size_t i = 0; i < kWords.size(); ++i) words[i] = sigilero::Utf8ToCp1252(kWords[i]);
  const std::string open_question = sigilero::Utf8ToCp1252("¿");
  const std::string open_exclamation = sigilero::Utf8ToCp1252("¡");

  Random random;
  std::string text;
  text.reserve(size + 128);
  size_t line_start = 0;
  int sentences_in_paragraph = 0;
  while (text.size() < size) {
    const uint32_t kind = random.Below(10);  // 0: question, 1: exclamation
    const uint32_t count = 4 + random.Below(11);
    std::string sentence = kind == 0 ? open_question : kind == 1 ? open_exclamation : "";
    for (uint32_t w = 0; w < count; ++w) {
      std::string word = words[random.Below(words.size())];
      if (w == 0 && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
      sentence += word;
      if (w + 1 < count) sentence += random.Below(7) == 0 ? ", " : " ";
    }
    sentence += kind == 0 ? "?" : kind == 1 ? "!" : ".";

    if (text.size() > line_start && text.size() - line_start + sentence.size() > 70) {
      text += "\r\n";
      line_start = text.size();
      if (++sentences_in_paragraph >= 6) {
        text += "\r\n";
        line_start = text.size();
        sentences_in_paragraph = 0;
      }
    } else if (text.size() > line_start) {
      text += ' ';
    }
    text += sentence;
  }
  text.resize(size);
  while (!text.empty() && static_cast<unsigned char>(text.back()) < 'A') text.back() = 'a';
  return text;
}

// Texts and cipher texts are made once per size and kept for the whole run.
const std::string& PlainText(size_t size) {
  static std::map<size_t, std::string> texts;
  auto it = texts.find(size);
  if (it == texts.end()) it = texts.emplace(size, SpanishText(size)).first;
  return it->second;
}

const std::string& CipherText(size_t size) {
  static std::map<size_t, std::string> ciphers;
  auto it = ciphers.find(size);
  if (it == ciphers.end()) {
    const sigilero::PassOutcome out =
        sigilero::Encipher({PlainText(size), kKey, kClone, sigilero::TextState::kPlain});
    it =
        ciphers.emplace(size, out.kind == sigilero::PassOutcome::Kind::kDone ? out.text : "").first;
  }
  return it->second;
}

void BM_Encipher(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::string& text = PlainText(size);
  for (auto _ : state) {
    sigilero::PassOutcome out =
        sigilero::Encipher({text, kKey, kClone, sigilero::TextState::kPlain});
    if (out.kind != sigilero::PassOutcome::Kind::kDone) {
      state.SkipWithError("the encipher pass refused the text");
      break;
    }
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Decipher(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::string& cipher = CipherText(size);
  if (cipher.empty()) {
    state.SkipWithError("the encipher pass refused the text");
    return;
  }
  for (auto _ : state) {
    sigilero::PassOutcome out =
        sigilero::Decipher({cipher, kKey, kClone, sigilero::TextState::kEnciphered});
    if (out.kind != sigilero::PassOutcome::Kind::kDone) {
      state.SkipWithError("the decipher pass refused the text");
      break;
    }
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The passes in place: the text is copied into the same buffer each round
// and the pass works there.
void BM_EncipherInPlace(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::string& text = PlainText(size);
  std::string buffer(size, '\0');
  for (auto _ : state) {
    std::memcpy(buffer.data(), text.data(), size);
    const sigilero::InPlaceOutcome out = sigilero::EncipherInPlace(
        {buffer, kKey, kClone, sigilero::TextState::kPlain}, sigilero::LineBreaks::kDocumentFile);
    if (out.outcome.kind != sigilero::PassOutcome::Kind::kDone) {
      state.SkipWithError("the encipher pass refused the text");
      break;
    }
    benchmark::DoNotOptimize(out.result.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_DecipherInPlace(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::string& cipher = CipherText(size);
  if (cipher.empty()) {
    state.SkipWithError("the encipher pass refused the text");
    return;
  }
  std::string buffer(cipher.size(), '\0');
  for (auto _ : state) {
    std::memcpy(buffer.data(), cipher.data(), cipher.size());
    const sigilero::InPlaceOutcome out =
        sigilero::DecipherInPlace({buffer, kKey, kClone, sigilero::TextState::kEnciphered});
    if (out.outcome.kind != sigilero::PassOutcome::Kind::kDone) {
      state.SkipWithError("the decipher pass refused the text");
      break;
    }
    benchmark::DoNotOptimize(out.result.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// A plain copy of the same number of bytes, for scale.
void BM_Memcpy(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  const std::string& text = PlainText(size);
  std::string copy(size, '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), text.data(), size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1024 * kKiB;

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(kKiB)->Arg(kMiB)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_Encipher)->Apply(Sizes);
BENCHMARK(BM_Encipher)->Arg(64 * kMiB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decipher)->Apply(Sizes);
BENCHMARK(BM_Decipher)->Arg(64 * kMiB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipherInPlace)->Apply(Sizes);
BENCHMARK(BM_EncipherInPlace)->Arg(64 * kMiB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherInPlace)->Apply(Sizes);
BENCHMARK(BM_DecipherInPlace)->Arg(64 * kMiB)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Arg(64 * kMiB)->Iterations(3)->Unit(benchmark::kMillisecond);
