// Windows: CreateFileW with every kind of sharing, LockFileEx on the open
// file, reads and writes at an offset, FlushFileBuffers. A path is the
// system's UTF-16 name held as WTF-8 (UTF-8 that also carries a lone
// surrogate), so any name Windows allows is found and given back unchanged.

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/utf8Bytes.h"
#include "records/lockWait.h"
#include "records/nativeFile.h"

namespace polkano::native {

namespace {

std::wstring wide(const Path& path) {
  std::wstring units;
  const auto* bytes = reinterpret_cast<const unsigned char*>(path.data());
  const size_t size = path.size();
  for (size_t i = 0; i < size;) {
    const unsigned char b = bytes[i];
    char32_t ch = 0xFFFD;
    int length = 1;
    if (b < 0x80) {
      ch = b;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < size) {
      ch = (char32_t(b & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
      length = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < size) {
      ch = (char32_t(b & 0x0F) << 12) | (char32_t(bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
      length = 3;
    } else if ((b & 0xF8) == 0xF0 && i + 3 < size) {
      ch = (char32_t(b & 0x07) << 18) | (char32_t(bytes[i + 1] & 0x3F) << 12) |
           (char32_t(bytes[i + 2] & 0x3F) << 6) | (bytes[i + 3] & 0x3F);
      length = 4;
    }
    if (ch >= 0x10000) {
      units += static_cast<wchar_t>(0xD800 + ((ch - 0x10000) >> 10));
      units += static_cast<wchar_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
      units += static_cast<wchar_t>(ch);
    }
    i += length;
  }
  return units;
}

Path wtf8(const wchar_t* units, size_t count) {
  Path bytes;
  for (size_t i = 0; i < count; ++i) {
    char32_t ch = units[i];
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      ch = 0x10000 + ((ch - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
      ++i;
    }
    appendUtf8(bytes, ch);
  }
  return bytes;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\..." or "\\server\share\...": a relative name would depend on the
// current directory.
bool isAbsolute(const Path& path) {
  if (path.size() >= 3 && path[1] == ':' && isSeparator(path[2])) return true;
  return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]);
}

bool isDirectory(const Path& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A kernel handle's value fits in 32 bits on every Windows, so the open file
// keeps it in the same int as a descriptor elsewhere.
HANDLE toHandle(int handle) { return LongToHandle(handle); }

// The lock covers the whole file, however long it grows, as flock does.
constexpr DWORD kLockLow = MAXDWORD;
constexpr DWORD kLockHigh = MAXDWORD;

// A lock the file system cannot give.
bool locksUnsupported(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_INVALID_PARAMETER;
}

OVERLAPPED at(int64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// Closes a handle on every way out.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (isOpen()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void reset(HANDLE handle) {
    if (isOpen()) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

HANDLE openName(const std::wstring& name, DWORD access, DWORD share, DWORD disposition,
                DWORD flags) {
  return CreateFileW(name.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

bool identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return GetFileInformationByHandle(handle, &info) != 0;
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// Any reparse point: a symbolic link, a junction or a mount point.
bool isReparsePoint(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag))
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return !identity(handle, info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A plain file on a disk: no folder, pipe, console or printer.
bool isDiskFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(handle) == FILE_TYPE_DISK && identity(handle, info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The owner of an open file or folder, as the system keeps it.
class Owner {
 public:
  explicit Owner(HANDLE handle) {
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &sid_, nullptr,
                        nullptr, nullptr, &descriptor_) != ERROR_SUCCESS)
      sid_ = nullptr;
  }
  ~Owner() {
    if (descriptor_) LocalFree(descriptor_);
  }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  // The system itself or its administrators, who may write anywhere anyway.
  bool isAdministrator() const {
    return sid_ && (IsWellKnownSid(sid_, WinBuiltinAdministratorsSid) ||
                    IsWellKnownSid(sid_, WinLocalSystemSid));
  }
  bool operator==(const Owner& other) const {
    return sid_ && other.sid_ && EqualSid(sid_, other.sid_);
  }

 private:
  PSID sid_ = nullptr;
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// Opens for reading and writing, else for reading only (the read-only
// attribute, a read-only share or medium, no right to write, or another
// program that lets others only read); the error when neither works.
HANDLE openForUse(const std::wstring& name, DWORD flags, bool& writable, DWORD& error) {
  writable = true;
  HANDLE handle =
      openName(name, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING, flags);
  error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
      error == ERROR_SHARING_VIOLATION) {
    writable = false;
    handle = openName(name, GENERIC_READ, kShareAll, OPEN_EXISTING, flags);
    error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  return handle;
}

bool isRefusal(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

// openForUse, tried again for at most busyWaitMs while another program
// shares the file with nobody (a sharing violation, as an SMB server also
// gives while another client holds it so).
HANDLE openWaiting(const std::wstring& name, DWORD flags, int busyWaitMs, bool& writable,
                   DWORD& error) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  waitForLock(busyWaitMs, [&] {
    handle = openForUse(name, flags, writable, error);
    if (handle != INVALID_HANDLE_VALUE) return LockTry::Taken;
    return error == ERROR_SHARING_VIOLATION ? LockTry::Busy : LockTry::Failed;
  });
  return handle;
}

// Links followed from the name at most, as POSIX systems allow.
constexpr int kMaxLinks = 40;

// Closes the handles it holds on every way out.
struct Holds {
  std::vector<HANDLE> handles;
  Holds() = default;
  Holds(const Holds&) = delete;
  Holds& operator=(const Holds&) = delete;
  ~Holds() {
    for (HANDLE handle : handles) CloseHandle(handle);
  }
  // Keeps handle (when it opened) and says whether it did.
  bool keep(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return false;
    handles.push_back(handle);
    return true;
  }
};

// Opens name itself, a link not followed, held without delete sharing so
// that nothing can take its place while it is held.
HANDLE holdItself(const std::wstring& name, DWORD access) {
  return openName(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS);
}

// The folder a full path stands in; a drive's root keeps its separator.
std::wstring folderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  return path.substr(0, slash == 2 && path[1] == L':' ? slash + 1 : slash);
}

// Made by an administrator or by the owner of the folder it stands in. Only
// here is the folder's owner read: a player may lack the right to read a
// shared folder's permissions and still use the file in it.
bool madeByTrusted(HANDLE link, const std::wstring& folder) {
  const Owner linkOwner(link);
  if (linkOwner.isAdministrator()) return true;
  const Handle folderOwner(
      openName(folder, READ_CONTROL, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  return folderOwner.isOpen() && linkOwner == Owner(folderOwner.get());
}

// The full path that a symbolic link or junction names (a relative link
// against the folder it stands in); empty for any other reparse point.
std::wstring linkTarget(HANDLE link, const std::wstring& folder) {
  std::vector<BYTE> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  if (!DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                       static_cast<DWORD>(data.size()), &size, nullptr) ||
      size < 20)
    return {};
  auto word = [&](size_t at) {
    WORD value = 0;
    std::memcpy(&value, &data[at], sizeof value);
    return static_cast<size_t>(value);
  };
  DWORD tag = 0;
  std::memcpy(&tag, data.data(), sizeof tag);
  size_t names = 0;
  bool relative = false;
  if (tag == IO_REPARSE_TAG_SYMLINK) {
    ULONG flags = 0;
    std::memcpy(&flags, &data[16], sizeof flags);
    names = 20;
    relative = (flags & 1) != 0;  // SYMLINK_FLAG_RELATIVE
  } else if (tag == IO_REPARSE_TAG_MOUNT_POINT) {
    names = 16;
  } else {
    return {};
  }
  const size_t offset = names + word(8), length = word(10);  // the substitute name, in bytes
  if (offset + length > size) return {};
  std::wstring target(length / sizeof(wchar_t), L'\0');
  std::memcpy(target.data(), &data[offset], target.size() * sizeof(wchar_t));
  if (relative)
    target = folder + (folder.back() == L'\\' ? L"" : L"\\") + target;
  else if (target.rfind(L"\\??\\UNC\\", 0) == 0)
    target = L"\\\\" + target.substr(8);
  else if (target.rfind(L"\\??\\", 0) == 0)
    target = target.substr(4);
  else
    return {};  // a device's own name: not followed
  // A volume's own name ("Volume{...}\") is no path to follow either.
  const bool onADrive = target.size() >= 3 && target[1] == L':' && target[2] == L'\\';
  if (!onADrive && target.rfind(L"\\\\", 0) != 0) return {};
  // "." and ".." resolved as the system resolves them.
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(target.c_str(), static_cast<DWORD>(full.size()), full.data(),
                                     nullptr);
    if (n == 0) return {};
    if (n < full.size()) return full.substr(0, n);
    full.resize(n);
  }
}

// Holds every folder on the way to path below its drive's or share's root,
// so that none can be renamed or replaced meanwhile; false when one is a
// link or junction (the system would follow it unjudged) or cannot be held.
bool holdFoldersOnTheWay(const std::wstring& path, Holds& holds) {
  size_t from = 3;  // past "C:\"
  if (path.rfind(L"\\\\", 0) == 0) {
    const size_t share = path.find(L'\\', 2);
    from = share == std::wstring::npos ? path.size() : path.find(L'\\', share + 1);
    if (from == std::wstring::npos) return true;
    ++from;
  }
  for (size_t at = path.find(L'\\', from); at != std::wstring::npos;
       at = path.find(L'\\', at + 1)) {
    if (!holds.keep(holdItself(path.substr(0, at), FILE_READ_ATTRIBUTES)) ||
        isReparsePoint(holds.handles.back()))
      return false;
  }
  return true;
}

File::Opened failedOpen(DWORD error, File::Opened otherwise) {
  if (error == ERROR_SHARING_VIOLATION) return File::Opened::Busy;
  return error == ERROR_ACCESS_DENIED ? File::Opened::Refused : otherwise;
}

}  // namespace

Path executableDirectory() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  const size_t slash = name.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  // "C:\polkano.exe" lives in "C:\", not in the drive's current directory.
  return wtf8(name.data(), slash == 2 && name[1] == L':' ? slash + 1 : slash);
}

Path userDataDirectory() {
  std::wstring base(MAX_PATH, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(),
                                               static_cast<DWORD>(base.size()));
  if (length == 0 || length >= base.size()) return {};
  const Path dir = wtf8(base.data(), length);
  if (!isAbsolute(dir) || !isDirectory(dir)) return {};
  return joinPath(dir, "polkano");
}

bool makeDirectories(const Path& path) {
  if (!isAbsolute(path)) return false;
  // A drive's "C:\" and a share's "\\server\share" are there or not at all.
  size_t from = 3;
  if (isSeparator(path[0])) {
    int separators = 0;
    for (from = 2; from < path.size() && separators < 2; ++from)
      if (isSeparator(path[from])) ++separators;
  }
  for (size_t at = from; at <= path.size(); ++at) {
    if (at < path.size() && !isSeparator(path[at])) continue;
    if (isSeparator(path[at - 1])) continue;  // a doubled separator
    if (!CreateDirectoryW(wide(path.substr(0, at)).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  return isDirectory(path);
}

Path joinPath(const Path& dir, const char* name) {
  if (dir.empty()) return {};
  return isSeparator(dir.back()) ? dir + name : dir + '\\' + name;
}

File::~File() { close(); }

// The folder is held open without delete sharing, so that it may not be
// renamed or removed meanwhile and its path keeps meaning this folder.
// Sharing binds only a handle that may read the folder; where this player
// may not list it (or another program holds it to rename it), it is held
// all the same, without that guard.
Folder::Folder(const Path& path) : path_(path) {
  if (!isAbsolute(path)) return;
  const std::wstring name = wide(path);
  Handle folder(openName(name, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  if (!folder.isOpen() && isRefusal(GetLastError()))
    folder.reset(openName(name, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS));
  BY_HANDLE_FILE_INFORMATION info{};
  if (folder.isOpen() && identity(folder.get(), info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    handle_ = HandleToLong(folder.release());
}

Folder::~Folder() {
  if (handle_ >= 0) CloseHandle(toHandle(static_cast<int>(handle_)));
}

Folder::Folder(Folder&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) CloseHandle(toHandle(static_cast<int>(handle_)));
    handle_ = std::exchange(other.handle_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

const Folder& Folder::program() {
  static const Folder folder(executableDirectory());
  return folder;
}

File::Opened File::open(const Path& dir, const char* name, bool create, int busyWaitMs) {
  return open(Folder(dir), name, create, busyWaitMs);
}

File::Opened File::open(const Folder& dir, const char* name, bool create, int busyWaitMs) {
  close();
  if (!dir.isOpen()) return Opened::Absent;
  const std::wstring folderName = wide(dir.path());
  const std::wstring wpath = wide(joinPath(dir.path(), name));
  // The name itself is opened, never what a link there names.
  constexpr DWORD kItself = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;

  // A file opened for use, itself or at the end of a followed link: one with
  // other names is kept from being written.
  auto useOpened = [&](Handle& opened, bool writable) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!identity(opened.get(), info)) return Opened::Absent;
    const bool otherNames = info.nNumberOfLinks > 1;
    adopt(HandleToLong(opened.release()), dir, name, writable && !otherNames, otherNames, false);
    return Opened::Yes;
  };

  // A name that changes between the look and the open is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD attributes = GetFileAttributesW(wpath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      if (isRefusal(error)) return Opened::Refused;
      if (error != ERROR_FILE_NOT_FOUND || !create) return Opened::Absent;
      // CREATE_NEW fails on anything at the name, a link put there meanwhile
      // included. The new file takes the folder's inherited permissions.
      Handle made(openName(wpath, GENERIC_READ | GENERIC_WRITE, kShareAll, CREATE_NEW, kItself));
      if (!made.isOpen()) {
        if (GetLastError() == ERROR_FILE_EXISTS) continue;  // another copy was quicker
        return Opened::Absent;
      }
      adopt(HandleToLong(made.release()), dir, name, true, false, true);
      return Opened::Yes;
    }

    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // Every link of a chain is held while it is judged in the folder it
      // stands in and read by hand, and every folder on the way to its
      // target is held and must be no link: the system follows nothing
      // unjudged, and nothing can take the place of what was judged.
      Holds holds;
      std::wstring at = wpath, atFolder = folderName;
      int links = 0;
      bool reached = false;
      while ((reached = holds.keep(holdItself(at, READ_CONTROL | FILE_READ_ATTRIBUTES))) &&
             isReparsePoint(holds.handles.back())) {
        if (links++ == kMaxLinks || !madeByTrusted(holds.handles.back(), atFolder))
          return Opened::LinkNotFollowed;
        at = linkTarget(holds.handles.back(), atFolder);
        if (at.empty() || !holdFoldersOnTheWay(at, holds)) return Opened::LinkNotFollowed;
        atFolder = folderOf(at);
      }
      if (links == 0) {
        if (!reached && isRefusal(GetLastError())) return Opened::Refused;
        continue;  // no link at the name now: look again
      }
      if (!reached) return Opened::LinkNotFollowed;  // leads nowhere
      bool writable = true;
      DWORD error = ERROR_SUCCESS;
      Handle target(openWaiting(at, kItself, busyWaitMs, writable, error));
      if (!target.isOpen()) return failedOpen(error, Opened::LinkNotFollowed);
      if (isReparsePoint(target.get()) || !isDiskFile(target.get())) return Opened::LinkNotFollowed;
      return useOpened(target, writable);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Opened::NotAFile;

    bool writable = true;
    DWORD error = ERROR_SUCCESS;
    Handle file(openWaiting(wpath, kItself, busyWaitMs, writable, error));
    if (!file.isOpen()) {
      if (isRefusal(error)) return failedOpen(error, Opened::Refused);
      continue;  // gone meanwhile: look again
    }
    // What was opened decides, not what was looked at.
    if (isReparsePoint(file.get())) continue;  // a link swapped in: judged as one
    if (!isDiskFile(file.get())) return Opened::NotAFile;
    return useOpened(file, writable);
  }
  return Opened::Absent;
}

void File::adopt(int fd, const Folder& dir, const char* name, bool writable, bool otherNames,
                 bool created) {
  handle_ = fd;
  writable_ = writable;
  otherNames_ = otherNames;
  created_ = created;
  HANDLE folder = INVALID_HANDLE_VALUE;
  DuplicateHandle(GetCurrentProcess(), toHandle(static_cast<int>(dir.handle())),
                  GetCurrentProcess(), &folder, 0, FALSE, DUPLICATE_SAME_ACCESS);
  folder_ = Folder(folder == INVALID_HANDLE_VALUE ? -1 : HandleToLong(folder), dir.path());
  name_ = name;
  path_ = joinPath(dir.path(), name);
}

void File::close() {
  if (handle_ >= 0) CloseHandle(toHandle(handle_));
  handle_ = -1;
  writable_ = false;
  otherNames_ = false;
  created_ = false;
  folder_ = Folder();
  name_.clear();
  path_.clear();
}

bool File::lock(bool exclusive, int timeoutMs) {
  const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
  return waitForLock(timeoutMs, [&] {
    OVERLAPPED from = at(0);
    if (LockFileEx(toHandle(handle_), flags, 0, kLockLow, kLockHigh, &from)) return LockTry::Taken;
    const DWORD error = GetLastError();
    if (locksUnsupported(error)) return LockTry::Taken;
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockTry::Busy
                                                                       : LockTry::Failed;
  });
}

void File::unlock() {
  if (handle_ < 0) return;
  OVERLAPPED from = at(0);
  UnlockFileEx(toHandle(handle_), 0, kLockLow, kLockHigh, &from);
}

int64_t File::readAt(char* data, int64_t size, int64_t offset) {
  int64_t done = 0;
  while (done < size) {
    OVERLAPPED where = at(offset + done);
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(size - done, 1 << 30));
    if (!ReadFile(toHandle(handle_), data + done, chunk, &n, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t File::writeAt(const char* data, int64_t size, int64_t offset) {
  int64_t done = 0;
  while (done < size) {
    OVERLAPPED where = at(offset + done);
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<int64_t>(size - done, 1 << 30));
    if (!WriteFile(toHandle(handle_), data + done, chunk, &n, &where) || n == 0) break;
    done += n;
  }
  return done;
}

bool File::reserve(int64_t size) {
  LARGE_INTEGER current{};
  if (!GetFileSizeEx(toHandle(handle_), &current)) return false;
  if (current.QuadPart >= size) return true;
  // Setting the end allocates the space (zero bytes), so a full disk fails here.
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  return SetFileInformationByHandle(toHandle(handle_), FileEndOfFileInfo, &end, sizeof end);
}

bool File::sync() {
  if (FlushFileBuffers(toHandle(handle_))) return true;
  return GetLastError() == ERROR_INVALID_FUNCTION;  // a file system that keeps nothing to flush
}

namespace {

// A file deleted while open may stay visible under its name until the last
// handle closes; it is gone all the same.
bool isDeleted(HANDLE handle) {
  FILE_STANDARD_INFO standard{};
  return !GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) ||
         standard.DeletePending;
}

}  // namespace

// Through a link that was followed the name leads to its target, so the
// check follows it too: a link that now leads elsewhere fails it.
bool File::isAtItsName() const {
  if (isDeleted(toHandle(handle_))) return false;
  const Handle named(openName(wide(path_), FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL));
  BY_HANDLE_FILE_INFORMATION open{}, found{};
  return named.isOpen() && identity(toHandle(handle_), open) && identity(named.get(), found) &&
         sameFile(open, found);
}

// The name is removed through a handle on the name itself, and only while
// it is this file.
bool File::removeName() {
  const Handle named(openName(wide(path_), DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
  BY_HANDLE_FILE_INFORMATION open{}, found{};
  if (!named.isOpen() || !identity(toHandle(handle_), open) || !identity(named.get(), found) ||
      !sameFile(open, found))
    return false;
  FILE_DISPOSITION_INFO remove{};
  remove.DeleteFile = TRUE;
  return SetFileInformationByHandle(named.get(), FileDispositionInfo, &remove, sizeof remove);
}

}  // namespace polkano::native
