#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What WebKitWebDriver cannot give the page tests, from a small web view of
WebKitGTK's own (on the display in DISPLAY):

  webkit_view.py print PAGE_URL TEXT_FILE OUTPUT_PDF
      opens the page, puts TEXT in its text area, presses Imprimir, and
      answers the print the page asks for with WebKitGTK's print operation
      and GTK's default settings, to a PDF file in place of a printer;
  webkit_view.py console PAGE_URL
      opens the page and writes every console message it says from its
      very start until a second and a half after it is ready (the engine's
      own lines, "CONSOLE ...", which it writes on standard error).
"""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def console(url):
    window = Gtk.OffscreenWindow()
    view = WebKit2.WebView()
    view.get_settings().set_enable_write_console_messages_to_stdout(True)
    window.add(view)
    window.show_all()

    def ask(*_):
        view.evaluate_javascript("document.documentElement.dataset.ready === 'true'", -1, None, None, None,
                                 answered, None)
        return False

    def answered(_view, result, _data):
        if view.evaluate_javascript_finish(result).to_boolean():
            GLib.timeout_add(1500, Gtk.main_quit)
        else:
            GLib.timeout_add(50, ask)

    view.connect("load-changed", lambda _v, event: event == WebKit2.LoadEvent.FINISHED and ask())
    GLib.timeout_add_seconds(60, Gtk.main_quit)
    view.load_uri(url)
    Gtk.main()


def print_page(url, text_file, output):
    with open(text_file, encoding="utf-8") as f:
        text = f.read()
    window = Gtk.OffscreenWindow()
    view = WebKit2.WebView()
    view.set_size_request(1000, 800)
    window.add(view)
    window.show_all()
    outcome = {"code": 1}

    def finished(_operation):
        outcome["code"] = 0
        Gtk.main_quit()

    def failed(_operation, error):
        print(f"webkit_view.py: {error.message}", file=sys.stderr)
        Gtk.main_quit()

    def on_print(_view, operation):
        settings = Gtk.PrintSettings()
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
        settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(output))
        settings.set_printer("Print to File")
        operation.set_print_settings(settings)
        operation.connect("finished", finished)
        operation.connect("failed", failed)
        operation.print_()
        return True

    def press(_source, _result, tries=[0]):
        script = (
            "(() => { if (document.documentElement.dataset.ready !== 'true') return false;"
            f" const memo = document.querySelector('#memo'); memo.value = {json.dumps(text)};"
            " document.querySelector('#imprimir').click(); return true; })()"
        )
        view.evaluate_javascript(script, -1, None, None, None, started, None)

    def started(_view, result, _data):
        if not view.evaluate_javascript_finish(result).to_boolean():
            GLib.timeout_add(50, lambda: press(None, None) and False)

    def loaded(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            press(None, None)

    view.connect("print", on_print)
    view.connect("load-changed", loaded)
    GLib.timeout_add_seconds(60, Gtk.main_quit)
    view.load_uri(url)
    Gtk.main()
    sys.exit(outcome["code"])


if __name__ == "__main__":
    if sys.argv[1:2] == ["console"] and len(sys.argv) == 3:
        console(sys.argv[2])
    elif sys.argv[1:2] == ["print"] and len(sys.argv) == 5:
        print_page(*sys.argv[2:5])
    else:
        sys.exit(__doc__)
