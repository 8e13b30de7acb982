// The key-book file: the save and the load, which run the main window's
// filter and cipher handlers on the book text with the access key and the
// book clone.
#include <QListWidget>
#include <optional>
#include <stdexcept>

#include "app/MainSigilo.h"
#include "app/text_codec.h"
#include "cipher/text_rules.h"
#include "documents/document_format.h"
#include "documents/file_io.h"
#include "keybook/M_LiAg.h"
#include "keybook/book_text.h"
#include "keybook/main_window_loan.h"

using sigilero::ToCp1252;
using sigilero::ToQString;

void TForm2::SalvDatClick() {
  platform_.PlayCue(sigilero::Cue::BN);
  if (form1_.book_changed == 0) return;
  // Lists that were neither loaded nor started as a new list are not the
  // book: writing them would replace the stored book.
  if (form1_.book_open != 1) {
    throw std::runtime_error("El libro no está abierto: no se ha salvado nada.");
  }
  form1_.text_state = 2;
  form1_.book_changed = 0;

  std::optional<std::string> not_saved;
  {
    const sigilero::MainWindowLoan loan(form1_, settings_.book_clone, Clave1->text());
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
      form1_.MemoClear();
      form1_.MemoAdd(book);
      form1_.QuitarAcentosClick();
      form1_.CifrarClick();
      if (form1_.text_state == 1) {
        sigilero::WriteWholeFile(form1_.BookFilePath(), form1_.MemoText(), true);
      } else {
        // The encipher pass refused the book; its message says why.
        not_saved = std::string(sigilero::Trim(form1_.Avisos->text().toStdString()));
      }
    } catch (const std::exception& error) {
      not_saved = error.what();
    }
  }  // the main window gets its text, key and clone back
  if (not_saved) {
    form1_.book_changed = 1;  // the edits are still unsaved
    throw std::runtime_error("El libro no se ha salvado: " + *not_saved);
  }
}

void TForm2::TraerDatClick() {
  form1_.text_state = 1;
  const sigilero::MainWindowLoan loan(form1_, settings_.book_clone, Clave1->text());
  form1_.MemoSetText(sigilero::LoadDocumentText(sigilero::ReadWholeFile(form1_.BookFilePath())));
  form1_.DescifrarClick();
  const sigilero::BookRead book =
      sigilero::ReadBookText(form1_.MemoText(), ToCp1252(Clave1->text()));
  if (!book.key_matches) {
    L4->setText(QStringLiteral("                   _Clave Incorrecta !!!"));
    return;
  }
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
  form1_.book_open = 1;
  ShowPage(1);
  ButtEnabTrue();
}
