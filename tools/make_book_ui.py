#!/usr/bin/env python3
# Writes resources/M_LiAg.ui: python3 tools/make_book_ui.py > resources/M_LiAg.ui
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_gen import *

PAGE_BG = "#D4D0C8"
FIELD_BG = "#1069B1"
HEADER = " Nom. agente  | Clon de célula| CLAVE | Observaciones...  @, etc."
# Where the header field, the list and the divider lines sit on a book page.
EDIT_TOP, LIST_TOP = 8, 30
DIVIDERS = {1: ("Panel2", "Panel3", "Panel4"), 2: ("Panel6", "Panel7", "Panel8"),
            3: ("Panel9", "Panel10", "Panel11"), 4: ("Panel12", "Panel16", "Panel20"),
            5: ("Panel13", "Panel17", "Panel21"), 6: ("Panel14", "Panel18", "Panel22"),
            7: ("Panel15", "Panel19", "Panel23")}


def frame(name, g, css, children=""):
    return widget("QFrame", name, g, [style(css)], children)


def edit(name, g, max_length, css, extra=()):
    return widget("QLineEdit", name, g, [prop("maxLength", f"<number>{max_length}</number>"),
                                         style("QLineEdit { %s border: 1px solid #0C5087; padding: 0px 1px; }" % css),
                                         *extra])


def toolbutton(name, g, text, css, with_hand=True, tip=None):
    p = [string("text", text), nofocus(), style(css)]
    if with_hand:
        p.append(hand())
    if tip:
        p.append(string("toolTip", tip))
    return widget("QToolButton", name, g, p)


def page(name, title, children):
    return (f'<widget class="QWidget" name="{name}"><attribute name="title"><string>{e(title)}</string></attribute>'
            f'{style("QWidget#%s { background-color: %s; }" % (name, PAGE_BG))}{children}</widget>\n')


def access_page():
    c = ""
    p5 = ""
    p5 += edit("Clave1", (136, 47, 57, 26), 5, font_css("Courier New", 16, True, color="#CED909", bg=FIELD_BG))
    p5 += widget("QToolButton", "PistolaButton", (208, 46, 49, 29), [
        icon("pistola.svg"), isize(49, 29), prop("autoRaise", "<bool>true</bool>"), hand(), nofocus(),
        style("QToolButton { border: none; background: transparent; font-size: 19px; font-weight: bold; }")])
    p5 += label("Label2", (68, 89, 260, 24), "_Clave de Acceso a Libro!!!_",
                font_css("Arial", 15, True, color="#0F316F"))
    p5 += label("L4", (40, 122, 335, 20), "", font_css("Arial", 15, True, color="#D50000"))
    c += frame("Panel5", (56, 24, 377, 153),
               "QFrame#Panel5 { background-color: white; border: 1px solid black; }", p5)
    # MS Sans Serif's narrow face, where the system lacks it: Arial's metrics.
    navy = font_css("Arial", 11, color="#000080")
    c += label("Label1", (48, 184, 445, 14),
               "Puede cambiar la clave cuando quiera para mayor seguridad, -47213- el paso es libre,", navy)
    c += label("Label3", (24, 200, 469, 14),
               "solo tiene que cambiarla y estará ya lista para futuras actividades, recuerde no olvidarla jamás.",
               navy)
    return page("TabPage0", " Células", c)


def book_page(n):
    c = ""
    c += widget("QLineEdit", f"Edit{n}", (8, EDIT_TOP, 473, 21), [
        string("text", HEADER), prop("readOnly", "<bool>true</bool>"), nofocus(),
        style("QLineEdit { %s border: 1px solid #0C5087; padding: 0px; }"
              % font_css("Arial", 13, True, color="#CED909", bg=FIELD_BG))])
    c += widget("QListWidget", f"ListBox{n}", (8, LIST_TOP, 473, 169), [
        prop("selectionMode", "<enum>QAbstractItemView::SingleSelection</enum>"),
        prop("sortingEnabled", "<bool>false</bool>"),
        prop("horizontalScrollBarPolicy", "<enum>Qt::ScrollBarAlwaysOff</enum>"),
        prop("textElideMode", "<enum>Qt::ElideNone</enum>"),
        style("QListWidget { %s border: 1px solid #0C5087; padding: 0px; outline: none; }"
              " QListWidget::item { height: 17px; padding: 0px; margin: 0px; border: none; }"
              " QListWidget::item:selected { background-color: #0F316F; color: #FFFFFF; }"
              % font_css("Courier New", 15, color="#00FFFF", bg=FIELD_BG))])
    for name, x in zip(DIVIDERS[n], (105, 204, 259)):
        c += frame(name, (x, LIST_TOP + 1, 1, 166), "QFrame { background-color: #5589C4; border: none; }")
    return page(f"TabPage{n}", f" {n:03d}", c)


