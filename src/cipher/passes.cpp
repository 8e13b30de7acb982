// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cipher/passes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "cipher/bit_stage.h"
#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/messages.h"
#include "cipher/std_compat.h"
#include "cipher/text_rules.h"

namespace sigilero {
namespace {

using Byte = unsigned char;

constexpr Byte kBlank = 32;
constexpr Byte kLineMark = '|';
constexpr Byte kCarriageReturn = 13;
constexpr Byte kLineFeed = 10;
constexpr Byte kLeadingBlankMarker = 185;

// Codes the shift leaves alone: á é í ó ñ, and from ö (246) to 255, which
// takes in ú. (For á é í ó ú the digit is added and taken off again.)
constexpr std::array<Byte, 5> kUnshiftedCodes = {225, 233, 237, 241, 243};
constexpr Byte kFirstUnshiftedRun = 246;
static_assert(kUnshiftedCodes.front() < kUnshiftedCodes.back() &&
              kUnshiftedCodes.back() < kFirstUnshiftedRun);

constexpr bool Unshifted(unsigned code) {
  if (code >= kFirstUnshiftedRun) return true;
  for (const Byte kept : kUnshiftedCodes) {
    if (code == kept) return true;
  }
  return false;
}

Byte Up(Byte digit, Byte code) { return Unshifted(code) ? code : static_cast<Byte>(code + digit); }
Byte Down(Byte digit, Byte code) {
  return Unshifted(code) ? code : static_cast<Byte>(code - digit);
}

// Whether the decipher pass shifts `code`, shifted up by `digit`, back to
// `code`: not when the shift lands on a code it leaves alone.
bool ShiftsBack(Byte digit, Byte code) { return Down(digit, Up(digit, code)) == code; }

// Sixteen bytes worked on at once through the compiler's vector extensions
// (SSE2 on x86-64, NEON on ARM, plain code elsewhere). The passes touch each
// byte of a large text a couple of times at most, so they run at the speed
// of memory rather than of the arithmetic.
using V16 = Byte __attribute__((vector_size(16)));
constexpr size_t kLanes = 16;
// The same sixteen bytes as two 64-bit halves, taken out of a register one
// at a time rather than through memory (which would stall on the wide
// store).
using V2 = uint64_t __attribute__((vector_size(16)));

V16 Load(const Byte* p) {
  V16 v;
  std::memcpy(&v, p, kLanes);
  return v;
}
void Store(Byte* p, V16 v) { std::memcpy(p, &v, kLanes); }

V16 Splat(Byte b) { return V16{} + b; }

// A comparison's lanes (all ones or all zeros) as bytes.
template <typename Mask>
V16 Bytes(Mask mask) {
  return BitCast<V16>(mask);
}

bool Any(V16 v) {
  const auto halves = BitCast<V2>(v);
  return (halves[0] | halves[1]) != 0;
}

// The lanes in the opposite order, built from shuffles of whole words and
// double words and a byte swap within words, which every vector unit has
// (a shuffle of single bytes is not in SSE2).
V16 Reversed(V16 v) {
  using V4 = uint32_t __attribute__((vector_size(16)));
  using V8 = uint16_t __attribute__((vector_size(16)));
  auto dwords = BitCast<V4>(v);
  dwords = __builtin_shufflevector(dwords, dwords, 3, 2, 1, 0);
  auto words = BitCast<V8>(dwords);
  words = __builtin_shufflevector(words, words, 1, 0, 3, 2, 5, 4, 7, 6);
  words = (words << 8) | (words >> 8);
  return BitCast<V16>(words);
}

// All ones in the lanes whose code the shift leaves alone.
V16 UnshiftedLanes(V16 v) {
  V16 kept = Bytes(v >= Splat(kFirstUnshiftedRun));
  for (const Byte code : kUnshiftedCodes) kept |= Bytes(v == Splat(code));
  return kept;
}

V16 ControlLanes(V16 v) { return Bytes(v < Splat(kBlank)); }

// Exchanges the low halves of mirrored lanes between a block and the block
// that mirrors it: `front` takes the low halves of `back` read backwards and
// the other way round.
void ExchangeLowHalves(V16& front, V16& back) {
  const V16 high = Splat(0xF0);
  const V16 low = Splat(0x0F);
  const V16 new_front = (front & high) | (Reversed(back) & low);
  back = (back & high) | (Reversed(front) & low);
  front = new_front;
}

// The stream's digits, written out so that the sixteen digits used from any
// position on are one load: the digit for position i is at(i % period), and
// at(k) to at(k + 15) follow one another for every k below the period.
class DigitRun {
 public:
  explicit DigitRun(std::string_view stream) {
    for (char c : stream) {
      if (c == '*') break;
      digits_.push_back(static_cast<Byte>(StrToInt(std::string_view(&c, 1))));
    }
    // A stream of "*" alone fails at its first digit.
    if (digits_.empty()) throw ConversionError(stream.substr(0, 1));
    period_ = digits_.size();
    for (size_t i = period_; i < period_ + kLanes; ++i) digits_.push_back(digits_[i - period_]);
  }

