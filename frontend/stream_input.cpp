/*
 * Reads a stream's bytes for the scanners, either in blocks or one line at a time, and turns a
 * std::ios_base::failure from the stream buffer into Sys_error with the system's message. Once a
 * read yields no byte, both readers return 0 for good without touching the buffer again. Also
 * builds a standard-input stream over file descriptor 0.
 */
#include "frontend/stream_input.hpp"

#include <ext/stdio_filebuf.h>

#include <ios>
#include <string>

#include "core/errors.hpp"

namespace {

// A file buffer raises std::ios_base::failure carrying the system's error code
// when a read fails.
template <class Read>
std::size_t reading(Read read) {
  try {
    return read();
  } catch (const std::ios_base::failure& failure) {
    throw Sys_error(failure.code().message());
  }
}

}  // namespace

std::size_t stream_input::read_input(char* buf, std::size_t max_size) {
  if (at_end_ || source_ == nullptr) return 0;
  const std::size_t count =
      reading([&] { return static_cast<std::size_t>(source_->sgetn(buf, static_cast<std::streamsize>(max_size))); });
  at_end_ = count == 0;
  return count;
}

std::size_t stream_input::read_line(char* buf, std::size_t max_size) {
  if (at_end_ || source_ == nullptr) return 0;
  const std::size_t count = reading([&] {
    std::size_t n = 0;
    while (n < max_size) {
      // Byte by byte, so nothing past the line feed is taken from the stream buffer.
      const int byte = source_->sbumpc();
      if (byte == std::char_traits<char>::eof()) break;
      buf[n++] = static_cast<char>(byte);
      if (byte == '\n') break;
    }
    return n;
  });
  at_end_ = count == 0;
  return count;
}

std::istream& standard_input() {
  // Both statics are built on the first call and shared by every later one.
  static __gnu_cxx::stdio_filebuf<char> buffer(0, std::ios::in);
  static std::istream stream(&buffer);
  return stream;
}
