// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's document handlers: load, save, information text, ASCII
// filter and printing, and the backup file.
#include <QDir>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/program_facts.h"
#include "base/utf8_view.h"
#include "cipher/text_rules.h"
#include "documents/ascii_filter.h"
#include "documents/document_format.h"
#include "documents/document_messages.h"
#include "documents/field_messages.h"
#include "documents/filter_messages.h"
#include "documents/print_lines.h"
#include "documents/unsaved_text.h"
#include "gui/main_window/info_text.h"
#include "gui/main_window/main_window.h"
#include "gui/platform/busy_cursor.h"
#include "gui/platform/pdf_file.h"
#include "gui/platform/text_codec.h"

using sigilero::Cue;

namespace {

// Moves text between the text area and files, the printer or a PDF, and keeps the records that
// tell whether that text would be lost. LoadDocument and SaveDocument record the text in
// document_text_, INFOClick records its own in info_text_shown_, and HoldsUnsavedText compares the
// text area with both. TraerClick and OpenGivenFile therefore ask UnsavedTextMayGo before
// LoadDocument replaces anything. A load also sets text_state_ to plain, which QuitarAcentosClick
// reads before it filters.
const QString kPattern = QStringLiteral("*.txt");

// Files named without a folder lie in the process's current directory.
QString InCurrentDir(std::string_view name) {
  return QDir::current().filePath(sigilero::FromUtf8(name));
}

}  // namespace

void MainWindow::TraerClick() {
  platform_.PlayCue(Cue::BN);
  // Asked before the file dialog opens, so a cancel at either point leaves the text area as it
  // was.
  if (!UnsavedTextMayGo()) return;
  const std::optional<QString> file = platform_.OpenFileName(this, working_folder_, kPattern);
  if (!file) return;
  LoadDocument(*file);
}

bool MainWindow::HoldsUnsavedText() const {
  // Lends the stored text without copying it and keeps an unset record apart from an empty text.
  // The views point into the members and serve only for this call.
  const auto view = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
  };
  return sigilero::HoldsUnsavedText(MemoText(), view(document_text_), view(info_text_shown_));
}

void MainWindow::OpenGivenFile(const QString& file) {
  if (!UnsavedTextMayGo()) return;
  LoadDocument(file);
}

bool MainWindow::UnsavedTextMayGo() {
  if (!HoldsUnsavedText()) return true;
  switch (platform_.AskSaveDiscardCancel(this,
                                         sigilero::FromUtf8(sigilero::msg::kSaveBeforeLoading),
                                         QStringLiteral("__Texto Libro de Agentes."))) {
    case sigilero::SaveAnswer::kSave:
      return SaveDocument();
    case sigilero::SaveAnswer::kDiscard:
      return true;
    case sigilero::SaveAnswer::kCancel:
      break;
  }
  return false;
}

void MainWindow::LoadDocument(const QString& file) {
  const sigilero::BusyCursor busy;
  // The file is read and decoded before any field changes, so an exception here leaves the text,
  // key and status line untouched.
  const sigilero::DecodedDocument document =
      sigilero::DecodeDocument(sigilero::ReadWholeFile(file));
  MemoSetText(sigilero::LoadDocumentText(document.text));
  text_state_ = sigilero::TextState::kPlain;
  Clave->setText(sigilero::FromUtf8(sigilero::msg::kNoKey));
  // Clears the previous message, which would otherwise stay when the file was not read as UTF-8.
  ShowMessage(QString());
  if (document.read_as_utf8)
    ShowMessage(sigilero::FromUtf8(sigilero::msg::ReadAsUtf8(document.replaced_count)));
  // Read back from the text area rather than taken from the decoded text, because HoldsUnsavedText
  // compares with MemoText(); any change the widget makes to the text must be on both sides.
  document_text_ = MemoText();
}

void MainWindow::SalvarClick() {
  platform_.PlayCue(Cue::BN);
  SaveDocument();
}