  size_t period() const { return period_; }
  Byte At(size_t position) const { return digits_[position % period_]; }
  V16 Sixteen(size_t offset) const { return Load(digits_.data() + offset); }

 private:
  std::vector<Byte> digits_;
  size_t period_ = 0;
};

// Two positions that walk towards each other from the ends of a text, each
// with its offset in the digit run kept without a division.
struct MirroredCursors {
  MirroredCursors(size_t length, size_t digit_period)
      : step(kLanes % digit_period),
        period(digit_period),
        back_offset((length - kLanes) % digit_period) {}

  void Advance() {
    front_offset += step;
    if (front_offset >= period) front_offset -= period;
    back_offset = back_offset >= step ? back_offset - step : back_offset + period - step;
  }

  size_t step;
  size_t period;
  size_t front_offset = 0;
  size_t back_offset;
};

// The lanes of a mask of whole lanes as the bits of a number, lane 0 in bit
// 0: each half's lanes are gathered into eight bits by a multiplication.
unsigned LaneBits(V16 mask) {
  const auto halves = BitCast<V2>(mask);
  constexpr uint64_t kLaneBit = 0x8040201008040201;
  constexpr uint64_t kGather = 0x0101010101010101;
  const uint64_t low = ((halves[0] & kLaneBit) * kGather) >> 56;
  const uint64_t high = ((halves[1] & kLaneBit) * kGather) >> 56;
  return static_cast<unsigned>(low | high << 8);
}

// Walks the message in reading order and writes its working characters (a
// line break as "|", other control codes left out) over it from the start;
// the working text is these characters read backwards. Returns how many.
size_t WorkingCharsInPlace(Byte* p, size_t n, LineBreaks line_breaks) {
  const bool lone_lf_breaks = line_breaks == LineBreaks::kDocumentFile;
  size_t in = 0;
  size_t out = 0;
  bool after_cr = false;
  auto step = [&](Byte c) {
    if (c >= kBlank) {
      p[out++] = c;
    } else if (c == kCarriageReturn || (c == kLineFeed && lone_lf_breaks && !after_cr)) {
      p[out++] = kLineMark;
    }
    after_cr = c == kCarriageReturn;
  };

  // Block by block, without a branch that depends on the text (one taken
  // at every line break would be guessed wrong at every line break). The
  // bytes a block needs, itself, the sixteen one further on and, for the
  // next block, the sixteen before that one, are read before anything is
  // written (all within the text: the last block or two go one by one);
  // what is written starts at or before the block and is a block long, so
  // no byte is overwritten before it is read.
  const V16 lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const V16 mark = Splat(kLineMark);
  // Lane i: the byte before lane i of the block. The first block's lane 0
  // has none; its other lanes have the text's first fifteen bytes.
  V16 before = {};
  if (n >= 2 * kLanes) std::memcpy(reinterpret_cast<Byte*>(&before) + 1, p, kLanes - 1);
  for (; in + 2 * kLanes <= n; in += kLanes) {
    const V16 block = Load(p + in);
    const V16 next = Load(p + in + 1);
    const V16 before_next = Load(p + in + kLanes - 1);
    // Control codes become "|". The lanes to drop are every control code
    // but a line break's: CR, and in a document file's bytes an LF that no
    // CR comes before.
    const V16 control = ControlLanes(block);
    V16 kept_control = Bytes(block == Splat(kCarriageReturn));
    if (lone_lf_breaks) {
      kept_control |= Bytes(block == Splat(kLineFeed)) & ~Bytes(before == Splat(kCarriageReturn));
    }
    const unsigned dropped = LaneBits(control & ~kept_control);
    if ((dropped & (dropped - 1)) != 0) {  // two or more: one by one
      after_cr = before[0] == kCarriageReturn;
      for (size_t k = 0; k < kLanes; ++k) step(p[in + k]);
      before = before_next;
      continue;
    }
    // At most one lane dropped: from it on, the lanes take the bytes one
    // further on.
    const V16 next_control = ControlLanes(next);
    const V16 written = (block & ~control) | (mark & control);
    const V16 written_next = (next & ~next_control) | (mark & next_control);
    const auto first_dropped = static_cast<Byte>(std::countr_zero(dropped | 1u << kLanes));
    const V16 before_drop = Bytes(lanes < Splat(first_dropped));
    Store(p + out, (written & before_drop) | (written_next & ~before_drop));
    out += kLanes - (dropped != 0 ? 1 : 0);
    before = before_next;
  }
  after_cr = before[0] == kCarriageReturn;
  for (; in < n; ++in) step(p[in]);
  return out;
}

// The length of a text once loaded as a document: each lone CR and lone LF
// becomes a CR LF pair.
size_t LoadedLength(std::string_view bytes) {
  size_t length = bytes.size();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) ++length;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ++length;
  }
  return length;
}

