// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/book_lock.h"

#include <cerrno>
#include <utility>

#include "base/file_steps.h"

namespace sigilero {
namespace {

using namespace file_steps;

// Who holds the lock, as QLockFile writes it: process number, program
// name, host, machine and boot.
std::string Holder() {
  const fs::ProcessFacts facts = fs::ThisProcess();
  return std::to_string(facts.process) + '\n' + facts.program + '\n' + facts.host + '\n' +
         facts.machine + '\n' + facts.boot + '\n';
}

}  // namespace

BookLock::BookLock(std::string path) : path_(std::move(path)) {}

BookLock::~BookLock() { Release(); }

BookLock::Result BookLock::TryTake() {
  if (file_.IsOpen()) return Result::kTaken;
  // A holder that releases the lock removes its file; one opened just
  // before that is no longer the lock, and the next round opens the new one.
  for (int round = 0; round < 100; ++round) {
    const Target target = Resolve(path_, Links::kOwnOnly, Direction::kReading);
    fs::File file;
    if (const int error = fs::OpenReadWrite(target.path, file); error != 0) {
      error_ = error;
      return Result::kFailed;
    }
    fs::Status opened;
    if (const int error = fs::StatOpen(file, opened); error != 0) {
      error_ = error;
      return Result::kFailed;
    }
    if (opened.kind != fs::Kind::kRegular) {
      Fail({kOpenFailed, path_, Direction::kReading}, NotAFile(opened));
    }
    if (!opened.owned_by_user) {
      error_ = EPERM;
      return Result::kFailed;
    }
    if (const int error = fs::TryLock(file); error != 0) {
      if (error == EWOULDBLOCK) return Result::kHeld;
      // Only a file system that has no locks at all lets the book go
      // unlocked: there nobody else's copy can hold it either.
      if (error == ENOLCK) return Result::kNoLocks;
      error_ = error;
      return Result::kFailed;
    }
    fs::Status named;
    if (fs::StatName(target.path, named) != 0 || named.id != opened.id) continue;
    // Nobody living holds it: whatever it says is replaced, and synced, so
    // that a power cut leaves it whole.
    if (fs::Truncate(file) == 0 && fs::WriteAll(file, Holder()) == 0 && fs::Sync(file) == 0) {
      fs::SyncFolder(FolderOf(target.path));
    }
    file_ = std::move(file);
    id_ = opened.id;
    taken_ = target.path;
    return Result::kTaken;
  }
  error_ = EAGAIN;
  return Result::kFailed;
}

bool BookLock::HeldAtItsName() const {
  if (!file_.IsOpen()) return false;
  fs::Status named;
  return fs::StatName(taken_, named) == 0 && named.id == id_;
}

std::string BookLock::Why() const {
  std::string reason = Reason(error_, Direction::kWriting);
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  return reason;
}

void BookLock::Release() {
  if (!file_.IsOpen()) return;
  // Removed while still locked, so that nobody takes the file on its way
  // out; only when the name still leads to it.
  if (HeldAtItsName()) fs::Unlink(taken_);
  file_.Close();
  taken_.clear();
}

}  // namespace sigilero
