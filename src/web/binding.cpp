// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's binding of the core: what the main window's handlers and
// the key-book window's access button compute, taking and giving the page's
// texts as JavaScript strings. Texts cross as UTF-8 and are Windows-1252
// inside, exactly as the windows convert them; line breaks are CR LF on both
// sides, as the text area's whole text has them.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>

#include "cipher/cp1252.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"
#include "documents/ascii_filter.h"
#include "documents/document_format.h"
#include "keybook/book_file.h"
#include "keybook/entry_line.h"
#include "web/book_opening.h"

namespace sigilero::web {
namespace {

using emscripten::val;

// The program's defaults for the clone field and the book clone.
constexpr std::string_view kDefaultClone = "6038172945";
constexpr std::string_view kBookClone = "5172093846";

// The page keeps the text state as the number the window's state has: 0
// plain or nothing, 1 enciphered, 2 deciphered.
int TextStateNumber(TextState state) { return static_cast<int>(state); }
TextState TextStateFromNumber(int number) {
  switch (number) {
    case 1:
      return TextState::kEnciphered;
    case 2:
      return TextState::kDeciphered;
    default:
      return TextState::kPlain;
  }
}

val Text(std::string_view cp1252) { return val(Cp1252ToUtf8(cp1252)); }

const char* KindName(PassOutcome::Kind kind) {
  switch (kind) {
    case PassOutcome::Kind::kRefused:
      return "refused";
    case PassOutcome::Kind::kConversionError:
      return "error";
    case PassOutcome::Kind::kDone:
      break;
  }
  return "done";
}

// { kind: "done" | "refused" | "error", message, key (null when the pass
// ended before it read the key), text, textState }: the text is the text
// area's new content on "done" and empty otherwise.
val OutcomeObject(const PassOutcome& out) {
  val result = val::object();
  result.set("kind", val(KindName(out.kind)));
  result.set("message", val(out.message));
  result.set("key", out.key ? Text(*out.key) : val::null());
  result.set("text", Text(out.text));
  result.set("textState", val(TextStateNumber(out.text_state)));
  return result;
}

struct PassArguments {
  std::string text;
  std::string key;
  std::string clone;
  TextState text_state;
};

PassArguments Arguments(const std::string& text, const std::string& key, const std::string& clone,
                        int text_state) {
  return {Utf8ToCp1252(text), Utf8ToCp1252(key), Utf8ToCp1252(clone),
          TextStateFromNumber(text_state)};
}

PassOutcome Run(bool encipher, const PassArguments& a, const ProgressHook& on_progress = {}) {
  const PassInput input{a.text, a.key, a.clone, a.text_state};
  return encipher ? Encipher(input, on_progress) : Decipher(input, on_progress);
}

val EncipherText(const std::string& text, const std::string& key, const std::string& clone,
                 int text_state) {
  return OutcomeObject(Run(true, Arguments(text, key, clone, text_state)));
}

val DecipherText(const std::string& text, const std::string& key, const std::string& clone,
                 int text_state) {
  return OutcomeObject(Run(false, Arguments(text, key, clone, text_state)));
}

// Whether the pass would get past its checks, so that the page can show the
// processing message before the work: the checks alone, without the work.
struct ChecksPassed {};
bool PassGoesAhead(bool encipher, const std::string& text, const std::string& key,
                   const std::string& clone, int text_state) {
  try {
    Run(encipher, Arguments(text, key, clone, text_state), [] { throw ChecksPassed{}; });
  } catch (const ChecksPassed&) {
    return true;
  }
  return false;
}

// The ASCII filter on the text area's text: the new content (the filtered
// text followed by CR LF), or null when only blanks and control characters
// are there.
val FilterText(const std::string& text) {
  const std::string cp1252 = Utf8ToCp1252(text);
  const std::string_view trimmed = Trim(cp1252);
  if (trimmed.empty()) return val::null();
  return Text(AsciiFilter(trimmed) + "\r\n");
}

// A document's bytes as the window's Traer loads them: { text, readAsUtf8,
// replaced }.
val LoadDocument(const std::string& bytes) {
  const DecodedDocument document = DecodeDocument(bytes);
  val result = val::object();
  result.set("text", Text(LoadDocumentText(document.text)));
  result.set("readAsUtf8", val(document.read_as_utf8));
  result.set("replaced", val(static_cast<double>(document.replaced_count)));
  return result;
}

// The text area's text as the document the window's Salvar writes:
// Windows-1252 bytes, CR LF as the text holds them.
val SaveDocument(const std::string& text) {
  const std::string bytes = Utf8ToCp1252(text);
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data())));
}

