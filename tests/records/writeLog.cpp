// The test executable's own pwrite and open: linked into the program itself,
// they come before the C library's for every call the record file makes,
// note the call and pass it on. No <unistd.h> or <fcntl.h> here: with
// large-file names they would rename these functions.

#include "writeLog.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>

namespace polkano {
namespace {

std::vector<LoggedWrite>* activeLog = nullptr;
int64_t cutAfter = -1;  // no cut

using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);

ssize_t passOn(int fd, const void* data, size_t size, off_t offset) {
  static const auto real = reinterpret_cast<PwriteFunction>(dlsym(RTLD_NEXT, "pwrite64"));
  if (!activeLog) return real(fd, data, size, offset);
  activeLog->push_back({fd, static_cast<int64_t>(offset), static_cast<int64_t>(size)});
  if (cutAfter >= 0 && activeLog->size() == 1 && static_cast<int64_t>(size) > cutAfter)
    return real(fd, data, static_cast<size_t>(cutAfter), offset);
  if (cutAfter >= 0 && activeLog->size() == 2) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, data, size, offset);
}

// Linux's O_PATH and O_CREAT (the same on every architecture the game is built
// for), as <fcntl.h> may not be included.
constexpr int kOPath = 010000000;
constexpr int kOCreat = 0100;
constexpr int kOTmpfile = 020000000 | 0200000;

std::atomic<int>* fifoCount = nullptr;

int counted(int fd, int flags) {
  struct stat status {};
  if (fd >= 0 && fifoCount && (flags & kOPath) == 0 && ::fstat(fd, &status) == 0 &&
      S_ISFIFO(status.st_mode))
    ++*fifoCount;
  return fd;
}

using OpenatFunction = int (*)(int, const char*, int, ...);

int openAt(int dir, const char* path, int flags, unsigned mode) {
  static const auto real = reinterpret_cast<OpenatFunction>(dlsym(RTLD_NEXT, "openat64"));
  return counted(real(dir, path, flags, mode), flags);
}

unsigned modeOf(int flags, va_list args) {
  return (flags & kOCreat) || (flags & kOTmpfile) == kOTmpfile ? va_arg(args, unsigned) : 0;
}

}  // namespace

FifoOpens::FifoOpens() { fifoCount = new std::atomic<int>(0); }
FifoOpens::~FifoOpens() {
  delete fifoCount;
  fifoCount = nullptr;
}
int FifoOpens::count() const { return *fifoCount; }

WriteLog::WriteLog() { activeLog = &writes_; }
WriteLog::WriteLog(int64_t cutFirstWriteAfter) : WriteLog() { cutAfter = cutFirstWriteAfter; }
WriteLog::~WriteLog() {
  activeLog = nullptr;
  cutAfter = -1;
}

}  // namespace polkano

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  return polkano::passOn(fd, data, size, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  return polkano::passOn(fd, data, size, offset);
}

// Every way in to open a file; AT_FDCWD is -100 on Linux.
extern "C" int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const unsigned mode = polkano::modeOf(flags, args);
  va_end(args);
  return polkano::openAt(dir, path, flags, mode);
}

extern "C" int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const unsigned mode = polkano::modeOf(flags, args);
  va_end(args);
  return polkano::openAt(dir, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const unsigned mode = polkano::modeOf(flags, args);
  va_end(args);
  return polkano::openAt(-100, path, flags, mode);
}

extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const unsigned mode = polkano::modeOf(flags, args);
  va_end(args);
  return polkano::openAt(-100, path, flags, mode);
}
