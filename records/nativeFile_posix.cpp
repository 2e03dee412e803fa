// POSIX: flock on the open file, pread/pwrite in place, fsync. A Windows
// build provides the same functions with CreateFileW, LockFileEx and the
// module's own path.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "records/nativeFile.h"

namespace polkano::native {

namespace {

bool isDirectory(const Path& path) {
  struct stat status {};
  return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// A lock the file system cannot give.
bool locksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

}  // namespace

Path executableDirectory() {
  Path target(256, '\0');
  for (;;) {
    const ssize_t length =
        ::readlink("/proc/self/exe", target.data(), static_cast<size_t>(target.size()));
    if (length < 0) {
      // No /proc: the toolkit's own answer, as text.
      return QFile::encodeName(QCoreApplication::applicationDirPath());
    }
    if (length < target.size()) {
      target.truncate(length);
      break;
    }
    target.resize(target.size() * 2);
  }
  const qsizetype slash = target.lastIndexOf('/');
  return slash <= 0 ? Path("/") : target.first(slash);
}

Path userDataDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  Path base;
  if (isAbsolute(dataHome) && dataHome[1] != '\0') {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    // "/" is no home of a person: records would land at the root of the system.
    if (!isAbsolute(home) || home[1] == '\0' || !isDirectory(home)) return {};
    base = joinPath(home, ".local/share");
  }
  return joinPath(base, "polkano");
}

bool makeDirectories(const Path& path) {
  if (!isAbsolute(path.constData())) return false;
  for (qsizetype at = path.indexOf('/', 1);; at = path.indexOf('/', at + 1)) {
    const Path prefix = at < 0 ? path : path.first(at);
    if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST) return false;
    if (at < 0) break;
  }
  return isDirectory(path);
}

Path joinPath(const Path& dir, const char* name) {
  if (dir.isEmpty()) return {};
  return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

File::~File() { close(); }

File::Opened File::open(const Path& path, bool create) {
  close();
  if (path.isEmpty()) return Opened::Absent;
  const int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat status {};
    if (::stat(path.constData(), &status) == 0) {
      if (!S_ISREG(status.st_mode)) return Opened::Absent;
      bool writable = true;
      int fd = ::open(path.constData(), O_RDWR | flags);
      if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
        writable = false;
        fd = ::open(path.constData(), O_RDONLY | flags);
        if (fd < 0 && (errno == EACCES || errno == EPERM)) return Opened::Refused;
      }
      if (fd < 0) {
        if (errno == ENOENT) continue;  // removed meanwhile: look again
        return Opened::Absent;
      }
      // Checked again on what was opened: something may have been swapped in.
      if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Opened::Absent;
      }
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      handle_ = fd;
      writable_ = writable;
      return Opened::Yes;
    }
    if (errno != ENOENT || !create) return Opened::Absent;
    // O_EXCL never follows a link, so a dangling one is not a way to make a
    // file elsewhere.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0666);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      handle_ = fd;
      writable_ = true;
      return Opened::Yes;
    }
    if (errno != EEXIST) return Opened::Absent;
    // Another copy made it at this moment (then it opens now), or a dangling
    // link is there (then the next look says absent).
  }
  return Opened::Absent;
}

void File::close() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  writable_ = false;
}

bool File::lock(bool exclusive, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::microseconds(500);
  for (;;) {
    if (::flock(handle_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (locksUnsupported(errno)) return true;
    if (errno != EWOULDBLOCK || Clock::now() >= deadline) return false;
    // A holder keeps the lock for one read and one write of a kilobyte.
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(8000));
  }
}

void File::unlock() {
  if (handle_ >= 0) ::flock(handle_, LOCK_UN);
}

qint64 File::readAt(char* data, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n =
        ::pread(handle_, data + done, static_cast<size_t>(size - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

namespace {

qint64 writeAll(int fd, const char* data, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, static_cast<size_t>(size - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

}  // namespace

bool File::writeAt(const char* data, const char* previous, qint64 size, qint64 offset) {
  const qint64 written = writeAll(handle_, data, size, offset);
  if (written == size) return true;
  // The bytes just written fit again, so the old ones go back whole.
  if (written > 0) writeAll(handle_, previous, written, offset);
  return false;
}

bool File::reserve(qint64 size) {
  struct stat status {};
  if (::fstat(handle_, &status) != 0) return false;
  if (status.st_size >= size) return true;
  const int error = ::posix_fallocate(handle_, 0, static_cast<off_t>(size));
  // Without allocation the write itself extends the file; writeAt undoes a
  // partial one.
  return error == 0 || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

bool File::sync() {
  if (::fsync(handle_) == 0) return true;
  return errno == EINVAL;  // a file system that keeps nothing to flush
}

bool File::isAt(const Path& path) const {
  struct stat open {
  }, named{};
  return ::fstat(handle_, &open) == 0 && ::stat(path.constData(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace polkano::native
