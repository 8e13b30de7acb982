#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Write resources/INFO_S-R.txt, the text the INFO. button shows.

The program reads this file as Windows-1252 with CR LF line breaks, so the
text is kept here as a normal Python string and written in that form.
Run from anywhere: python3 tools/make_info.py
"""

import os

MAX_COLUMNS = 70

INFO = """\
               SIGILERO  -  Información del programa
               =====================================

Sigilero cifra y descifra mensajes cortos. El mensaje cifrado
ocupa una sola línea de texto, fácil de copiar en un correo o en
una nota, y quien lo recibe lo descifra con su propio Sigilero.

LA CLAVE Y EL CLON
------------------
- La clave tiene 5 caracteres, solo letras y dígitos: nada de
  espacios ni de signos. Mayúsculas y minúsculas son distintas,
  así que "Lobo7" y "lobo7" son dos claves diferentes.
- El clon es un número de 10 dígitos que también interviene en el
  cifrado. Al empezar está bloqueado; el botón pequeño que hay junto
  a su campo lo habilita para escribir otro. El clon por defecto es
  6038172945.
- En el campo del clon solo se escriben dígitos, también los del
  teclado numérico. Las flechas, Inicio, Fin, Supr y Retroceso
  hacen lo de siempre y no quitan nada; cualquier otro carácter,
  escrito o pegado, se quita y el aviso lo dice.
- Quien cifra y quien descifra deben usar la MISMA clave, el MISMO
  clon y la MISMA versión del programa. Si algo de eso no coincide,
  el mensaje no saldrá bien.
- El texto a cifrar debe tener al menos 10 caracteres.
- El cifrado quita los tabuladores y los demás caracteres de
  control, y una "|" escrita en el mensaje vuelve como salto de
  línea, porque el cifrado marca así los saltos de línea.

LOS BOTONES
-----------
Traer      Abre un documento de texto y lo pone en pantalla. Si
           hay texto escrito que no ha guardado, antes pregunta:
           "Salvar" lo guarda primero, "No salvar" lo deja ir y
           "Cancelar" (o Escape) no cambia nada.
Salvar     Guarda en un documento el texto de la pantalla. Si el
           archivo ya existe, pregunta antes de reemplazarlo.
Borrar     Deja la pantalla en blanco para empezar de nuevo.
INFO.      Muestra esta información. Antes guarda una copia del
           texto de la pantalla en "Copy_S-y.txt", en la carpeta
           actual, para que no se pierda nada.
Imprimir   Imprime el texto de la pantalla en la impresora
           predeterminada. Si no hay ninguna, ofrece guardar la
           página como PDF ("Guardar PDF"): el archivo que elija,
           Sigilero.pdf si no cambia el nombre, solo lo podrá
           leer usted. También pregunta antes de reemplazar uno.
Filtrar    Pasa el texto por el filtro ASCII (vea más abajo).
cifrar     Cifra el texto con la clave y el clon.
descifrar  Descifra el texto con la clave y el clon.

Al cerrar el programa, si queda texto en la pantalla, también se
guarda una copia en "Copy_S-y.txt". Ni INFO. ni el cierre cambian
esa copia por una pantalla vacía o por esta información sin tocar:
la copia anterior de su texto se queda como estaba.

ATAJOS DE TECLADO
-----------------
En la ventana principal:
Ctrl+O  Traer          Ctrl+E  cifrar         F1  INFO.
Ctrl+S  Salvar         Ctrl+D  descifrar
Ctrl+P  Imprimir       Ctrl+L  Libro-Claves
Ctrl+Mayús+B  Borrar   Ctrl+Mayús+F  Filtrar
Funcionan también mientras escribe en el texto o en la clave.
En el texto, el tabulador escribe un tabulador; Ctrl+Tab y
Ctrl+Mayús+Tab pasan al campo siguiente o al anterior.

En el Libro-Claves:
Intro       en la clave de acceso: abre el libro
Ctrl+N      Nueva Lista
Insert      Añadir Datos
F2          Cambiar los Datos
Supr        en la lista: Borrar estos datos
Ctrl+Intro  Clon y Clave al Sigilero
Intro       en un campo o en la lista: confirma la acción
            preparada
Esc         anula la acción preparada
Ctrl+S      _Salvar !
Ctrl+F      busca un nombre; F3 sigue buscando
Al preparar "Añadir Datos" o "Cambiar los Datos", el cursor pasa
al campo del nombre para escribir enseguida.

DOCUMENTOS
----------
- También puede traer un documento arrastrándolo sobre la ventana:
  se carga igual que con Traer, con la misma pregunta si hay texto
  sin guardar. Suelte un solo archivo cada vez.
- Sigilero guarda los documentos en Windows-1252, la codificación
  que leen los programas de sus corresponsales. Un documento en
  UTF-8, como los que guardan muchos programas de Linux, se lee
  como tal y la línea de avisos lo dice: "Leído como UTF-8". Si
  traía caracteres que Windows-1252 no tiene, cada uno se cambia
  por "?" y el aviso dice cuántos.
