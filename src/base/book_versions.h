// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's earlier versions: a save keeps the book it replaces as
// the newest earlier version, moving the older ones up a name.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

namespace sigilero {

// Called before each step of WriteKeepingVersions with the step's name;
// returns 0 to let the step run, or an errno value that the step then fails
// with. Tests fail or kill a save at each step through it.
using WriteStepHook = std::function<int(std::string_view step)>;

// Writes `bytes` to `path` as WriteWholeFile does for FileKind::kPrivate,
// keeping the content it replaces as NAME.1.EXT beside it, the earlier
// copies moving up to NAME.`count`.EXT and the oldest dropped; every copy
// owner only. Nothing is kept when `path` is not a regular file.
//
// The new content is written and synced first; only then do the copies
// move, each by a hard link (or a copy where the file system has none)
// renamed over the next name, from the oldest to the newest, and last the
// new file is renamed over `path`. So every name holds its old or its new
// content at any moment: a crash leaves the file and its copies in order,
// with one of them at most held twice, and no copy lost except the oldest
// that the save drops. The next save notices the copy held twice and moves
// only the copies below it. When a step fails, the steps done are undone:
// the file and every copy are as they were.
void WriteKeepingVersions(const QString& path, std::string_view bytes, int count,
                          const WriteStepHook& hook = {});

}  // namespace sigilero
