// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_io.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

namespace sigilero::cli {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a buffer gets ordinary pages: a huge page would cost more to
// clear than a small text costs to read.
constexpr size_t kHugeFrom = 2 * kHugePage;
constexpr size_t kFirstCapacity = size_t{1} << 16;

size_t RoundUp(size_t n, size_t to) {
  if (n > SIZE_MAX - to) throw std::bad_alloc();
  return (n + to - 1) / to * to;
}

void* Map(size_t length) {
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

// `length` bytes of fresh pages starting on a huge-page boundary.
char* MapAligned(size_t length) {
  const size_t mapped = length + kHugePage;
  void* p = Map(mapped);
  const auto start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(p, aligned - start);
  const uintptr_t end = start + mapped;
  if (end > aligned + length) {
    munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
  }
  return reinterpret_cast<char*>(aligned);
}

}  // namespace

PageBuffer::~PageBuffer() {
  if (data_ != nullptr) munmap(data_, capacity_);
}

void PageBuffer::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  const bool huge = capacity >= kHugeFrom;
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t length = RoundUp(capacity, huge ? kHugePage : page);
  char* p = nullptr;
  if (data_ == nullptr) {
    p = huge ? MapAligned(length) : static_cast<char*>(Map(length));
  } else {
    void* moved = mremap(data_, capacity_, length, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    p = static_cast<char*>(moved);
  }
  // Advice only: where the system has no huge pages the buffer still works.
  if (huge) madvise(p, length, MADV_HUGEPAGE);
  data_ = p;
  capacity_ = length;
}

void PageBuffer::Prefault() {
#ifdef MADV_POPULATE_WRITE
  if (data_ != nullptr) madvise(data_, capacity_, MADV_POPULATE_WRITE);
#endif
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
    const ssize_t got = read(fd, buffer.data() + used, buffer.capacity() - used);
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
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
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
