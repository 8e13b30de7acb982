// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/main_window/main_window_accessibility.h"

#include "gui/main_window/main_window.h"
#include "gui/platform/accessibility.h"

namespace sigilero {

// Gives the main window's controls their Spanish names and descriptions for a screen reader, ties
// labels to their fields and takes the decorations out. Descriptions built through WithKey include
// the shortcut that ShortcutOf reports at that moment, so the window's widgets and shortcuts must
// be in place before this runs; a key installed later would be missing from the text.
void DescribeMainWindow(MainWindow& w) {
  // A button's name is its action; its description, its hint and its key,
  // the one that clicks it.
  const auto WithKey = [&w](const QString& hint, const QAbstractButton* button) {
    const QString key = SpanishKeyText(w.ShortcutOf(button));
    // Traer and Salvar pass an empty hint and get the key text alone, without a leading ". "; the
    // hint "Imprime el texto" with a key K gives "Imprime el texto. K".
    return hint.isEmpty() ? key : hint + QStringLiteral(". ") + key;
  };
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
       WithKey(QStringLiteral("Claves y agentes"), w.LibroClaves)},
      {w.Traer, QStringLiteral("Traer documento"), WithKey({}, w.Traer)},
      {w.Salvar, QStringLiteral("Salvar documento"), WithKey({}, w.Salvar)},
      {w.QuitarAcentos, QStringLiteral("Filtrar"),
       WithKey(QStringLiteral("Primero filtrar texto ASCII: quita acentos y eñes"),
               w.QuitarAcentos)},
      {w.Descifrar, QStringLiteral("Descifrar"),
       WithKey(QStringLiteral("Descifrar el código"), w.Descifrar)},
      {w.Borrar, QStringLiteral("Borrar"),
       WithKey(QStringLiteral("Borra el texto, la clave y el clon"), w.Borrar)},
      {w.Imprimir, QStringLiteral("Imprimir"),
       WithKey(QStringLiteral("Imprime el texto"), w.Imprimir)},
      {w.INFO, QStringLiteral("Información"),
       WithKey(QStringLiteral("Lea atentamente esta información"), w.INFO)},
      {w.Cifrar, QStringLiteral("Cifrar"), WithKey(QStringLiteral("Codificar texto"), w.Cifrar)},
  });
  // Qt reports a buddy label to screen readers as the label of its field, so the visible caption
  // and the field are linked.
  w.Label2->setBuddy(w.Clave);
  w.Label7->setBuddy(w.Clon_X);
  w.Label6->setBuddy(w.Avisos);
  MakeStatusLine(w.Avisos, QStringLiteral("Avisos"));
  // RichEdit1 stands among the images because it is no text for the user: ImprimirClick fills it
  // as a hidden print buffer.
  MarkAsDecoration({w.Image1, w.Image2, w.Image3, w.Image4, w.Image5, w.Image6, w.Image7, w.Image8,
                    w.Image9, w.Image10, w.Image11, w.Label1, w.Label3, w.Label4, w.Label8,
                    w.RichEdit1});
  SkipDecorations({&w});
}

}  // namespace sigilero
