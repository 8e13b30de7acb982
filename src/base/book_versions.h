// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key book's earlier versions: a save keeps the book it replaces as
// the newest earlier version, moving the older ones up a name. No Qt: the
// book session, which sigilero-cli uses too, saves through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sigilero {

// Called before each step of WriteKeepingVersions with the step's name;
// returns 0 to let the step run, or an errno value that the step then fails
// with. Tests fail or kill a save at each step through it.
using WriteStepHook = std::function<int(std::string_view step)>;

// Writes `bytes` to `path` (UTF-8) as a private file (the user's own links
// followed, owner only), keeping the content it replaces as NAME.1.EXT
// beside `path`, the earlier copies moving up to NAME.`count`.EXT and the
// oldest dropped; every copy owner only, each with its check file.
// Nothing is kept when `path` is not a regular file.
//
// The new content and its check file are written and synced first; only
// then do the copies move, each by a hard link (or a copy where the file
// system has none) renamed over the next name, from the oldest to the
// newest, and last the new file is renamed over `path`. So every name holds
// its old or its new content at any moment: a crash leaves the file and its
// copies in order, with one of them at most held twice, and no copy lost
// except the oldest that the save drops. The next save notices the copy
// held twice and moves only the copies below it. When a step fails, the
// steps done are undone, by renames, or where even a rename fails by a link
// or a copy at the name, in order: the file and every copy are as they
// were. A save that is done leaves each copy with a check file that holds
// its digest whenever the copy's bytes are ones the program wrote.
void WriteKeepingVersions(const std::string& path, std::string_view bytes, int count,
                          const WriteStepHook& hook = {});

}  // namespace sigilero
