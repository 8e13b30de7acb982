#!/usr/bin/env python3
# Writes resources/M_LiAg.ui: python3 tools/make_book_ui.py > resources/M_LiAg.ui
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_gen import *

b = ""
b += widget("QPlainTextEdit", "RichEdit1", (528, 8, 161, 9), [
    prop("visible", "<bool>false</bool>"),
    prop("lineWrapMode", "<enum>QPlainTextEdit::NoWrap</enum>"),
    style("QPlainTextEdit { font-family: \"Courier New\"; font-size: 15px; color: black; background: white; }")])
print(ui("TForm2", " _ Libro-Claves de agentes, espías, topos, infiltrados, etc.", 697, 359, b, [],
         "QWidget#TForm2 { background-color: #0F316F; font-family: \"MS Sans Serif\"; font-size: 11px; }"))