bool MainWindow::SaveDocument() {
  const std::optional<QString> file = platform_.SaveFileName(this, working_folder_, kPattern);
  if (!file) return false;
  std::string text = MemoText();
  {
    // The block ends the busy cursor before the message is shown.
    const sigilero::BusyCursor busy;
    sigilero::WriteWholeFile(*file, text);
  }
  // Recorded only after the write, so a write that throws leaves the text still counted as
  // unsaved.
  document_text_ = std::move(text);
  ShowMessage(sigilero::FromUtf8(sigilero::msg::kRememberKey));
  return true;
}

void MainWindow::INFOClick() {
  platform_.PlayCue(Cue::TC);
  const sigilero::BusyCursor busy;
  // Must come before MemoSetText, since INFO replaces the text without asking. With "abc" in the
  // area, the first click backs up "abc"; a second click finds the information text unchanged and
  // leaves that backup alone.
  WriteBackup();
  const QString info = sigilero::InfoTextPath(QDir::currentPath(), sigilero::InstalledDataDir());
  MemoSetText(sigilero::LoadDocumentText(sigilero::ReadWholeFile(info)));
  info_text_shown_ = MemoText();
  text_state_ = sigilero::TextState::kPlain;
}

void MainWindow::WriteBackup() {
  const std::string text = MemoText();
  // Until INFO has been shown the optional is empty and equals no string, so only the blank check
  // can stop the backup.
  if (sigilero::Trim(text).empty() || text == info_text_shown_) return;
  // The backup holds the user's text in the clear: owner only, and never
  // through another user's link planted in a shared current directory.
  sigilero::WriteWholeFile(InCurrentDir(sigilero::kBackupFileName), text,
                           sigilero::FileKind::kPrivate);
}

void MainWindow::QuitarAcentosClick() {
  if (text_state_ == sigilero::TextState::kEnciphered) {
    ShowMessage(sigilero::FromUtf8(sigilero::msg::kFilterEnciphered));
    return;
  }
  ShowMessage(sigilero::FromUtf8(sigilero::msg::kFiltering));
  const sigilero::BusyCursor busy;
  RepaintNow(QuitarAcentos);
  platform_.PlayCue(Cue::TC);
  const std::string text = MemoText();
  // A view into text, which must outlive the AsciiFilter call; trimming MemoText() directly would
  // leave it dangling.
  const std::string_view trimmed = sigilero::Trim(text);
  if (trimmed.empty()) {
    ShowMessage(sigilero::FromUtf8(sigilero::msg::kFilterNothing));
    return;
  }
  const std::string filtered = sigilero::AsciiFilter(trimmed);
  MemoClear();
  // MemoAdd ends the text with CR LF, and outer blanks are already gone. document_text_ is not
  // updated, so a loaded document that the filter changed counts as unsaved.
  MemoAdd(filtered);
  ShowMessage(sigilero::FromUtf8(sigilero::msg::kFiltered));
}

void MainWindow::ImprimirClick() {
  platform_.PlayCue(Cue::TC);
  if (sigilero::Trim(MemoText()).empty()) {
    ShowMessage(sigilero::FromUtf8(sigilero::msg::kNothingToPrint));
    return;
  }
  std::vector<std::string> display_lines;
  // Uses the lines as shown, so a paragraph wrapped over three rows goes to the print buffer as
  // three lines.
  for (const QString& line : MemoDisplayLines()) display_lines.push_back(sigilero::ToCp1252(line));
  QStringList lines;
  for (const std::string& line : sigilero::BuildPrintBuffer(display_lines)) {
    lines.append(sigilero::ToQString(line));
  }
  // The hidden print buffer keeps the lines until the next print.
  RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
  {
    const sigilero::BusyCursor busy;
    // A false result falls through to the PDF offer, and the block has ended the busy cursor by
    // the time that question appears.
    if (platform_.Print(lines, windowTitle())) return;
  }
  // No printer set up, as on many desktops: the same pages as a PDF.
  if (!platform_.AskChoice(
          this, QStringLiteral("No hay impresora predeterminada. ¿Guardar la página como PDF?"),
          windowTitle(), QStringLiteral("Guardar PDF"), QStringLiteral("Cancelar"))) {
    return;
  }
  const std::optional<QString> file =
      platform_.SaveFileName(this, working_folder_, QStringLiteral("Sigilero.pdf"));
  if (!file) return;
  const sigilero::BusyCursor busy;
  sigilero::WritePdf(*file, lines, windowTitle());
}
