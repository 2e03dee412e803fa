// POSIX: openat in the folder with O_NOFOLLOW and fstat on what was opened,
// flock on the open file, pread/pwrite in place, fsync.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "records/lockWait.h"
#include "records/nativeFile.h"

namespace polkano::native {

namespace {

bool isDirectory(const Path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// A lock the file system cannot give.
bool locksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

}  // namespace

namespace {

// The running executable's path as /proc/self/exe gives it; empty without /proc.
Path runningExecutable() {
  Path target(256, '\0');
  for (;;) {
    const ssize_t length =
        ::readlink("/proc/self/exe", target.data(), static_cast<size_t>(target.size()));
    if (length < 0) return {};
    if (static_cast<size_t>(length) < target.size()) return target.substr(0, length);
    target.resize(target.size() * 2);
  }
}

}  // namespace

Path executableDirectory() {
  const Path target = runningExecutable();
  if (target.empty()) return {};  // no /proc: no place the program can be sure of
  const size_t slash = target.rfind('/');
  return slash == 0 || slash == Path::npos ? Path("/") : target.substr(0, slash);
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
  if (!isAbsolute(path.c_str())) return false;
  for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const Path prefix = at == Path::npos ? path : path.substr(0, at);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == Path::npos) break;
  }
  return isDirectory(path);
}

Path joinPath(const Path& dir, const char* name) {
  if (dir.empty()) return {};
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

File::~File() { close(); }

namespace {

constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Opens what a descriptor of O_PATH holds, for use: the very file, with no
// lookup of any name (through /proc/self/fd, the system's own way to do it),
// for reading and writing, else for reading only; errno tells why when
// neither works.
int openForUse(int held, bool& writable) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", held);
  writable = true;
  int fd = ::open(self, O_RDWR | kOpenFlags);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
    writable = false;
    fd = ::open(self, O_RDONLY | kOpenFlags);
  }
  return fd;
}

// A file made in a folder its group may write is writable for that group,
// whatever the umask took away, so every player of the group can save. Only
// when the file took the folder's group (a setgid folder does that): the
// player's own group is no group the folder was given to.
void shareWithFolderGroup(int fd, const struct stat& folder) {
  struct stat made {};
  if ((folder.st_mode & S_IWGRP) == 0 || ::fstat(fd, &made) != 0 || made.st_gid != folder.st_gid)
    return;
  ::fchmod(fd, (made.st_mode & 07777) | S_IRGRP | S_IWGRP);
}

// Links followed in one lookup at most, as the system itself allows.
constexpr int kMaxLinks = 40;

// Missing: no such name (where a file may be made); Absent: no way there.
enum class Step { Found, Missing, Absent, LinkNotFollowed, Refused };

Step stepFailure(int error) {
  if (error == EACCES || error == EPERM) return Step::Refused;
  return error == ENOENT ? Step::Missing : Step::Absent;
}

