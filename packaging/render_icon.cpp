// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Build-time helper: renders an SVG picture to a square PNG of a given size,
// with the same SVG renderer that draws the picture in the window.
//
// usage: sigilero_render_icon INPUT.svg SIZE OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  bool size_ok = false;
  const int size = args.size() == 4 ? args[2].toInt(&size_ok) : 0;
  if (!size_ok || size <= 0) {
    std::fputs("usage: sigilero_render_icon INPUT.svg SIZE OUTPUT.png\n", stderr);
    return 64;
  }
  QSvgRenderer renderer(args[1]);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "sigilero_render_icon: cannot read '%s'\n", qPrintable(args[1]));
    return 66;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  if (!image.save(args[3], "PNG")) {
    std::fprintf(stderr, "sigilero_render_icon: cannot write '%s'\n", qPrintable(args[3]));
    return 73;
  }
  return 0;
}
