#!/usr/bin/env python3
# Writes resources/MainSigilo.ui: python3 tools/make_main_ui.py > resources/MainSigilo.ui
import sys; import os; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_gen import *
BTN = font_css("Courier New",16,True,True,"#5589C4").replace(" background: transparent;","")
b = ""
# pictures and the clone frame first: they lie under the controls
b += image("Image1",(208,23,273,62),"titulo.svg")
b += image("Image2",(482,32,65,9),"image2.svg")
b += image("Image3",(8,8,33,33),"esquina_si.svg")
b += image("Image4",(640,8,41,33),"esquina_sd.svg")
b += image("Image5",(8,368,41,25),"esquina_ii.svg")
b += image("Image6",(648,360,25,41),"esquina_id.svg")
b += image("Image7",(10,38,9,321),"barra_v.svg")
b += image("Image8",(664,38,9,321),"barra_v.svg")
b += image("Image9",(34,11,606,17),"barra_h.svg")
b += image("Image10",(37,385,606,17),"barra_h.svg")
b += image("Image11",(172,30,49,33),"image11.svg")
b += label("Label1",(192,56,312,24),"_"*24, font_css("Arial",21,True,color="#427BBB"))
b += label("Label3",(192,43,330,14),"_"*55, font_css("Times New Roman",11,color="#427BBB"))
b += label("Label4",(192,31,348,14),"_"*58, font_css("Times New Roman",11,color="#427BBB"))
b += label("Label8",(64,33,104,18)," "*26, font_css("Arial",11,bg="#1069B1"))
b += label("Label2",(68,57,60,19),"_Clave_", font_css("Trebuchet MS",15,True,True,"#427BBB"))
b += label("Label5",(187,88,330,16),"<< Libro-Claves de agentes, espías, topos, infiltrados, etc.", font_css("Comic Sans MS",11,True,color="#427BBB"))
b += label("Label6",(178,377,52,16),"»Avisos »", font_css("Trebuchet MS",12,True,color="#4881BF"))
b += label("Label7",(83,16,70,16),"Clon Núm?", font_css("Arial",12,True,color="#427BBB"))
b += label("Label9",(496,43,40,15)," v. 1.2", font_css("Trebuchet MS",11,True,color="#3070AF",bg="#0F316F"))
b += label("Avisos",(231,372,0,19),"", font_css("Trebuchet MS",15,True,color="#00DD00"), [prop("alignment","<set>Qt::AlignCenter</set>")])
b += widget("QLineEdit","Clave",(64,80,65,30),[prop("maxLength","<number>5</number>"), string("toolTip","_Clave Alfa-Numérica !"),
   style("QLineEdit { %s border: 1px solid #0C5087; padding: 0px 1px; }" % font_css("Courier New",19,True,color="#CED909",bg="#1069B1"))])
b += widget("sigilero::Cp1252TextEdit","Memo1",(64,128,553,193),[
   prop("verticalScrollBarPolicy","<enum>Qt::ScrollBarAlwaysOn</enum>"),
   prop("horizontalScrollBarPolicy","<enum>Qt::ScrollBarAlwaysOff</enum>"),
   prop("lineWrapMode","<enum>QPlainTextEdit::WidgetWidth</enum>"),
   prop("tabChangesFocus","<bool>false</bool>"),
   style("QPlainTextEdit { %s border: 1px solid #0C5087; }"
         " QScrollBar:vertical { background: #0C5087; width: 16px; margin: 0px; }"
         " QScrollBar::handle:vertical { background: #427BBB; min-height: 20px; border-radius: 3px; }"
         " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }" % font_css("Courier New",13,color="#00FFFF",bg="#1069B1"))])
b += widget("QLineEdit","Clon_X",(72,34,82,16),[prop("maxLength","<number>10</number>"), prop("enabled","<bool>false</bool>"), prop("frame","<bool>false</bool>"),
   string("toolTip","_Clave Solo Numérica !"),
   style("QLineEdit { %s border: none; padding: 0px; } QLineEdit:disabled { color: #C79A12; }" % font_css("Courier New",13,True,color="#C79A12",bg="#0C5087"))])
b += capbutton("Borrar",(177,336,108,19),"Borrar ",None,BTN)
b += picbutton("Cifrar",(510,328,41,41),"cifrar.svg","_Codificar TEXTO !!!")
b += picbutton("Descifrar",(133,328,41,41),"descifrar.svg","_Descifrar el código !!!")
b += capbutton("INFO",(397,336,110,19),"INFO.","_Lea atentamente esta información !",BTN)
b += picbutton("LibroClaves",(141,72,39,40),"libro.svg","_Claves y Agentes !")
b += picbutton("Traer",(531,72,40,40),"traer.svg","_Traer Documento !")
b += picbutton("Salvar",(579,72,40,40),"salvar.svg","_Salvar Documento !")
b += capbutton("Imprimir",(286,336,110,19),"Imprimir",None,BTN)
b += widget("QPushButton","T_O",(542,40,7,7),[string("text","·"), string("toolTip"," Taller_Orvex "), hand(),
   style("QPushButton { %s padding: 0px; border: 1px solid #427BBB; background-color: #C0C0C0; }" % font_css("Courier New",16,True,color="black").replace(" background: transparent;",""))])
b += widget("QPushButton","ClonXButton",(158,36,7,13),[string("text","·"), string("toolTip","_Cambiar Célula-Clon."), hand(),
   style("QPushButton { %s padding: 0px; border: 1px solid #427BBB; background-color: #C0C0C0; }" % font_css("Times New Roman",11,True,color="black").replace(" background: transparent;",""))])
b += capbutton("QuitarAcentos",(573,41,50,22),"Filtrar","_Primero FiltrarTexto ASCII !",
   font_css("Times New Roman",12,True,True,"#04AFF0").replace(" background: transparent;",""), with_icon=False)
print(ui("TForm1","__Sigilero.",679,402,b,["Clave","Memo1","Clon_X","T_O","ClonXButton"],
  "QWidget#TForm1 { background-color: #0F316F; font-family: Arial; font-size: 11px; } QToolTip { color: black; background-color: #FFFFE1; border: 1px solid black; }",
  '<customwidgets><customwidget><class>sigilero::Cp1252TextEdit</class><extends>QPlainTextEdit</extends><header>app/cp1252_text_edit.h</header></customwidget></customwidgets>'))