// Turns `p`, the working characters in reading order (the working text read
// backwards, all codes 32 or more), into the cipher text in place: shift,
// bit stage and leading-blank marker at once, each mirrored pair worked from
// the two bytes it is made of. Returns whether the decipher pass reads the
// cipher text back as this working text: not when a shift lands on a code
// that it leaves alone, when the cipher text ends in a blank that its
// trimming would remove, or when it starts with code 185 that is not the
// marker.
bool CipherInPlace(Byte* p, size_t length, const DigitRun& digits) {
  const bool odd = length % 2 == 1;
  V16 lost = {};
  size_t a = 0;  // front block [a, a + 16) mirrors back block [b, b + 16)
  if (length >= 2 * kLanes) {
    MirroredCursors at(length, digits.period());
    for (; 2 * a + 2 * kLanes <= length; a += kLanes, at.Advance()) {
      const size_t b = length - kLanes - a;
      // Working text position a + j holds the byte at b + 15 - j, and the
      // other way round.
      const V16 working_front = Reversed(Load(p + b));
      const V16 working_back = Reversed(Load(p + a));
      const V16 kept_front = UnshiftedLanes(working_front);
      const V16 kept_back = UnshiftedLanes(working_back);
      V16 front = working_front + (digits.Sixteen(at.front_offset) & ~kept_front);
      V16 back = working_back + (digits.Sixteen(at.back_offset) & ~kept_back);
      // A shift lands on a code left alone only at the lowest of them or
      // above; ordinary text hardly ever gets there from a shifted code, so
      // the full test is seldom needed.
      const V16 lowest_kept = Splat(kUnshiftedCodes.front());
      if (Any((Bytes(front >= lowest_kept) & ~kept_front) |
              (Bytes(back >= lowest_kept) & ~kept_back))) {
        lost |= UnshiftedLanes(front) & ~kept_front;
        lost |= UnshiftedLanes(back) & ~kept_back;
      }
      if (odd) ExchangeLowHalves(front, back);
      Store(p + a, front);
      Store(p + b, back);
    }
  }
  bool reads_back = !Any(lost);
  for (size_t i = a, j = length - 1 - a; i <= j && j < length; ++i, --j) {
    const Byte working_i = p[j];
    const Byte working_j = p[i];
    const Byte di = digits.At(i);
    const Byte dj = digits.At(j);
    reads_back = reads_back && ShiftsBack(di, working_i) && ShiftsBack(dj, working_j);
    Byte si = Up(di, working_i);
    Byte sj = Up(dj, working_j);
    if (odd && i != j) {
      const Byte low_i = si & 0x0F;
      si = static_cast<Byte>((si & 0xF0) | (sj & 0x0F));
      sj = static_cast<Byte>((sj & 0xF0) | low_i);
    }
    p[i] = si;
    p[j] = sj;
  }
  if (length == 0) return reads_back;
  if (p[0] == kLeadingBlankMarker) reads_back = false;
  if (p[0] == kBlank) p[0] = kLeadingBlankMarker;
  return reads_back && p[length - 1] != kBlank;
}

