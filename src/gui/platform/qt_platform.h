// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform services on Qt: the sound module (Qt Multimedia, loaded at
// the first cue), QFileDialog, QMessageBox, QInputDialog, QClipboard,
// QDesktopServices and Qt Print Support.
#pragma once

#include <QObject>
#include <memory>

#include "gui/platform/platform.h"

class QPagedPaintDevice;

namespace sigilero {

class CuePlayer;

class QtPlatform : public QObject, public Platform {
 public:
  explicit QtPlatform(QObject* parent = nullptr);
  ~QtPlatform() override;

  void PlayCue(Cue cue) override;
  std::optional<QString> OpenFileName(QWidget* parent, const QString& folder,
                                      const QString& pattern) override;
  std::optional<QString> SaveFileName(QWidget* parent, const QString& folder,
                                      const QString& pattern) override;
  bool AskOkCancel(QWidget* parent, const QString& text, const QString& caption) override;
  bool AskChoice(QWidget* parent, const QString& text, const QString& caption,
                 const QString& accept, const QString& reject) override;
  int AskAmong(QWidget* parent, const QString& text, const QString& caption,
               const QStringList& buttons) override;
  SaveAnswer AskSaveDiscardCancel(QWidget* parent, const QString& text,
                                  const QString& caption) override;
  std::optional<QString> AskText(QWidget* parent, const QString& caption,
                                 const QString& label) override;
  void ReportError(QWidget* parent, const QString& title, const QString& text) override;
  QString ClipboardText() const override;
  void SetClipboardText(const QString& text) override;
  void OpenUrl(const QString& url) override;
  bool Print(const QStringList& lines, const QString& job_title) override;

 private:
  std::unique_ptr<CuePlayer> player_;
  bool player_loaded_ = false;
};

// Lays `lines` out from the top left of each page's printable area in
// Courier New 11 pt (15 px on screen), starting a new page whenever one is
// full.
void PaintPages(QPagedPaintDevice& device, const QStringList& lines);

}  // namespace sigilero
