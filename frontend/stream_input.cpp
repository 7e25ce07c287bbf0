#include "frontend/stream_input.hpp"

#include <cerrno>
#include <cstring>

#include "core/errors.hpp"

std::size_t stream_input::read_input(char* buf, std::size_t max_size) {
  if (!in_.good()) return 0;
  errno = 0;
  in_.read(buf, static_cast<std::streamsize>(max_size));
  if (in_.bad()) throw Sys_error(std::strerror(errno));
  return static_cast<std::size_t>(in_.gcount());
}
