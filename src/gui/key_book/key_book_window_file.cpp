// The key-book file: the save and the load, which run the main window's
// filter and cipher handlers on the book text with the access key and the
// book clone.
#include <QListWidget>
#include <QScopeGuard>
#include <optional>
#include <stdexcept>

#include "base/file_io.h"
#include "base/program_facts.h"
#include "base/utf8_view.h"
#include "cipher/text_rules.h"
#include "documents/document_format.h"
#include "gui/key_book/key_book_window.h"
#include "gui/platform/text_codec.h"
#include "keybook/book_text.h"

using sigilero::BookChanged;
using sigilero::PassResult;
using sigilero::TextState;
using sigilero::ToCp1252;
using sigilero::ToQString;

void KeyBookWindow::SalvDatClick() {
  platform_.PlayCue(sigilero::Cue::BN);
  const BookChanged changed = host_.BookChangedFlag();
  if (changed == BookChanged::kNo) return;
  // Lists that were neither loaded nor started as a new list are not the
  // book: writing them would replace the stored book.
  if (!host_.IsBookOpen()) {
    throw std::runtime_error("El libro no está abierto: no se ha salvado nada.");
  }
  LockBook();
  if (!NewAccessKeyAccepted()) return;  // nothing written, the flag as it was
  host_.SetTextState(TextState::kDeciphered);
  host_.SetBookChanged(BookChanged::kNo);

  std::optional<std::string> not_saved;
  {
    const auto loan = host_.LendWorkspace(settings_.book_clone, Clave1->text());
    try {
      sigilero::BookPages pages;
      for (int page = 1; page <= sigilero::kBookPages; ++page) {
        const QListWidget* list = PageList(page);
        for (int row = 0; row < list->count(); ++row) {
          pages[static_cast<size_t>(page - 1)].push_back(ToCp1252(list->item(row)->text()));
        }
      }
      const std::string book = sigilero::BuildBookText(ToCp1252(Clave1->text()), pages);
      RichEdit1->setPlainText(ToQString(book));
      host_.ReplaceWorkspaceBlock(book);
      host_.FilterAscii();
      const PassResult pass = host_.Encipher();
      if (pass.kind == PassResult::Kind::kDone) {
        // The book it replaces is kept first; if that fails, nothing is written.
        sigilero::KeepEarlierVersions(host_.BookFilePath(), sigilero::kBookVersionsKept);
        sigilero::WriteWholeFile(host_.BookFilePath(), host_.WorkspaceText(),
                                 sigilero::FileKind::kPrivate);
      } else {
        // The encipher pass refused the book or failed; its message says why.
        not_saved = std::string(sigilero::Trim(pass.message));
      }
    } catch (const std::exception& error) {
      not_saved = error.what();
    }
  }  // the main window gets its text, key and clone back
  if (not_saved) {
    host_.SetBookChanged(changed);  // still as unsaved as before
    throw std::runtime_error("El libro no se ha salvado: " + *not_saved);
  }
  book_key_ = Clave1->text();
}

void KeyBookWindow::TraerDatClick() {
  LockBook();
  // The lock stays with a book that opened.
  const auto unlock = qScopeGuard([this] {
    if (!host_.IsBookOpen()) UnlockBook();
  });
  host_.SetTextState(TextState::kEnciphered);
  sigilero::BookRead book;
  {
    const auto loan = host_.LendWorkspace(settings_.book_clone, Clave1->text());
    host_.SetWorkspaceText(
        sigilero::LoadDocumentText(sigilero::ReadWholeFile(host_.BookFilePath())));
    if (const PassResult pass = host_.Decipher(); pass.kind == PassResult::Kind::kConversionError) {
      throw std::runtime_error(pass.message);
    }
    book = sigilero::ReadBookText(host_.WorkspaceText(), ToCp1252(Clave1->text()));
  }  // the main window gets its text, key and clone back
  if (!book.key_matches) {
    L4->setText(QStringLiteral("                   ") +
                sigilero::FromUtf8(sigilero::kWrongAccessKey));
    return;
  }
  if (!UnopenedEditsMayBeReplaced()) return;
  unopened_edits_ = false;
  book_key_ = Clave1->text();
  L4->setText(QStringLiteral("                    _Clave Correcta !!!"));
  RichEdit1->clear();
  for (int page = 1; page <= sigilero::kBookPages; ++page) {
    QListWidget* list = PageList(page);
    const QSignalBlocker blocker(list);
    list->clear();
    // The lines come in their sorted place, letter case ignored.
    for (const std::string& line : book.pages[static_cast<size_t>(page - 1)]) {
      list->addItem(ToQString(line));
    }
  }
  host_.SetBookOpen(true);
  ShowPage(1);
  ButtEnabTrue();
}