// Looks up path from the folder from (or from the root when it is
// absolute) one name at a time with O_PATH | O_NOFOLLOW, so the system
// follows nothing: a link is followed by hand only when root or the owner of
// the folder it stands in made it, and its target is read through its own
// descriptor. found holds (O_PATH) what the whole path names, itself
// followed when it is a link; throughLink tells whether any link was.
Step lookUp(int from, const Path& path, int& linksLeft, Descriptor& found, bool& throughLink) {
  Descriptor at(!path.empty() && path[0] == '/' ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                     : ::openat(from, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (at.get() < 0) return stepFailure(errno);
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const Path name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    Descriptor next(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (next.get() < 0 || ::fstat(next.get(), &status) != 0) return stepFailure(errno);
    if (S_ISLNK(status.st_mode)) {
      struct stat folder {};
      if (::fstat(at.get(), &folder) != 0) return stepFailure(errno);
      if ((status.st_uid != 0 && status.st_uid != folder.st_uid) || --linksLeft < 0)
        return Step::LinkNotFollowed;
      Path target(PATH_MAX, '\0');
      const ssize_t length =
          ::readlinkat(next.get(), "", target.data(), static_cast<size_t>(target.size()));
      if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return Step::LinkNotFollowed;
      target.resize(static_cast<size_t>(length));
      Descriptor resolved(-1);
      const Step step = lookUp(at.get(), target, linksLeft, resolved, throughLink);
      throughLink = true;
      // A link that leads nowhere is a link not followed, not a missing file.
      if (step != Step::Found)
        return step == Step::Missing || step == Step::Absent ? Step::LinkNotFollowed : step;
      next.reset(resolved.release());
    }
    at.reset(next.release());
  }
  found.reset(at.release());
  return Step::Found;
}

bool isFolder(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

Folder::Folder(const Path& path) : path_(path) {
  if (!isAbsolute(path.c_str())) return;
  int linksLeft = kMaxLinks;
  bool throughLink = false;
  Descriptor found(-1);
  if (lookUp(AT_FDCWD, path, linksLeft, found, throughLink) == Step::Found && isFolder(found.get()))
    handle_ = found.release();
}

Folder::~Folder() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Folder::Folder(Folder&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = std::exchange(other.handle_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

// The path comes from /proc/self/exe; the folder found at it must hold the
// file that runs (the same file, not one of that name), or the path meant
// another place by the time it was looked up and no folder is used.
const Folder& Folder::program() {
  static const Folder folder = [] {
    Folder found(executableDirectory());
    const Path running = runningExecutable();
    const Path name = running.substr(running.rfind('/') + 1);
    const Descriptor self(::open("/proc/self/exe", O_PATH | O_CLOEXEC));
    struct stat runs {}, there{};
    if (!found.isOpen() || name.empty() || self.get() < 0 || ::fstat(self.get(), &runs) != 0 ||
        ::fstatat(static_cast<int>(found.handle()), name.c_str(), &there,
                  AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(runs, there))
      return Folder(-1, found.path());  // named in what the player is told, never used
    return found;
  }();
  return folder;
}

File::Opened File::open(const Path& dir, const char* name, bool create, int busyWaitMs) {
  return open(Folder(dir), name, create, busyWaitMs);
}

File::Opened File::open(const Folder& dir, const char* name, bool create, int busyWaitMs) {
  close();
  if (!dir.isOpen()) return Opened::Absent;
  const int folder = static_cast<int>(dir.handle());
  struct stat folderStatus {};
  if (::fstat(folder, &folderStatus) != 0) return Opened::Absent;

  // A name that changes between the look and the creation is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int linksLeft = kMaxLinks;
    bool link = false;
    Descriptor held(-1);
    const Step step = lookUp(folder, name, linksLeft, held, link);
    if (step == Step::Refused) return Opened::Refused;
    if (step == Step::LinkNotFollowed) return Opened::LinkNotFollowed;
    if (step == Step::Absent) return Opened::Absent;
    if (step == Step::Missing) {
      if (!create) return Opened::Absent;
      // O_EXCL with O_NOFOLLOW makes a new file at the name itself, never
      // at the end of a link put there meanwhile.
      Descriptor made(::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags,
                               0666));
      if (made.get() < 0) {
        if (errno == EEXIST) continue;  // another copy (or someone) was quicker: look again
        return Opened::Absent;
      }
      shareWithFolderGroup(made.get(), folderStatus);
      adopt(made.release(), dir, name, true, false, true);
      return Opened::Yes;
    }

    // Judged on what the name held when it was looked up, and only a
    // regular file is opened, through that very hold.
    struct stat seen {};
    if (::fstat(held.get(), &seen) != 0) return Opened::Absent;
    if (!S_ISREG(seen.st_mode)) return link ? Opened::LinkNotFollowed : Opened::NotAFile;
    bool writable = true;
    int error = 0;
    Descriptor fd(-1);
    // A lease of another program makes a non-blocking open fail at once
    // (and asks the holder to give it up): tried again within the wait.
    waitForLock(busyWaitMs, [&] {
      fd.reset(openForUse(held.get(), writable));
      error = errno;
      if (fd.get() >= 0) return LockTry::Taken;
      return error == EWOULDBLOCK || error == EAGAIN ? LockTry::Busy : LockTry::Failed;
    });
    if (fd.get() < 0) {
      if (error == EWOULDBLOCK || error == EAGAIN) return Opened::Busy;
      if (error == EACCES || error == EPERM) return Opened::Refused;
      return Opened::Absent;
    }
    // What was opened decides, not what was looked at.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !sameFile(opened, seen) || !S_ISREG(opened.st_mode))
      return link ? Opened::LinkNotFollowed : Opened::NotAFile;
    const bool otherNames = opened.st_nlink > 1;
    adopt(fd.release(), dir, name, writable && !otherNames, otherNames, false);
    return Opened::Yes;
  }
  return Opened::Absent;
}

void File::adopt(int fd, const Folder& dir, const char* name, bool writable, bool otherNames,
                 bool created) {
  // Opened without waiting (a FIFO swapped in must not block); reads and
  // writes of a regular file wait as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  handle_ = fd;
  writable_ = writable;
  otherNames_ = otherNames;
  created_ = created;
  folder_ = Folder(::fcntl(static_cast<int>(dir.handle()), F_DUPFD_CLOEXEC, 0), dir.path());
  name_ = name;
  path_ = joinPath(dir.path(), name);
}

void File::close() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  writable_ = false;
  otherNames_ = false;
  created_ = false;
  folder_ = Folder();
  name_.clear();
  path_.clear();
}

bool File::lock(bool exclusive, int timeoutMs) {
  return waitForLock(timeoutMs, [&] {
    for (;;) {
      if (::flock(handle_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return LockTry::Taken;
      if (errno != EINTR) break;
    }
    if (locksUnsupported(errno)) return LockTry::Taken;
    return errno == EWOULDBLOCK ? LockTry::Busy : LockTry::Failed;
  });
}

void File::unlock() {
  if (handle_ >= 0) ::flock(handle_, LOCK_UN);
}

int64_t File::readAt(char* data, int64_t size, int64_t offset) {
  int64_t done = 0;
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

int64_t File::writeAt(const char* data, int64_t size, int64_t offset) {
  int64_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(handle_, data + done, static_cast<size_t>(size - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

bool File::reserve(int64_t size) {
  struct stat status {};
  if (::fstat(handle_, &status) != 0) return false;
  if (status.st_size >= size) return true;
  const int error = ::posix_fallocate(handle_, 0, static_cast<off_t>(size));
  if (error == 0) return true;
  // A file system that cannot allocate ahead still gets the length.
  if (error != EOPNOTSUPP && error != ENOSYS && error != EINVAL) return false;
  return ::ftruncate(handle_, static_cast<off_t>(size)) == 0;
}

bool File::sync() {
  if (::fsync(handle_) == 0) return true;
  return errno == EINVAL;  // a file system that keeps nothing to flush
}

// Looked up as open looked it up, in the folder held since: through a link
// that was followed the name leads to its target, so a link that now leads
// elsewhere (or may no longer be followed) fails it.
bool File::isAtItsName() const {
  int linksLeft = kMaxLinks;
  bool throughLink = false;
  Descriptor named(-1);
  struct stat open {
  }, found{};
  return folder_.isOpen() &&
         lookUp(static_cast<int>(folder_.handle()), name_, linksLeft, named, throughLink) ==
             Step::Found &&
         ::fstat(handle_, &open) == 0 && ::fstat(named.get(), &found) == 0 &&
         sameFile(open, found);
}

bool File::removeName() {
  const int folder = static_cast<int>(folder_.handle());
  struct stat open {
  }, named{};
  if (!folder_.isOpen() || ::fstat(handle_, &open) != 0 ||
      ::fstatat(folder, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !sameFile(open, named))
    return false;
  return ::unlinkat(folder, name_.c_str(), 0) == 0;
}

}  // namespace polkano::native
