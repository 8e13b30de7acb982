// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The working folder that holds the documents and the key book, found the
// same way by the window and by sigilero-cli.
#pragma once

#include <QString>

namespace sigilero {

// FindWorkingFolderPath() (working_folder_path.h) for the window.
// "../Sigilo_R" from the current directory, then from each directory of PATH,
// taking only a folder of the user's own (a real folder or the user's own
// link to one, owned by the user or by root, that nobody else may write);
// when there is none, Sigilo_R in the user's documents folder (the desktop's
// own, from user-dirs.dirs: ~/Documentos on a Spanish desktop), unless what
// stands there is not the user's own folder either: then empty. No trailing
// separator. The fallback is not created here.
QString FindWorkingFolder();

// FindWorkingFolder(), creating the documents-folder fallback when it is
// missing (owner only: it holds the key book), so that the window's dialogs
// and saves have a folder to go to.
QString EnsureWorkingFolder();

// The key-book file in `working_folder`; empty when there is no working
// folder (the key book is then kept nowhere, never in the root folder).
QString BookFilePath(const QString& working_folder);

}  // namespace sigilero
