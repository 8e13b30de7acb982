#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Prints the page as WebKitGTK prints it, for the page tests: WebKitWebDriver
has no print command, so a small web view of WebKitGTK's own (on the
display in DISPLAY) opens the page, puts TEXT in its text area, presses
Imprimir, and answers the print the page asks for with WebKitGTK's print
operation and GTK's default settings, to a PDF file in place of a printer.

usage: webkit_print.py PAGE_URL TEXT_FILE OUTPUT_PDF
"""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def main():
    url, text_file, output = sys.argv[1:4]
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
        print(f"webkit_print.py: {error.message}", file=sys.stderr)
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
    main()
