// The test executable's own pwrite: linked into the program itself, it comes
// before the C library's for every call the record file makes, notes the
// call and passes it on. No <unistd.h> here: with large-file names it would
// rename these functions.

#include "writeLog.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <cerrno>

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

}  // namespace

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