RIGHT = ("QToolButton { %s border: 1px solid #427BBB; padding: 0px 2px; }"
         " QToolButton:disabled { color: #5A7BA5; border-color: #2A5A8F; }"
         % font_css("Arial", 12, True, color="#CED909", bg="#0C5087"))
SMALL = ("QToolButton { %s border: 1px solid #427BBB; padding: 0px; }"
         % font_css("Arial", 11, True, color="#00FFFF", bg="#0C5087"))

b = ""
b += image("Image1", (537, 28, 60, 60), "libro_deco1.svg")
b += image("Image2", (614, 28, 60, 60), "libro_deco2.svg")
pages = access_page() + "".join(book_page(n) for n in range(1, 8))
notebook = widget("QTabWidget", "TabbedNotebook1", (0, 2, 497, 263), [
    prop("currentIndex", "<number>0</number>"), prop("usesScrollButtons", "<bool>false</bool>"),
    style("QTabWidget::pane { border: 1px solid #808080; background-color: %s; }"
          " QTabBar::tab { %s padding: 2px 8px; border: 1px solid #808080; border-bottom: none; }"
          " QTabBar::tab:selected { background-color: %s; }"
          % (PAGE_BG, font_css("MS Sans Serif", 11, color="black", bg="#C0C0C0"), PAGE_BG))], pages)
b += frame("ToolBar1", (24, 24, 497, 267), "QFrame#ToolBar1 { background-color: #E3E3E3; border: none; }", notebook)
b += frame("Panel1", (24, 304, 665, 33), "QFrame#Panel1 { background-color: #0C5087; border: 1px solid #427BBB; }",
           toolbutton("Reset", (475, 5, 27, 23), "¤",
                      "QToolButton { %s border: 1px solid #427BBB; padding: 0px; }"
                      " QToolButton:disabled { color: #7F4040; }"
                      % font_css("Arial", 15, True, color="#FF0000", bg="#0F316F"),
                      tip="_Resetea datos presentados.")
           + widget("QToolButton", "Entrar", (505, 5, 156, 23), [
               string("text", ""), string("toolTip", "_Entrar Datos."), hand(), nofocus(),
               style("QToolButton { border-image: url(:/images/entrar.svg); %s padding: 0px; }"
                     " QToolButton:disabled { color: #5A7BA5; }"
                     % font_css("Arial", 12, True, color="#CED909").replace(" background: transparent;", ""))]))
editor = font_css("Courier New", 15, color="#00FFFF", bg=FIELD_BG)
b += edit("NombreA", (37, 309, 100, 25), 10, editor)
b += edit("Clon", (138, 309, 96, 25), 10, editor)
b += edit("Clave", (234, 309, 56, 25), 5, editor)
b += edit("Observ", (290, 309, 205, 25), 22, editor)
b += toolbutton("SpeedNuevaLis", (531, 169, 73, 17), "Nueva Lista", SMALL, with_hand=False)
b += toolbutton("SpeedButton2", (607, 169, 73, 17), "_Salvar !", SMALL, with_hand=False)
b += toolbutton("aSigilo", (531, 190, 149, 22), "Clon y Clave al Sigilero", RIGHT)
b += toolbutton("AddDat", (531, 216, 149, 22), "Añadir Datos", RIGHT)
b += toolbutton("BorrarDat", (531, 242, 149, 22), "Borrar estos datos", RIGHT)
b += toolbutton("Cambiar", (531, 268, 149, 22), "Cambiar los Datos", RIGHT)
b += label("Index", (647, 99, 20, 14), "0", font_css("MS Sans Serif", 11, color="#C0C0C0"))
b += widget("QPlainTextEdit", "RichEdit1", (528, 8, 161, 9), [
    prop("visible", "<bool>false</bool>"),
    prop("lineWrapMode", "<enum>QPlainTextEdit::NoWrap</enum>"),
    style("QPlainTextEdit { font-family: \"Courier New\"; font-size: 15px; color: black; background: white; }")])
print(ui("TForm2", " _ Libro-Claves de agentes, espías, topos, infiltrados, etc.", 697, 359, b,
         ["Clave1", "NombreA", "Clon", "Clave", "Observ"],
         "QWidget#TForm2 { background-color: #0F316F; font-family: \"MS Sans Serif\"; font-size: 11px; }"
         " QToolTip { color: black; background-color: #FFFFE1; border: 1px solid black; }")
      .replace(":/images/icono.svg", ":/images/icono_libro.svg"))
