// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's binding of the core: what the main window's handlers and
// the key-book window's access button compute, taking and giving the page's
// texts as JavaScript strings. Texts cross as UTF-8 and are Windows-1252
// inside, exactly as the windows convert them; line breaks are CR LF on both
// sides, as the text area's whole text has them.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>

#include "cipher/cp1252.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"
#include "documents/ascii_filter.h"
#include "documents/document_format.h"
#include "documents/document_messages.h"
#include "documents/field_filters.h"
#include "documents/unsaved_text.h"
#include "keybook/book_file.h"
#include "keybook/book_messages.h"
#include "web/page_book.h"
#include "web/page_editor.h"
#include "web/page_facts.h"
#include "web/page_print.h"

namespace sigilero::web {
namespace {

using emscripten::val;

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

// Whether the pass gets as far as its processing message, so that the page
// can show it before the work: the checks before that point alone, without
// the work (the decipher pass checks the key's characters after it).
bool ShowsProcessing(bool encipher, const std::string& text, const std::string& key,
                     const std::string& clone, int text_state) {
  const PassArguments a = Arguments(text, key, clone, text_state);
  return PassShowsProcessing(encipher, {a.text, a.key, a.clone, a.text_state});
}

// How many characters the encipher pass would leave out of the text area's
// text (tabs and other control characters), and that text with each a blank.
double DroppedControls(const std::string& text) {
  return static_cast<double>(DroppedControlCount(Utf8ToCp1252(text)));
}
std::string ControlsToBlanks(const std::string& text) {
  return Cp1252ToUtf8(ControlsAsBlanks(Utf8ToCp1252(text)));
}
std::string ControlsQuestionText(int count) {
  return msg::ControlsQuestion(static_cast<size_t>(count));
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
// replaced, message (the status line's, empty unless read as UTF-8) }.
val LoadDocument(const std::string& bytes) {
  const DecodedDocument document = DecodeDocument(bytes);
  val result = val::object();
  result.set("text", Text(LoadDocumentText(document.text)));
  result.set("readAsUtf8", val(document.read_as_utf8));
  result.set("replaced", val(static_cast<double>(document.replaced_count)));
  result.set("message",
             val(document.read_as_utf8 ? msg::ReadAsUtf8(document.replaced_count) : std::string()));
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

// Whether the text area's text would be lost to a load or to leaving the
// page: `saved` is the text as the last load or download left it, or null.
bool HoldsUnsavedTextArea(const std::string& text, const val& saved) {
  const std::string cp1252 = Utf8ToCp1252(text);
  if (saved.isNull() || saved.isUndefined())
    return HoldsUnsavedText(cp1252, std::nullopt, std::nullopt);
  const std::string last = Utf8ToCp1252(saved.as<std::string>());
  return HoldsUnsavedText(cp1252, std::string_view(last), std::nullopt);
}

// What a field keeps of the characters an edit of the user's inserts:
// `filter` is "digits" (the clone fields) or "cp1252" (every other text
// control). { kept, changed, refused, replaced, message }: when `changed`,
// `kept` goes in place of what was inserted, or nothing does when
// `refused`; `message` is the status line's.
val FilterField(const std::string& filter, const std::string& inserted) {
  const FilteredInsertion out =
      FilterInsertion(filter == "digits" ? FieldFilter::kDigits : FieldFilter::kCp1252, inserted);
  val result = val::object();
  result.set("kept", val(out.kept));
  result.set("changed", val(out.Changed()));
  result.set("refused", val(out.refused));
  result.set("replaced", val(static_cast<double>(out.replaced)));
  result.set("message", val(out.message));
  return result;
}

// The access field's text as the window's access field holds it: every
// letter in upper case.
std::string UpperCaseAccessKeyText(const std::string& typed) {
  return Cp1252ToUtf8(UpperCaseAccessKey(Utf8ToCp1252(typed)));
}

val FieldsObject(const EntryFields& fields) {
  val object = val::object();
  object.set("name", val(fields.name));
  object.set("clone", val(fields.clone));
  object.set("key", val(fields.key));
  object.set("remark", val(fields.remark));
  return object;
}

// The bytes of the check file that came with a book: none for null or
// undefined.
std::optional<std::string> CheckBytes(const val& check) {
  if (check.isNull() || check.isUndefined()) return std::nullopt;
  return check.as<std::string>();
}

// { verdict: "open" | "refused" | "wrong" | "error", message, entries }:
// each entry { page (1 to 7), name, clone, key, remark, line }, pages in
// order and each page's entries in the book's order. `check` holds the
// bytes of the book's check file, or null.
val OpenKeyBook(const std::string& bytes, const val& check, const std::string& access_key,
                const std::string& book_clone) {
  const std::optional<std::string> check_bytes = CheckBytes(check);
  const OpenedPageBook book = OpenPageBook(bytes, access_key, book_clone, check_bytes);
  val entries = val::array();
  for (const PageEntry& entry : book.entries) {
    val object = FieldsObject(entry.fields);
    object.set("page", val(entry.page));
    object.set("line", val(entry.line));
    entries.call<void>("push", object);
  }
  val result = val::object();
  result.set("verdict", val(book.verdict));
  result.set("message", val(book.message));
  result.set("entries", entries);
  return result;
}

// The access button's message for a book already open.
std::string AccessKeyMessage(const std::string& access_key) {
  return AccessKeyMessageFor(access_key);
}
bool AccessKeyFit(const std::string& access_key) { return AccessKeyIsFit(access_key); }

// { refusal, name, clone, key, remark, line }: the entry editor's fields as
// an add or a change keeps them; `refusal` is empty when the book can.
val EntryForBook(const std::string& name, const std::string& clone, const std::string& key,
                 const std::string& remark) {
  const PreparedEntry prepared = PrepareEntry({name, clone, key, remark});
  val object = FieldsObject(prepared.fields);
  object.set("refusal", val(prepared.refusal));
  object.set("line", val(prepared.line));
  return object;
}

// { name, clone, key, remark } of a line of the page's lists.
val SplitLine(const std::string& line) { return FieldsObject(SplitPageLine(line)); }

val SealedObject(const SealedPageBook& sealed) {
  val result = val::object();
  result.set("saved", val(sealed.saved));
  result.set("message", val(sealed.message));
  result.set("bytes", val::global("Uint8Array")
                          .new_(emscripten::typed_memory_view(
                              sealed.bytes.size(),
                              reinterpret_cast<const unsigned char*>(sealed.bytes.data()))));
  result.set("check", val(sealed.check));
  return result;
}

// { saved, message, bytes (a Uint8Array, empty unless saved), check (its
// check file's text) }: the book file of `pages`, an array of seven arrays
// of entry lines.
val SealKeyBook(const std::string& access_key, const std::string& book_clone, const val& pages) {
  PageLines lines;
  for (size_t page = 0; page < lines.size(); ++page) {
    const val list = pages[page];
    if (list.isUndefined() || list.isNull()) continue;
    const auto count = list["length"].as<unsigned>();
    for (unsigned i = 0; i < count; ++i) lines[page].push_back(list[i].as<std::string>());
  }
  return SealedObject(SealPageBook(access_key, book_clone, lines));
}

// The question before a save under another access key.
std::string NewAccessKey(const std::string& key) { return msg::NewAccessKeyQuestion(key); }

// The printed lines of the text area's text, shown `columns` wide.
val PrintText(const std::string& text, int columns) {
  val lines = val::array();
  for (const std::string& line : PrintLines(text, columns)) lines.call<void>("push", val(line));
  return lines;
}

// The texts and numbers that the page shares with the other faces, by name.
val Facts() {
  val facts = val::object();
  for (const auto& [name, text] : PageTexts()) facts.set(name, val(text));
  for (const auto& [name, number] : PageNumbers()) facts.set(name, val(number));
  return facts;
}

// ---- The key book's entry editor ------------------------------------------
// The page's names of the entry fields and the operations: the keys of its
// own tables of elements.

EntryField FieldNamed(const std::string& name) {
  if (name == "clone") return EntryField::kClone;
  if (name == "key") return EntryField::kKey;
  if (name == "remark") return EntryField::kRemark;
  return EntryField::kName;
}

EntryOperation OperationNamed(const std::string& name) {
  if (name == "send") return EntryOperation::kSend;
  if (name == "add") return EntryOperation::kAdd;
  if (name == "delete") return EntryOperation::kDelete;
  if (name == "change") return EntryOperation::kChange;
  return EntryOperation::kNone;
}

const char* OperationName(EntryOperation operation) {
  switch (operation) {
    case EntryOperation::kSend:
      return "send";
    case EntryOperation::kAdd:
      return "add";
    case EntryOperation::kDelete:
      return "delete";
    case EntryOperation::kChange:
      return "change";
    case EntryOperation::kNone:
      break;
  }
  return "";
}

// { page, chosen, armed, buttons: { entrar, send, add, delete, change,
// reset }, caption, fields: { name, clone, key, remark }, notice,
// noticesGiven, open, changed, wouldLose }: what the page shows of the key book now.
val EditorState(const PageEditor& book) {
  const EntryEditor& editor = book.editor();
  const EditButtons& buttons = editor.buttons();
  val shown = val::object();
  shown.set("entrar", val(buttons.entrar));
  shown.set("send", val(buttons.send));
  shown.set("add", val(buttons.add));
  shown.set("delete", val(buttons.del));
  shown.set("change", val(buttons.change));
  shown.set("reset", val(buttons.reset));
  val state = val::object();
  state.set("page", val(editor.page()));
  state.set("chosen", val(editor.Chosen(editor.page())));
  state.set("armed", val(editor.armed()));
  state.set("buttons", shown);
  state.set("caption", val(editor.caption()));
  state.set("fields", FieldsObject(book.Fields()));
  state.set("notice", val(editor.notice()));
  state.set("noticesGiven", val(editor.notices_given()));
  state.set("open", val(book.open()));
  state.set("changed", val(book.changed()));
  state.set("wouldLose", val(book.WouldLose()));
  return state;
}

val EditorLines(const PageEditor& book, int page) {
  val lines = val::array();
  for (const std::string& line : book.Lines(page)) lines.call<void>("push", val(line));
  return lines;
}

void EditorSetField(PageEditor& book, const std::string& field, const std::string& text) {
  book.SetField(FieldNamed(field), text);
}

// { text, caret, cut, refused }: what an entry field keeps of the user's
// edit, `before` becoming `after` with the caret at `caret`.
val EditorFit(PageEditor& book, const std::string& field, const std::string& before,
              const std::string& after, int caret) {
  const FittedField fitted =
      book.Fit(FieldNamed(field), before, after, static_cast<size_t>(caret < 0 ? 0 : caret));
  val result = val::object();
  result.set("text", val(fitted.text));
  result.set("caret", val(static_cast<int>(fitted.caret)));
  result.set("cut", val(fitted.cut));
  result.set("refused", val(fitted.refused));
  return result;
}

// { armed, send }
val EditorArm(PageEditor& book, const std::string& operation) {
  const ArmOutcome armed = book.Arm(OperationNamed(operation));
  val result = val::object();
  result.set("armed", val(armed.armed));
  result.set("send", val(armed.send));
  return result;
}

// { refusal, operation, clone, key }
val EditorConfirm(PageEditor& book) {
  const ConfirmOutcome confirmed = book.Confirm();
  val result = val::object();
  result.set("refusal", val(confirmed.refusal));
  result.set("operation", val(OperationName(confirmed.operation)));
  result.set("clone", val(confirmed.clone));
  result.set("key", val(confirmed.key));
  return result;
}

// { verdict: "open" | "refused" | "wrong" | "error", message }; `check`
// holds the bytes of the check file chosen with the book, or null.
val EditorOpen(PageEditor& book, const std::string& bytes, const val& check,
               const std::string& access_key, const std::string& book_clone) {
  const std::optional<std::string> check_bytes = CheckBytes(check);
  const OpenedPageBook opened = book.Open(bytes, check_bytes, access_key, book_clone);
  val result = val::object();
  result.set("verdict", val(opened.verdict));
  result.set("message", val(opened.message));
  return result;
}

// { saved, message, bytes, check }
val EditorSeal(PageEditor& book, const std::string& access_key, const std::string& book_clone) {
  return SealedObject(book.Seal(access_key, book_clone));
}

void EditorNewList(PageEditor& book, const std::string& access_key) { book.NewList(access_key); }

bool EditorAsksForNewKey(const PageEditor& book, const std::string& access_key) {
  return book.AsksForNewKey(access_key);
}

}  // namespace

EMSCRIPTEN_BINDINGS(sigilero) {
  emscripten::class_<PageEditor>("BookEditor")
      .constructor<>()
      .function("state", &EditorState)
      .function("lines", &EditorLines)
      .function("pickPage", &PageEditor::PickPage)
      .function("choose", &PageEditor::Choose)
      .function("setField", &EditorSetField)
      .function("fit", &EditorFit)
      .function("arm", &EditorArm)
      .function("confirm", &EditorConfirm)
      .function("reset", &PageEditor::Reset)
      .function("openStep", &PageEditor::OpenStep)
      .function("open", &EditorOpen)
      .function("newList", &EditorNewList)
      .function("accessKeyTyped", &PageEditor::AccessKeyTyped)
      .function("seal", &EditorSeal)
      .function("asksForNewKey", &EditorAsksForNewKey);
  emscripten::function("encipher", &EncipherText);
  emscripten::function("decipher", &DecipherText);
  emscripten::function("passShowsProcessing", &ShowsProcessing);
  emscripten::function("droppedControls", &DroppedControls);
  emscripten::function("controlsAsBlanks", &ControlsToBlanks);
  emscripten::function("controlsQuestion", &ControlsQuestionText);
  emscripten::function("filter", &FilterText);
  emscripten::function("loadDocument", &LoadDocument);
  emscripten::function("saveDocument", &SaveDocument);
  emscripten::function("cp1252Only", &Cp1252Only);
  emscripten::function("filterField", &FilterField);
  emscripten::function("holdsUnsavedText", &HoldsUnsavedTextArea);
  emscripten::function("upperCaseAccessKey", &UpperCaseAccessKeyText);
  emscripten::function("openKeyBook", &OpenKeyBook);
  emscripten::function("facts", &Facts);
  emscripten::function("accessKeyMessage", &AccessKeyMessage);
  emscripten::function("accessKeyFit", &AccessKeyFit);
  emscripten::function("entryForBook", &EntryForBook);
  emscripten::function("splitLine", &SplitLine);
  emscripten::function("sealKeyBook", &SealKeyBook);
  emscripten::function("newAccessKeyQuestion", &NewAccessKey);
  emscripten::function("printText", &PrintText);
}

}  // namespace sigilero::web
