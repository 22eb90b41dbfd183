/*
 * Reads whole files under a byte limit and reports failures as a short phrase in `why`. Type and
 * size are checked on the descriptor already open, so they describe the very file that is read;
 * the read loop applies the limit again.
 */
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a regular file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

// Whole megabytes print as MB, other sizes as bytes: 33554432 gives "32 MB", 1500000 gives
// "1500000 bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every return path; a negative one was never opened.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

bool IsRegularFile(const std::filesystem::path& file, std::string& why) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) {
    why = errno == ENOENT ? "does not exist" : std::string("cannot be read: ") + strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = KindOf(st.st_mode);
    return false;
  }
  return true;
}

bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                     std::string& why) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  Fd in{open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) {
    why = errno == ENOENT ? "does not exist" : std::string("cannot be read: ") + strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(in.fd, &st) != 0) {
    why = std::string("cannot be read: ") + strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = KindOf(st.st_mode);
    return false;
  }
  const std::string tooLarge = "is larger than " + SizeText(maxBytes);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    why = tooLarge;
    return false;
  }
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t used = 0;
  // The file may grow while it is read: read on to the limit and one byte past it.
  for (;;) {
    // A full buffer does not prove the end of the file, so it grows until a read returns 0. Under
    // a large limit, a 100-byte file takes the buffer from 100 to 4096 bytes; growth stops at
    // maxBytes + 1, enough to show the file is too large.
    if (used == bytes.size()) {
      if (bytes.size() > maxBytes) {
        why = tooLarge;
        bytes.clear();
        return false;
      }
      bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    ssize_t n = read(in.fd, bytes.data() + used, bytes.size() - used);
    // A signal interrupted the read before it returned data, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot be read: ") + strerror(errno);
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > maxBytes) {
    why = tooLarge;
    bytes.clear();
    return false;
  }
  // Drops the spare room, also when the file shrank after its size was taken.
  bytes.resize(used);
  return true;
}

}  // namespace engine
