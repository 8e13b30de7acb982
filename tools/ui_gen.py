# Helpers that write Qt Designer .ui files for the fixed-position windows.
from xml.sax.saxutils import escape as e
def prop(name, inner): return f'<property name="{name}">{inner}</property>'
def geom(x,y,w,h): return prop("geometry", f"<rect><x>{x}</x><y>{y}</y><width>{w}</width><height>{h}</height></rect>")
def string(name, v): return prop(name, f"<string>{e(v)}</string>")
def widget(cls, name, g, props=(), children=""):
    return f'<widget class="{cls}" name="{name}">{geom(*g)}{"".join(props)}{children}</widget>\n'
def style(s): return string("styleSheet", s)
def hand(): return prop("cursor", "<cursorShape>PointingHandCursor</cursorShape>")
def nofocus(): return prop("focusPolicy", "<enum>Qt::NoFocus</enum>")
def icon(path): return prop("icon", f'<iconset resource="sigilero.qrc"><normaloff>:/images/{path}</normaloff>:/images/{path}</iconset>')
def isize(w,h): return prop("iconSize", f"<size><width>{w}</width><height>{h}</height></size>")
def font_css(family, px, bold=False, underline=False, color=None, bg=None):
    s=f'font-family: "{family}"; font-size: {px}px;'
    if bold: s+=" font-weight: bold;"
    if underline: s+=" text-decoration: underline;"
    if color: s+=f" color: {color};"
    s+= f" background-color: {bg};" if bg else " background: transparent;"
    return s
def label(name, g, text, css, extra=()):
    return widget("QLabel", name, g, [string("text", text), style(css), *extra])
def image(name, g, path):
    return widget("QLabel", name, g, [prop("pixmap", f'<pixmap resource="sigilero.qrc">:/images/{path}</pixmap>'), prop("scaledContents","<bool>true</bool>"), style("background: transparent;")])
def picbutton(name, g, path, tip):
    return widget("QToolButton", name, g, [icon(path), isize(g[2],g[3]), prop("autoRaise","<bool>true</bool>"), string("toolTip", tip), hand(), nofocus(), style("QToolButton { border: none; background: transparent; }")])
def capbutton(name, g, text, tip, css, with_icon=True):
    p=[string("text", text), prop("autoRaise","<bool>true</bool>"), hand(), nofocus(),
       style("QToolButton { border: none; background: transparent; %s }" % css)]
    if with_icon: p += [icon("boton_texto.svg"), isize(14,14), prop("toolButtonStyle","<enum>Qt::ToolButtonTextBesideIcon</enum>")]
    if tip: p.append(string("toolTip", tip))
    return widget("QToolButton", name, g, p)
def ui(cls, title, w, h, body, tabstops, bg, custom=""):
    ts = "".join(f"<tabstop>{t}</tabstop>" for t in tabstops)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>{cls}</class>
 <widget class="QWidget" name="{cls}">
{geom(0,0,w,h)}{string("windowTitle", title)}{prop("windowIcon", '<iconset resource="sigilero.qrc"><normaloff>:/images/icono.svg</normaloff>:/images/icono.svg</iconset>')}{string("styleSheet", bg)}
{body} </widget>
 {custom}
 <tabstops>{ts}</tabstops>
 <resources><include location="sigilero.qrc"/></resources>
 <connections/>
</ui>
'''
