// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/pdf_file.h"

#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>
#include <stdexcept>

#include "base/file_io.h"
#include "gui/platform/qt_platform.h"

namespace sigilero {

void WritePdf(const QString& path, const QStringList& lines, const QString& title) {
  // Qt's PDF output goes to a file by name: a private temporary file takes
  // it, and the atomic write carries it to `path`.
  QTemporaryFile pdf;  // owner only, removed when done
  if (!pdf.open()) {
    throw std::runtime_error(QStringLiteral("No se puede crear el archivo temporal del PDF: %1")
                                 .arg(pdf.errorString())
                                 .toStdString());
  }
  pdf.close();
  {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf.fileName());
    printer.setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                      ? QPageSize::Letter
                                      : QPageSize::A4));
    printer.setDocName(title);
    PaintPages(printer, lines);
  }
  WriteWholeFile(path, ReadWholeFile(pdf.fileName()), FileKind::kPrivate);
}

}  // namespace sigilero
