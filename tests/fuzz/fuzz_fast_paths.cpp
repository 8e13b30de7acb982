// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every fast path of the passes against its plain twin, on the same bytes,
// key and clone:
//  - Encipher, and EncipherInPlace on the text area's text, against the
//    step-by-step encipher pass;
//  - EncipherInPlace on a document file's bytes against loading the
//    document (LoadDocumentText) and the step-by-step pass;
//  - Decipher, and DecipherInPlace with LineMarksToBreaks, against the
//    step-by-step decipher pass;
//  - LineMarksToBreaks against a loop that writes one byte at a time;
//  - sigilero-cli's encipher and decipher, with and without --utf8, against
//    what the window gives for the same file loaded as a document.
// Any difference in outcome, message, key or text stops the run.
//
// Input: a flag byte (bits 0-1 the text state, bit 2 a clone that does not
// convert, bit 3 the CLI with --utf8), two bytes that pick the key and the
// clone, then the text. The custom mutator makes the text look like a
// document often: words with CR LF, lone LF or CR, LF CR, tabs and "|",
// many of them put right at the edges of the passes' 16-byte blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/passes.h"
#include "cli/cli.h"
#include "cli/cli_messages.h"
#include "document_text.h"
#include "documents/document_format.h"
#include "fuzz_checks.h"
#include "step_by_step_passes.h"

