// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero-cli's input and output: a text read whole into memory of its own,
// and outputs whose every failure is seen, on the process's descriptors or,
// for tests, on streams.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace sigilero::cli {

// A byte buffer in pages mapped for it alone, backed by huge pages once it
// is large: a text read into fresh memory costs a page fault for every page
// it fills, and with small pages those faults cost more than the passes.
// Running out of memory throws std::bad_alloc.
class PageBuffer {
 public:
  PageBuffer() = default;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  ~PageBuffer();

  char* data() { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  std::span<char> span() { return {data_, size_}; }
  std::string_view view() const { return {data_, size_}; }

  // Room for at least `capacity` bytes, the content kept.
  void Reserve(size_t capacity);
  // `size` no more than the capacity.
  void Resize(size_t size) { size_ = size; }
  // Asks the system to back the whole capacity with memory now, in one
  // call, rather than a page at a time as it is first written: where pages
  // are small, a large text otherwise costs one fault per page. Advice only.
  void Prefault();

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Reads the descriptor to its end into `buffer`; false on a read error,
// with errno telling which.
bool ReadAll(int fd, PageBuffer& buffer);
bool ReadAll(std::istream& stream, PageBuffer& buffer);

// Standard output or standard error. A failed write is remembered: later
// writes do nothing, and Reason() tells what went wrong.
class Output {
 public:
  virtual ~Output() = default;
  // Writes every byte; false when this or an earlier write failed.
  bool Write(std::string_view bytes);
  // Flushes and closes what was written; false when that or a write failed.
  bool Finish();
  bool failed() const { return !reason_.empty(); }
  const std::string& Reason() const { return reason_; }

 protected:
  // Each returns 0 or the errno value of the failure.
  virtual int DoWrite(std::string_view bytes) = 0;
  virtual int DoFinish() = 0;

 private:
  void Fail(int error);

  std::string reason_;
};

// Writes straight to a descriptor; Finish closes it if anything was written,
// so that an error the system reports only at the close is seen too.
class DescriptorOutput : public Output {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {}

 private:
  int DoWrite(std::string_view bytes) override;
  int DoFinish() override;

  int fd_;
  bool written_ = false;
};

class StreamOutput : public Output {
 public:
  explicit StreamOutput(std::ostream& stream) : stream_(stream) {}

 private:
  int DoWrite(std::string_view bytes) override;
  int DoFinish() override;

  std::ostream& stream_;
};

}  // namespace sigilero::cli
