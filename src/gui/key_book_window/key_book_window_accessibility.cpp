// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/key_book_window/key_book_window_accessibility.h"

#include <QListView>
#include <QTabBar>

#include "base/utf8_view.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/key_book_window/key_book_window_keys.h"
#include "gui/platform/accessibility.h"
#include "keybook/book_messages.h"

namespace sigilero {

// Gives the key-book window's controls the texts a screen reader speaks, in steps that build on
// one another. One table sets names and descriptions first; the entry fields' descriptions are
// then read back and lengthened, so that step must stay after the table. A loop then covers the
// seven numbered pages, each with its tab, header field and list. Where a button has a window-wide
// key, the text takes it from the same function that InstallKeyBookKeys uses, so the spoken key
// follows the installed one. The widgets and tabs must already exist, since they are used through
// the window's pointers.
void DescribeKeyBookWindow(KeyBookWindow& w) {
  // A button's name is its action; its description, its hint and its key.
  // A button's description ends with the key that clicks it.
  const auto WithKey = [](const QString& hint, const QKeySequence& keys) {
    // The hint comes without a final stop, because the separator brings it: "Salva el libro"
    // becomes "Salva el libro. " and then the text for Ctrl+S.
    return hint + QStringLiteral(". ") + SpanishKeyText(keys);
  };
  // Return in the access field and Delete in a list have no key function, so PistolaButton and
  // BorrarDat spell them out; change those words together with the key handling.
  SetAccessibleTexts({
      {&w, QStringLiteral("Libro de claves de agentes"), QString()},
      {w.TabbedNotebook1, QStringLiteral("Páginas del libro"),
       QStringLiteral("Página de acceso y siete páginas de entradas; flechas cambian de página")},
      {w.Clave1, QStringLiteral("Clave de acceso"),
       QStringLiteral("Cinco letras o cifras. Intro abre el libro")},
      {w.PistolaButton, QStringLiteral("Abrir el libro"),
       QStringLiteral("Comprueba la clave de acceso y abre el libro. Intro en la clave de "
                      "acceso")},
      {w.NombreA, QStringLiteral("Nombre"), QStringLiteral("Nombre del agente")},
      {w.Clon, QStringLiteral("Clon"), QStringLiteral("Clon del agente")},
      {w.Clave, QStringLiteral("Clave"), QStringLiteral("Clave del agente")},
      {w.Observ, QStringLiteral("Observaciones"), QStringLiteral("Observaciones")},
      {w.Reset, QStringLiteral("Resetear"),
       WithKey(QStringLiteral("Resetea datos presentados y anula la operación"), ResetKey())},
      {w.SpeedNuevaLis, QStringLiteral("Nueva Lista"),
       WithKey(QStringLiteral("Empieza un libro nuevo"), NewListKey())},
      {w.SalvDat, QStringLiteral("Salvar"),
       WithKey(QStringLiteral("Salva el libro"), SaveBookKey())},
      {w.aSigilo, FromUtf8(msg::kSendCaption),
       WithKey(QStringLiteral("Prepara el envío del clon y la clave a la ventana principal"),
               SendKey())},
      {w.AddDat, FromUtf8(msg::kAddCaption),
       WithKey(QStringLiteral("Prepara una entrada nueva"), AddKey())},
      {w.BorrarDat, FromUtf8(msg::kDeleteCaption),
       QStringLiteral("Prepara el borrado de la entrada elegida. Supr en la lista")},
      {w.Cambiar, FromUtf8(msg::kChangeCaption),
       WithKey(QStringLiteral("Prepara el cambio de la entrada elegida"), ChangeKey())},
  });
  const QString fields_help =
      QStringLiteral(". Intro confirma la operación preparada; Escape la anula");
  for (QWidget* field : {w.NombreA, w.Clon, w.Clave, w.Observ}) {
    // Appends to what the table set: "Nombre del agente" ends up as "Nombre del agente. Intro
    // confirma la operación preparada; Escape la anula".
    field->setAccessibleDescription(field->accessibleDescription() + fields_help);
  }
  w.Entrar->setAccessibleDescription(
      QStringLiteral("Entrar datos: lleva a cabo la operación preparada. Intro en un campo o en "
                     "la lista"));
  NameButtonWithCaption(w.Entrar, QStringLiteral("Entrar"));

  QTabBar* tabs = w.TabbedNotebook1->tabBar();
  // The access page takes tab 0, so tab index and page number agree from 1 to 7.
  tabs->setAccessibleTabName(0, QStringLiteral("Acceso"));
  // In page order, since the loop picks headers[page - 1]: page 1 gets Edit1, page 7 gets Edit7. A
  // higher loop limit needs more entries here, or it reads past the end.
  QLineEdit* const headers[] = {w.Edit1, w.Edit2, w.Edit3, w.Edit4, w.Edit5, w.Edit6, w.Edit7};
  for (int page = 1; page <= 7; ++page) {
    tabs->setAccessibleTabName(page, QStringLiteral("Página %1").arg(page));
    headers[page - 1]->setAccessibleName(QStringLiteral("Columnas de la página %1").arg(page));
    QListView* list = w.PageList(page);
    list->setAccessibleName(QStringLiteral("Entradas de la página %1").arg(page));
    // The keys are written out here, so a new ChangeKey or SendKey does not reach this sentence by
    // itself.
    list->setAccessibleDescription(
        QStringLiteral("Nombre, clon, clave y observaciones. Supr borra, F2 cambia, "
                       "Ctrl+Intro envía, Intro confirma, Ctrl+F busca, F3 sigue buscando"));
  }
  // As the label's buddy, the access field receives the focus when a mnemonic in the label is
  // pressed.
  w.Label2->setBuddy(w.Clave1);
  MakeStatusLine(w.L4, QStringLiteral("Mensajes del libro"));
  MakeStatusLine(w.AvisosLibro, QStringLiteral("Mensajes del libro"));
  // The pictures, the hidden print buffer and the divider lines over the
  // lists.
  MarkAsDecoration({w.Image1,  w.Image2,  w.Panel2,  w.Panel3,  w.Panel4,  w.Panel6,
                    w.Panel7,  w.Panel8,  w.Panel9,  w.Panel10, w.Panel11, w.Panel12,
                    w.Panel16, w.Panel20, w.Panel13, w.Panel17, w.Panel21, w.Panel14,
                    w.Panel18, w.Panel22, w.Panel15, w.Panel19, w.Panel23});
  SkipDecorations(
      {&w, w.TabPage1, w.TabPage2, w.TabPage3, w.TabPage4, w.TabPage5, w.TabPage6, w.TabPage7});
}

}  // namespace sigilero