// Turns the cipher text `p` (its leading-blank marker already undone) into
// the message with "|" for its line breaks, in place: bit stage, shift back
// and reversal at once. Blocks that hold a control code, which no cipher
// text of the encipher pass has, go pair by pair through the bit stage's
// digit strings.
void MessageInPlace(Byte* p, size_t length, const DigitRun& digits) {
  const bool odd = length % 2 == 1;
  auto pair = [&](size_t i, size_t j) {  // i < j, j = length - 1 - i
    char lo = FromCode(p[i]);
    char hi = FromCode(p[j]);
    MirrorPair(lo, hi, odd);
    p[i] = Down(digits.At(j), static_cast<Byte>(hi));
    p[j] = Down(digits.At(i), static_cast<Byte>(lo));
  };
  size_t a = 0;
  if (length >= 2 * kLanes) {
    MirroredCursors at(length, digits.period());
    for (; 2 * a + 2 * kLanes <= length; a += kLanes, at.Advance()) {
      const size_t b = length - kLanes - a;
      V16 front = Load(p + a);
      V16 back = Load(p + b);
      if (Any(ControlLanes(front) | ControlLanes(back))) {
        for (size_t i = a; i < a + kLanes; ++i) pair(i, length - 1 - i);
        continue;
      }
      if (odd) ExchangeLowHalves(front, back);
      front -= digits.Sixteen(at.front_offset) & ~UnshiftedLanes(front);
      back -= digits.Sixteen(at.back_offset) & ~UnshiftedLanes(back);
      // The message is the working text read backwards.
      Store(p + a, Reversed(back));
      Store(p + b, Reversed(front));
    }
  }
  for (size_t i = a, j = length - 1 - a; i < j && j < length; ++i, --j) pair(i, j);
  if (length % 2 == 1) p[length / 2] = Down(digits.At(length / 2), p[length / 2]);
}

Byte* Data(std::span<char> text) { return reinterpret_cast<Byte*>(text.data()); }

PassOutcome Refuse(std::string_view message, std::optional<std::string> key = std::nullopt) {
  PassOutcome out;
  out.kind = PassOutcome::Kind::kRefused;
  out.message = message;
  out.key = std::move(key);
  return out;
}

PassOutcome ConversionFailure(const ConversionError& error, std::string key,
                              std::string_view clone) {
  PassOutcome out;
  out.kind = PassOutcome::Kind::kConversionError;
  out.message = msg::CloneNotUsable(Cp1252ToUtf8(clone), Cp1252ToUtf8(error.what()));
  out.key = std::move(key);
  return out;
}

InPlaceOutcome Done(std::span<char> result, std::string key, TextState state) {
  InPlaceOutcome done;
  done.outcome.kind = PassOutcome::Kind::kDone;
  done.outcome.key = std::move(key);
  done.outcome.text_state = state;
  done.result = result;
  return done;
}

// The trimmed text, as a part of the buffer.
std::span<char> Trimmed(std::span<char> text) {
  const std::string_view trimmed = Trim(std::string_view(text.data(), text.size()));
  return text.subspan(static_cast<size_t>(trimmed.data() - text.data()), trimmed.size());
}

}  // namespace

