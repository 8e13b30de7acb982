// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/main_window/main_window_accessibility.h"

#include "gui/main_window/main_window.h"
#include "gui/platform/accessibility.h"

namespace sigilero {

// Call it once the form's controls exist, since each pointer is dereferenced here. Avisos must
// stay out of the table: QLabel reports a new message as a change of name only while its own
// accessible name is empty.
void DescribeMainWindow(MainWindow& w) {
  // A button's name is its action; its description, its hint and its key.
  SetAccessibleTexts({
      {&w, QStringLiteral("Sigilero"), QStringLiteral("Cifra y descifra mensajes cortos")},
      {w.Memo1, QStringLiteral("Texto del mensaje"),
       QStringLiteral("Tabulador escribe un tabulador; Ctrl+Tab y Ctrl+Mayús+Tab salen del "
                      "texto")},
      {w.Clave, QStringLiteral("Clave"), QStringLiteral("Clave alfanumérica de cinco caracteres")},
      {w.Clon_X, QStringLiteral("Clon"),
       QStringLiteral("Clave solo numérica, de diez cifras; se activa con el botón Cambiar clon")},
      {w.ClonXButton, QStringLiteral("Cambiar clon"),
       QStringLiteral("Cambiar célula-clon: activa o desactiva el campo Clon")},
      {w.T_O, QStringLiteral("Taller Orvex"), QStringLiteral("Abre la página del autor")},
      {w.LibroClaves, QStringLiteral("Libro de claves"),
       QStringLiteral("Claves y agentes. Ctrl+L")},
      {w.Traer, QStringLiteral("Traer documento"), QStringLiteral("Ctrl+O")},
      {w.Salvar, QStringLiteral("Salvar documento"), QStringLiteral("Ctrl+S")},
      {w.QuitarAcentos, QStringLiteral("Filtrar"),
       QStringLiteral("Primero filtrar texto ASCII: quita acentos y eñes. Ctrl+Mayús+F")},
      {w.Descifrar, QStringLiteral("Descifrar"), QStringLiteral("Descifrar el código. Ctrl+D")},
      {w.Borrar, QStringLiteral("Borrar"),
       QStringLiteral("Borra el texto, la clave y el clon. Ctrl+Mayús+B")},
      {w.Imprimir, QStringLiteral("Imprimir"), QStringLiteral("Imprime el texto. Ctrl+P")},
      {w.INFO, QStringLiteral("Información"),
       QStringLiteral("Lea atentamente esta información. F1")},
      {w.Cifrar, QStringLiteral("Cifrar"), QStringLiteral("Codificar texto. Ctrl+E")},
  });
  // A buddy ties a visible label to its field, so these three labels are not marked as decorations
  // below.
  w.Label2->setBuddy(w.Clave);
  w.Label7->setBuddy(w.Clon_X);
  w.Label6->setBuddy(w.Avisos);
  // The name is the current message, trimmed, so the fixed word can only go into the description.
  MakeStatusLine(w.Avisos, QStringLiteral("Avisos"));
  // Marking only sets a property; the parent's interface reads it each time children are listed.
  // RichEdit1 is the hidden print buffer, not a field to edit.
  MarkAsDecoration({w.Image1, w.Image2, w.Image3, w.Image4, w.Image5, w.Image6, w.Image7, w.Image8,
                    w.Image9, w.Image10, w.Image11, w.Label1, w.Label3, w.Label4, w.Label8,
                    w.RichEdit1});
  // Only direct children of the listed parents are filtered, so decorations inside another
  // container would need that container here too.
  SkipDecorations({&w});
}

}  // namespace sigilero