// The text as the program's text controls hold it: every character that
// Windows-1252 lacks becomes "?".
std::string Cp1252Only(const std::string& text) { return Cp1252ToUtf8(Utf8ToCp1252(text)); }

// The access field's text as the window's access field holds it: every
// letter in upper case.
std::string UpperCaseAccessKeyText(const std::string& typed) {
  return Cp1252ToUtf8(UpperCaseAccessKey(Utf8ToCp1252(typed)));
}

const char* VerdictName(PageBook::Verdict verdict) {
  switch (verdict) {
    case PageBook::Verdict::kOpen:
      return "open";
    case PageBook::Verdict::kRefusedKey:
      return "refused";
    case PageBook::Verdict::kConversionError:
      return "error";
    case PageBook::Verdict::kWrongKey:
      break;
  }
  return "wrong";
}

// { verdict: "open" | "refused" | "wrong" | "error", message, entries }:
// each entry { page (1 to 7), name, clone, key, remark }, pages in order and
// each page's entries in the book's order.
val OpenKeyBook(const std::string& bytes, const std::string& access_key,
                const std::string& book_clone) {
  const PageBook book = OpenBookForPage(bytes, Utf8ToCp1252(access_key), Utf8ToCp1252(book_clone));
  val entries = val::array();
  for (size_t page = 0; page < book.pages.size(); ++page) {
    for (const std::string& line : book.pages[page]) {
      const EntryFields fields = SplitEntryLine(line);
      val entry = val::object();
      entry.set("page", val(static_cast<int>(page) + 1));
      entry.set("name", Text(fields.name));
      entry.set("clone", Text(fields.clone));
      entry.set("key", Text(fields.key));
      entry.set("remark", Text(fields.remark));
      entries.call<void>("push", entry);
    }
  }
  val result = val::object();
  result.set("verdict", val(VerdictName(book.verdict)));
  result.set("message", val(book.message));
  result.set("entries", entries);
  return result;
}

// The passes' own messages that the page shows around a pass, and the
// program's defaults: { processing, enciphered, deciphered, defaultClone,
// bookClone }.
val Facts() {
  val facts = val::object();
  facts.set("processing", val(std::string(msg::kProcessing)));
  facts.set("enciphered", val(std::string(msg::kEnciphered)));
  facts.set("deciphered", val(std::string(msg::kDeciphered)));
  facts.set("defaultClone", val(std::string(kDefaultClone)));
  facts.set("bookClone", val(std::string(kBookClone)));
  return facts;
}

}  // namespace

EMSCRIPTEN_BINDINGS(sigilero) {
  emscripten::function("encipher", &EncipherText);
  emscripten::function("decipher", &DecipherText);
  emscripten::function("passGoesAhead", &PassGoesAhead);
  emscripten::function("filter", &FilterText);
  emscripten::function("loadDocument", &LoadDocument);
  emscripten::function("saveDocument", &SaveDocument);
  emscripten::function("cp1252Only", &Cp1252Only);
  emscripten::function("upperCaseAccessKey", &UpperCaseAccessKeyText);
  emscripten::function("openKeyBook", &OpenKeyBook);
  emscripten::function("facts", &Facts);
}

}  // namespace sigilero::web