size_t LineMarksToBreaks(std::string_view marked, char* out) {
  const auto* in = reinterpret_cast<const Byte*>(marked.data());
  auto* to = reinterpret_cast<Byte*>(out);
  const size_t n = marked.size();
  size_t i = 0;
  size_t o = 0;
  auto step = [&](Byte c) {
    if (c == kLineMark) {
      to[o++] = kCarriageReturn;
      to[o++] = kLineFeed;
    } else {
      to[o++] = c;
    }
  };
  // Block by block, without a branch that depends on the text unless a
  // block holds three marks or more. A block is written whole with a CR for
  // each mark, then from each of up to two marks on, one place further per
  // mark before it, with an LF for that mark and a CR for a later one. Every
  // store ends within the output, since at least a block of text follows.
  const V16 first_lane = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const V16 cr = Splat(kCarriageReturn);
  const V16 lf_first = (Splat(kLineFeed) & first_lane) | (cr & ~first_lane);
  for (; i + 2 * kLanes <= n; i += kLanes) {
    const V16 block = Load(in + i);
    const V16 marks = Bytes(block == Splat(kLineMark));
    const unsigned marked_lanes = LaneBits(marks);
    const unsigned after_first = marked_lanes & (marked_lanes - 1);
    if ((after_first & (after_first - 1)) != 0) {
      for (size_t k = 0; k < kLanes; ++k) step(in[i + k]);
      continue;
    }
    Store(to + o, (block & ~marks) | (cr & marks));
    // A missing mark repeats the store before it.
    size_t from = 0;
    size_t at = 0;
    for (size_t earlier = 0; earlier < 2; ++earlier) {
      const unsigned lanes_left = earlier == 0 ? marked_lanes : after_first;
      const auto lane = static_cast<size_t>(std::countr_zero(lanes_left | 1u << kLanes));
      from = lanes_left != 0 ? lane : from;
      at = lanes_left != 0 ? lane + 1 + earlier : at;
      const V16 rest = Load(in + i + from);
      const V16 rest_marks = Bytes(rest == Splat(kLineMark));
      Store(to + o + at, (rest & ~rest_marks) | (lf_first & rest_marks));
    }
    o += kLanes + (marked_lanes != 0 ? 1 : 0) + (after_first != 0 ? 1 : 0);
  }
  for (; i < n; ++i) step(in[i]);
  return o;
}

std::string EncipherText(std::string_view message, std::string_view stream) {
  const DigitRun digits(stream);
  std::string cipher(message);
  auto* p = reinterpret_cast<Byte*>(cipher.data());
  cipher.resize(WorkingCharsInPlace(p, cipher.size(), LineBreaks::kTextArea));
  CipherInPlace(p, cipher.size(), digits);
  return cipher;
}

std::string DecipherText(std::string_view cipher, std::string_view stream) {
  const DigitRun digits(stream);
  std::string marked(cipher);
  auto* p = reinterpret_cast<Byte*>(marked.data());
  if (!marked.empty() && p[0] == kLeadingBlankMarker) p[0] = kBlank;
  MessageInPlace(p, marked.size(), digits);
  std::string message(marked.size() + CountOf(marked, '|'), '\0');
  LineMarksToBreaks(marked, message.data());
  return message;
}

InPlaceOutcome EncipherInPlace(const BufferPass& pass, LineBreaks line_breaks,
                               const ProgressHook& on_progress) {
  const std::span<char> message = Trimmed(pass.text);
  if (message.empty()) return {Refuse(msg::kNoText), {}};
  // Loading only lengthens a text, so a long one needs no count.
  if (message.size() < kMinTextLength &&
      (line_breaks == LineBreaks::kTextArea ||
       LoadedLength({message.data(), message.size()}) < kMinTextLength)) {
    return {Refuse(msg::kTextTooShort), {}};
  }
  std::string key(Trim(pass.key));
  if (std::ssize(key) < kKeyLength) return {Refuse(msg::kKeyTooShort, key), {}};
  if (pass.text_state == TextState::kEnciphered) return {Refuse(msg::kAlreadyEnciphered, key), {}};
  const std::string_view clone = Trim(pass.clone);
  if (std::ssize(clone) < kCloneLength) return {Refuse(msg::kCloneTooShort, key), {}};
  if (KeyCheck(key, kKeyAlphabet) < kKeyLength) return {Refuse(msg::kKeyNotAlphanumeric, key), {}};
  if (on_progress) on_progress();

  try {
    const DigitRun digits(ShiftStream(key, clone));
    Byte* p = Data(message);
    const size_t length = WorkingCharsInPlace(p, message.size(), line_breaks);
    if (!CipherInPlace(p, length, digits)) return {Refuse(msg::kWouldNotReadBack, key), {}};
    return Done(message.first(length), std::move(key), TextState::kEnciphered);
  } catch (const ConversionError& error) {
    return {ConversionFailure(error, key, clone), {}};
  }
}

