// POSIX: openat in the folder with O_NOFOLLOW and fstat on what was opened,
// flock on the open file, pread/pwrite in place, fsync.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "records/lockWait.h"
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

 private:
  int fd_;
};

// Opens name in folder for reading and writing, else for reading only;
// errno tells why when neither works.
int openForUse(int folder, const char* name, int extraFlags, bool& writable) {
  writable = true;
  int fd = ::openat(folder, name, O_RDWR | extraFlags | kOpenFlags);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
    writable = false;
    fd = ::openat(folder, name, O_RDONLY | extraFlags | kOpenFlags);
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

}  // namespace

File::Opened File::open(const Path& dir, const char* name, bool create) {
  close();
  if (dir.isEmpty()) return Opened::Absent;
  // Everything below is looked up in this folder, whatever its path comes to
  // mean meanwhile.
  const Descriptor folder(::open(dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat folderStatus {};
  if (folder.get() < 0 || ::fstat(folder.get(), &folderStatus) != 0) return Opened::Absent;

  // A name that changes between the look and the open is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat named {};
    if (::fstatat(folder.get(), name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !create) return Opened::Absent;
      // O_EXCL with O_NOFOLLOW makes a new file at the name itself, never
      // at the end of a link put there meanwhile.
      Descriptor made(::openat(folder.get(), name,
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666));
      if (made.get() < 0) {
        if (errno == EEXIST) continue;  // another copy (or someone) was quicker: look again
        return Opened::Absent;
      }
      shareWithFolderGroup(made.get(), folderStatus);
      adopt(made.release(), dir, name, true, false, true);
      return Opened::Yes;
    }

    const bool link = S_ISLNK(named.st_mode);
    if (link) {
      if (named.st_uid != 0 && named.st_uid != folderStatus.st_uid) return Opened::LinkNotFollowed;
      struct stat target {};
      if (::fstatat(folder.get(), name, &target, 0) != 0) {
        if (errno == EACCES) return Opened::Refused;
        return Opened::LinkNotFollowed;  // leads nowhere (or round in a loop)
      }
      if (!S_ISREG(target.st_mode)) return Opened::LinkNotFollowed;
    } else if (!S_ISREG(named.st_mode)) {
      return Opened::NotAFile;
    }

    bool writable = true;
    Descriptor fd(openForUse(folder.get(), name, link ? 0 : O_NOFOLLOW, writable));
    if (fd.get() < 0) {
      if (errno == EACCES || errno == EPERM) return Opened::Refused;
      continue;  // gone, or something else there now (O_NOFOLLOW met a link): look again
    }
    // What was opened decides, not what was looked at.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) return Opened::Absent;
    if (!S_ISREG(opened.st_mode)) return link ? Opened::LinkNotFollowed : Opened::NotAFile;
    if (link) {
      // The link judged above must still stand at the name and lead to what
      // was opened; another link swapped in meanwhile is looked at afresh.
      struct stat now {}, target{};
      if (::fstatat(folder.get(), name, &now, AT_SYMLINK_NOFOLLOW) != 0 ||
          !sameFile(now, named) || ::fstatat(folder.get(), name, &target, 0) != 0 ||
          !sameFile(target, opened))
        continue;
    }
    const bool otherNames = opened.st_nlink > 1;
    adopt(fd.release(), dir, name, writable && !otherNames, otherNames, false);
    return Opened::Yes;
  }
  return Opened::Absent;
}

void File::adopt(int fd, const Path& dir, const char* name, bool writable, bool otherNames,
                 bool created) {
  // Opened without waiting (a FIFO swapped in must not block); reads and
  // writes of a regular file wait as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  handle_ = fd;
  writable_ = writable;
  otherNames_ = otherNames;
  created_ = created;
  path_ = joinPath(dir, name);
}

void File::close() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  writable_ = false;
  otherNames_ = false;
  created_ = false;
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

qint64 File::writeAt(const char* data, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(handle_, data + done, static_cast<size_t>(size - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

bool File::reserve(qint64 size) {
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

// Through a link that was followed the name leads to its target, so the
// check follows it too: a link that now leads elsewhere fails it.
bool File::isAtItsName() const {
  struct stat open {
  }, named{};
  return ::fstat(handle_, &open) == 0 && ::stat(path_.constData(), &named) == 0 &&
         sameFile(open, named);
}

bool File::removeName() {
  struct stat open {
  }, named{};
  if (::fstat(handle_, &open) != 0 || ::lstat(path_.constData(), &named) != 0 ||
      !sameFile(open, named))
    return false;
  return ::unlink(path_.constData()) == 0;
}

}  // namespace polkano::native
