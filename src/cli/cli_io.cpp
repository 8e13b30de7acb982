// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

#include "base/system.h"

namespace sigilero::cli {
namespace {

// Below this a buffer gets ordinary pages: a huge page would cost more to
// clear than a small text costs to read.
constexpr size_t kHugeFrom = 2 * sys::kHugePage;
constexpr size_t kFirstCapacity = size_t{1} << 16;

size_t RoundUp(size_t n, size_t to) {
  if (n > SIZE_MAX - to) throw std::bad_alloc();
  return (n + to - 1) / to * to;
}

}  // namespace

PageBuffer::~PageBuffer() {
  if (data_ != nullptr) sys::UnmapPages(data_, capacity_);
}

void PageBuffer::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  const bool huge = capacity >= kHugeFrom;
  const size_t length = RoundUp(capacity, huge ? sys::kHugePage : sys::PageSize());
  data_ = data_ == nullptr ? sys::MapPages(length, huge)
                           : sys::GrowPages(data_, capacity_, length, huge);
  capacity_ = length;
}

void PageBuffer::Prefault() {
  if (data_ != nullptr) sys::PrefaultPages(data_, capacity_);
}

bool ReadAll(int fd, PageBuffer& buffer) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  // A regular file is read in one go into room for all of it and one byte
  // more, so the read that sees its end needs no more room.
  size_t used = buffer.size();
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    buffer.Reserve(used + static_cast<size_t>(info.st_size) + 1);
    // All of it will be written: no page of it is backed for nothing.
    buffer.Prefault();
  }
  while (true) {
    if (used == buffer.capacity())
      buffer.Reserve(used < kFirstCapacity ? kFirstCapacity : 2 * used);
    const ptrdiff_t got = sys::ReadSome(fd, buffer.data() + used, buffer.capacity() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      buffer.Resize(used);
      return got == 0;
    }
    used += static_cast<size_t>(got);
  }
}

bool ReadAll(std::istream& stream, PageBuffer& buffer) {
  size_t used = buffer.size();
  while (true) {
    if (used == buffer.capacity())
      buffer.Reserve(used < kFirstCapacity ? kFirstCapacity : 2 * used);
    const std::streamsize got = stream.rdbuf()->sgetn(
        buffer.data() + used, static_cast<std::streamsize>(buffer.capacity() - used));
    if (got <= 0) break;
    used += static_cast<size_t>(got);
  }
  buffer.Resize(used);
  return !stream.bad();
}

bool Output::Write(std::string_view bytes) {
  if (failed()) return false;
  if (const int error = DoWrite(bytes)) Fail(error);
  return !failed();
}

bool Output::Finish() {
  if (failed()) return false;
  if (const int error = DoFinish()) Fail(error);
  return !failed();
}

void Output::Fail(int error) { reason_ = std::strerror(error); }

int DescriptorOutput::DoWrite(std::string_view bytes) {
  while (!bytes.empty()) {
    const ptrdiff_t put = sys::WriteSome(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return EIO;
    written_ = true;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return 0;
}

int DescriptorOutput::DoFinish() {
  if (!written_) return 0;
  written_ = false;
  // Some file systems report a failed write only here. The descriptor is
  // gone afterwards whatever close says, so it is not retried.
  return close(fd_) == 0 || errno == EINTR ? 0 : errno;
}

int StreamOutput::DoWrite(std::string_view bytes) {
  stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return stream_ ? 0 : EIO;
}

int StreamOutput::DoFinish() { return stream_.flush() ? 0 : EIO; }

}  // namespace sigilero::cli