InPlaceOutcome DecipherInPlace(const BufferPass& pass, const ProgressHook& on_progress) {
  const std::span<char> cipher = Trimmed(pass.text);
  if (cipher.empty()) return {Refuse(msg::kNoCipherText), {}};
  std::string key(Trim(pass.key));
  if (std::ssize(key) < kKeyLength) return {Refuse(msg::kKeyTooShort, key), {}};
  if (pass.text_state == TextState::kDeciphered) return {Refuse(msg::kAlreadyDeciphered, key), {}};
  const std::string_view clone = Trim(pass.clone);
  if (std::ssize(clone) < kCloneLength) return {Refuse(msg::kCloneTooShort, key), {}};
  if (on_progress) on_progress();
  if (KeyCheck(key, kKeyAlphabet) < kKeyLength) return {Refuse(msg::kKeyNotAlphanumeric, key), {}};

  try {
    const DigitRun digits(ShiftStream(key, clone));
    Byte* p = Data(cipher);
    if (p[0] == kLeadingBlankMarker) p[0] = kBlank;
    MessageInPlace(p, cipher.size(), digits);
    return Done(cipher, std::move(key), TextState::kDeciphered);
  } catch (const ConversionError& error) {
    return {ConversionFailure(error, key, clone), {}};
  }
}

namespace {
// Thrown by the progress hook of PassShowsProcessing once the checks passed.
struct ChecksPassed {};

bool IsDroppedControl(char c) { return Code(c) < 32 && c != '\r' && c != '\n'; }
}  // namespace

bool PassShowsProcessing(bool encipher, const PassInput& input) {
  const auto checks_passed = [] { throw ChecksPassed{}; };
  try {
    if (encipher) {
      Encipher(input, checks_passed);
    } else {
      Decipher(input, checks_passed);
    }
  } catch (const ChecksPassed&) {
    return true;
  }
  return false;
}

size_t DroppedControlCount(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  return static_cast<size_t>(std::count_if(trimmed.begin(), trimmed.end(), IsDroppedControl));
}

std::string ControlsAsBlanks(std::string_view text) {
  std::string blanks(text);
  std::replace_if(blanks.begin(), blanks.end(), IsDroppedControl, ' ');
  return blanks;
}

PassOutcome Encipher(const PassInput& input, const ProgressHook& on_progress) {
  // One copy of the trimmed message, with room for the closing CR LF; the
  // pass works in it.
  const std::string_view message = Trim(input.text);
  std::string copy;
  copy.reserve(message.size() + 2);
  copy.assign(message);
  InPlaceOutcome done = EncipherInPlace({copy, input.key, input.clone, input.text_state},
                                        LineBreaks::kTextArea, on_progress);
  if (done.outcome.kind != PassOutcome::Kind::kDone) return done.outcome;
  // The copy is trimmed already, so the cipher text starts where it does.
  copy.resize(done.result.size());
  copy.append("\r\n");
  done.outcome.text = std::move(copy);
  return done.outcome;
}

PassOutcome Decipher(const PassInput& input, const ProgressHook& on_progress) {
  std::string copy(Trim(input.text));
  InPlaceOutcome done =
      DecipherInPlace({copy, input.key, input.clone, input.text_state}, on_progress);
  if (done.outcome.kind != PassOutcome::Kind::kDone) return done.outcome;
  const std::string_view marked(done.result.data(), done.result.size());
  std::string text(marked.size() + CountOf(marked, '|') + 2, '\0');
  const size_t written = LineMarksToBreaks(marked, text.data());
  text[written] = '\r';
  text[written + 1] = '\n';
  done.outcome.text = std::move(text);
  return done.outcome;
}

}  // namespace sigilero