- Un texto cifrado guardado con Salvar vuelve siempre igual con
  Traer. Por eso un documento de una sola línea, como un texto
  cifrado, solo se lee como UTF-8 si así muestra al menos dos
  letras o signos del español (á, ñ, ¿...) junto a otras letras.
- Al pegar un texto con caracteres que Windows-1252 no tiene, cada
  uno se cambia por "?" y el aviso dice cuántos: "Pegado: 3
  caracteres cambiados por ?".

EL FILTRO ASCII ("Filtrar")
---------------------------
Cambia á é í ó ú ñ Ñ ç Ç por las letras sencillas (a e i o u n N c
C) y quita los demás caracteres por encima del código 127.
Conviene filtrar antes de cifrar: algunos caracteres acentuados,
como à, Ú y õ, podrían no volver iguales al descifrar. Por eso
Sigilero no cifra un texto que no podría descifrar igual y avisa:
"No se descifraría igual: filtre o cambie". Filtre el texto, o
cambie esos caracteres a mano, y vuelva a cifrar.

EL LIBRO-CLAVES DE AGENTES
--------------------------
El botón del libro abre el "Libro-Claves de agentes", donde puede
guardar a sus corresponsales junto con sus claves.
- Para entrar hace falta la clave de acceso, de 5 caracteres. La
  clave de acceso por defecto es 47213: cámbiela cuanto antes.
- El libro tiene siete páginas.
- Añadir, cambiar, borrar o enviar una entrada se hace en dos
  pasos: primero se prepara la acción con su botón y después se
  confirma con el botón de confirmar. Así nada cambia por descuido.
- "Nueva Lista" empieza un libro nuevo, vacío. La primera vez,
  cuando aún no hay libro, la ventana se lo recuerda.
- Una entrada se guarda tal como la ve: al añadirla o cambiarla,
  las letras con acento, diéresis, tilde o cedilla se quedan sin
  ellos (Á pasa a A, ñ a n, ü a u) y así aparecen en la lista. Otros
  caracteres que el libro no puede guardar (como ¿, € o ß) no se
  admiten, y el aviso dice cuál.
- En el clon de una entrada solo se escriben dígitos, y en su clave
  solo letras y dígitos, como en la ventana principal.
- Si un texto pegado o escrito no cabe en un campo, se corta y el
  aviso lo dice: "Cortado: el campo admite 10 caracteres".
- Los avisos del libro salen bajo los campos de la entrada mientras
  ve una página de entradas, y bajo la clave de acceso en su página.
- Insert prepara "Añadir Datos" en cualquier página del libro; si
  no puede, el aviso dice por qué.
- "Cambiar los Datos" o "Borrar estos datos" sin una entrada
  elegida en la página no preparan nada: el aviso lo dice enseguida.
- "_Salvar !" guarda el libro.
- Si cierra el programa con cambios del libro sin salvar (entradas,
  clave de acceso, o una copia anterior abierta en lugar del libro),
  la pregunta dice cuáles: "Salvar" lo guarda y cierra, "No salvar"
  cierra sin guardarlo y "Cancelar" (o Escape) deja el programa
  abierto.
- Si cierra el programa con una entrada escrita y preparada sin
  confirmar (Intro), se le pregunta antes de perderla.
- El libro se guarda en el archivo "Safety_Copy.txt", dentro de la
  carpeta Sigilo_R, cifrado con la clave de acceso. Sin esa clave
  no se puede leer; si la olvida, no hay manera de recuperarlo.
- Cada vez que guarda, el libro anterior queda como copia
  ("Safety_Copy.1.txt" a "Safety_Copy.5.txt"), y junto a cada uno
  un archivo de comprobación (".sha256"). Si el libro se ha dañado
  o lo ha cambiado otro programa, la ventana lo dice y le ofrece
  abrir la copia anterior más reciente, abrirlo igual o cancelar.
- El libro se guarda siempre en el archivo del que se abrió,
  aunque después se encuentre otra carpeta Sigilo_R.

UN AVISO SINCERO
----------------
Este cifrado aparta a los curiosos, pero NO es criptografía
moderna. Una persona con conocimientos y tiempo puede romperlo.
No lo use para proteger nada de verdadero valor: contraseñas,
datos bancarios, secretos de trabajo o información personal
delicada. Para eso use herramientas de cifrado reconocidas y
revisadas por expertos.

Gracias por usar Sigilero. ¡Buenos mensajes!
"""


def main():
    lines = INFO.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if len(line) > MAX_COLUMNS:
            raise SystemExit("line %d has %d characters (at most %d)"
                             % (number, len(line), MAX_COLUMNS))
        if line != line.rstrip():
            raise SystemExit("line %d ends in blanks" % number)
    data = ("\r\n".join(lines) + "\r\n").encode("cp1252")
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.normpath(os.path.join(here, os.pardir, "resources", "INFO_S-R.txt"))
    with open(path, "wb") as out:
        out.write(data)
    print("%s: %d lines, %d bytes" % (path, len(lines), len(data)))


if __name__ == "__main__":
    main()