namespace {

using sigilero::fuzz::Check;
using Kind = sigilero::PassOutcome::Kind;

constexpr size_t kHeader = 3;
constexpr size_t kBlock = 16;

void CheckSame(const sigilero::PassOutcome& fast, const sigilero::PassOutcome& plain) {
  Check(fast.kind == plain.kind);
  Check(fast.message == plain.message);
  Check(fast.key == plain.key);
  Check(fast.text == plain.text);
  if (fast.kind == Kind::kDone) Check(fast.text_state == plain.text_state);
}

// An in-place pass's outcome as the text area would get it.
sigilero::PassOutcome AsTextArea(const sigilero::InPlaceOutcome& done, bool marks) {
  sigilero::PassOutcome out = done.outcome;
  Check(out.text.empty());
  if (out.kind != Kind::kDone) {
    Check(done.result.empty());
    return out;
  }
  const std::string_view result(done.result.data(), done.result.size());
  out.text = marks ? sigilero::step_by_step::LineMarksToBreaks(result) : std::string(result);
  out.text += "\r\n";
  return out;
}

void CheckLineMarks(std::string_view marked) {
  const std::string plain = sigilero::step_by_step::LineMarksToBreaks(marked);
  // Exactly the room the function asks for, so that a write past it is
  // seen by the address sanitizer.
  std::vector<char> out(plain.size());
  Check(sigilero::LineMarksToBreaks(marked, out.data()) == plain.size());
  Check(std::string_view(out.data(), out.size()) == plain);
}

int CliExitCode(Kind kind) {
  switch (kind) {
    case Kind::kDone:
      return sigilero::cli::kOk;
    case Kind::kRefused:
      return sigilero::cli::kRefused;
    case Kind::kConversionError:
      return sigilero::cli::kConversionError;
  }
  return -1;
}

// sigilero-cli on `file` against the window's pass on the file loaded as a
// document, `text`: the same exit code, message and bytes, after the count
// of characters made '?' that the window shows too, and of the encipher
// pass, after a successful one, the count of control characters it left out.
void CheckCli(bool encipher, bool utf8, const std::string& file, const std::string& text,
              const std::string& key, const std::string& clone, const sigilero::PassOutcome& window,
              size_t replaced) {
  std::vector<std::string> args = {encipher ? "encipher" : "decipher", "--key", key, "--clone",
                                   clone};
  if (utf8) args.push_back("--utf8");
  std::istringstream in(file);
  std::ostringstream out;
  std::ostringstream err;
  const int code =
      sigilero::cli::Run(args, in, out, err, [](const char*) -> const char* { return nullptr; });
  Check(code == CliExitCode(window.kind));
  const std::string said =
      utf8 && replaced > 0
          ? "sigilero-cli: characters not in Windows-1252 became ?: " + std::to_string(replaced) +
                "\n"
          : "";
  if (window.kind == Kind::kDone) {
    const size_t left_out = encipher ? sigilero::DroppedControlCount(text) : 0;
    Check(err.str() == said + (left_out == 0 ? ""
                                             : "sigilero-cli: tabs and other control characters "
                                               "left out: " +
                                                   std::to_string(left_out) + "\n"));
    Check(out.str() == (utf8 ? sigilero::Cp1252ToUtf8(window.text) : window.text));
  } else {
    Check(out.str().empty());
    Check(err.str() == said + sigilero::cli::CoreMessage(window.message));
  }
}

std::string KeyFor(uint8_t pick) {
  std::string key;
  unsigned x = pick * 2654435761u + 1;
  for (int i = 0; i < 5; ++i, x = x * 1103515245u + 12345u) {
    key.push_back(sigilero::kKeyAlphabet[(x >> 16) % sigilero::kKeyAlphabet.size()]);
  }
  return key;
}

std::string CloneFor(uint8_t pick, bool converts) {
  if (!converts) return "000000" + std::to_string(1000 + pick % 10);  // an empty cut
  std::string clone;
  unsigned x = pick * 40503u + 7;
  for (int i = 0; i < 10; ++i, x = x * 1103515245u + 12345u) {
    clone.push_back(static_cast<char>('0' + (x >> 16) % 10));
  }
  return clone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const uint8_t flags = data[0];
  // 3: no state of the program; both passes go on
  const auto state = static_cast<sigilero::TextState>(flags & 3);
  const std::string key = KeyFor(data[1]);
  const std::string clone = CloneFor(data[2], (flags & 4) == 0);
  const bool utf8 = (flags & 8) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
  namespace plain = sigilero::step_by_step;

  CheckLineMarks(bytes);

  // The text as the text area holds it.
  const sigilero::PassInput input{bytes, key, clone, state};
  const sigilero::PassOutcome enciphered = plain::Encipher(input);
  CheckSame(sigilero::Encipher(input), enciphered);
  std::string buffer = bytes;
  CheckSame(AsTextArea(sigilero::EncipherInPlace({buffer, key, clone, state},
                                                 sigilero::LineBreaks::kTextArea),
                       false),
            enciphered);

  const sigilero::PassOutcome deciphered = plain::Decipher(input);
  CheckSame(sigilero::Decipher(input), deciphered);
  buffer = bytes;
  CheckSame(AsTextArea(sigilero::DecipherInPlace({buffer, key, clone, state}), true), deciphered);

  // The text as a document file's bytes.
  const std::string loaded = sigilero::LoadDocumentText(bytes);
  const sigilero::PassInput loaded_input{loaded, key, clone, state};
  const sigilero::PassOutcome loaded_enciphered = plain::Encipher(loaded_input);
  buffer = bytes;
  CheckSame(AsTextArea(sigilero::EncipherInPlace({buffer, key, clone, state},
                                                 sigilero::LineBreaks::kDocumentFile),
                       false),
            loaded_enciphered);

  // sigilero-cli on the file, where the window reads it the same way: as
  // Windows-1252 without --utf8, as UTF-8 with it (plain ASCII reads the
  // same either way).
  const sigilero::DecodedDocument document = sigilero::DecodeDocument(bytes);
  const bool ascii = std::ranges::all_of(bytes, [](char c) { return sigilero::Code(c) < 128; });
  if (document.read_as_utf8 == utf8 || (utf8 && ascii)) {
    const std::string text = sigilero::LoadDocumentText(document.text);
    const sigilero::PassInput window{text, key, clone, sigilero::TextState::kPlain};
    const size_t replaced = document.replaced_count;
    CheckCli(true, utf8, bytes, text, key, clone, plain::Encipher(window), replaced);
    CheckCli(false, utf8, bytes, text, key, clone, plain::Decipher(window), replaced);
  }
  return 0;
}

// ---- Inputs that look like documents --------------------------------------

namespace {

const std::vector<std::string_view> kPieces = {
    "\r\n", "\n",      "\r", "\n\r", "\t", "|", "|||", " ", "\r\n\r\n", "\r\r\n", "\t\r\n", "|\r\n",
    "\xe1",               // á
    "\xf1",               // ñ
    "\xb9",               // the leading-blank marker's code
    "\x01", "\xc3\xa1"};  // á in UTF-8

// Where a block of the passes starts or ends, give or take two bytes,
// counted from the text's start or from its end.
size_t NearBlockEdge(std::minstd_rand& rng, size_t text_size) {
  const size_t blocks = text_size / kBlock + 1;
  const size_t edge = (rng() % blocks) * kBlock;
  const size_t from_start = edge + rng() % 5;
  const size_t at = from_start < 2 ? 0 : from_start - 2;
  const size_t clamped = at > text_size ? text_size : at;
  return rng() % 2 == 0 ? clamped : text_size - clamped;
}

// A letter of words with line breaks every few characters, in one style or
// mixed, with blank lines, tabs and "|"; now and then in UTF-8.
std::string Document(std::minstd_rand& rng, size_t max_size) {
  std::string text = sigilero::test_inputs::DocumentText(rng, rng() % 400);
  if (rng() % 4 == 0) {
    text = sigilero::Cp1252ToUtf8(text);
    if (rng() % 2 == 0) text = "\xef\xbb\xbf" + text;
  }
  return text.substr(0, max_size);
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
  std::minstd_rand rng(seed);
  if (size < kHeader || max_size < kHeader + 2) {
    if (max_size < kHeader) return LLVMFuzzerMutate(data, size, max_size);
    for (size_t i = size; i < kHeader; ++i) data[i] = static_cast<uint8_t>(rng());
    size = kHeader;
  }
  std::string text(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
  const size_t room = max_size - kHeader;
  switch (rng() % 8) {
    case 0:
    case 1:
    case 2:
      return LLVMFuzzerMutate(data, size, max_size);
    case 3:  // a new document, new flags, key and clone
      text = Document(rng, room);
      for (size_t i = 0; i < kHeader; ++i) data[i] = static_cast<uint8_t>(rng());
      break;
    case 4:
    case 5: {  // a line break or tab inserted at a block edge
      const std::string_view piece = kPieces[rng() % kPieces.size()];
      text.insert(NearBlockEdge(rng, text.size()), piece);
      break;
    }
    case 6: {  // one written over the bytes at a block edge
      const std::string_view piece = kPieces[rng() % kPieces.size()];
      const size_t at = NearBlockEdge(rng, text.size());
      text.replace(at, piece.size(), piece);
      break;
    }
    default:  // a byte at a block edge taken out
      if (!text.empty()) text.erase(NearBlockEdge(rng, text.size() - 1), 1);
      break;
  }
  if (text.size() > room) text.resize(room);
  std::copy(text.begin(), text.end(), data + kHeader);
  return kHeader + text.size();
}
