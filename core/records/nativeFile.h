#pragma once

// The operating system's side of the record file, in one place: where the
// program lives, where a user's own data goes, and a file read and written in
// place under a lock that the system itself drops when its holder dies.
// Paths are the system's own bytes, so a directory whose name is no valid
// text is found all the same. Each platform has one file that implements
// this header; the comments here are the contract every one of them keeps.

#include <cstdint>
#include <string>
#include <utility>

namespace polkano::native {

using Path = std::string;

// The directory that holds the running executable.
Path executableDirectory();

// A folder held open: what is looked up in it is looked up in this folder,
// whatever its path comes to mean meanwhile.
class Folder {
 public:
  Folder() = default;
  // The folder at an absolute path, reached from the root one name at a
  // time without letting the system follow any link: each link on the way
  // is judged as a link at the record file's name (see File::open) and
  // followed by hand. Not open when the path leads nowhere, through a link
  // that may not be followed, or to something other than a folder.
  explicit Folder(const Path& path);
  ~Folder();
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The folder of the running executable, opened once for the whole run
  // and checked to hold the very program that runs.
  static const Folder& program();

  bool isOpen() const { return handle_ >= 0; }
  // As given (for the program's folder: as found); empty when none was.
  const Path& path() const { return path_; }
  // The system's descriptor (POSIX) or handle (Windows); -1 when not open.
  long long handle() const { return handle_; }

 private:
  friend class File;
  Folder(long long handle, Path path) : handle_(handle), path_(std::move(path)) {}

  long long handle_ = -1;
  Path path_;
};

// The per-user data directory of the game: $XDG_DATA_HOME/polkano, or
// $HOME/.local/share/polkano. Empty when neither names an absolute existing
// place (a relative XDG_DATA_HOME is ignored, as the XDG rules say).
Path userDataDirectory();

// Creates a directory and its missing parents, private to the user.
bool makeDirectories(const Path& path);

// dir and name with exactly one separator between them.
Path joinPath(const Path& dir, const char* name);

class File {
 public:
  enum class Opened {
    Yes,              // open: isWritable() and hasOtherNames() say how it may be used
    Absent,           // nothing at the name (or the folder is none), and nothing could be made
    Refused,          // a regular file that this user may not even read
    LinkNotFollowed,  // a symbolic link that is not to be followed (see open)
    NotAFile,         // a FIFO, a socket, a folder or a device stands at the name
    Busy,             // another program keeps the file from being opened (a lease, a
                      // sharing violation) longer than the wait allowed
  };

  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens the regular file name in the folder dir for reading and writing,
  // or for reading only where it may not be written. Every decision below
  // is made on what was actually opened, so that a swap of the name
  // between the look and the open changes nothing:
  // - Only a regular file is ever opened for reading or writing; a FIFO,
  //   socket, folder or device at the name is NotAFile and is never opened
  //   so (POSIX: only held by O_PATH to be looked at), so nothing can block.
  // - A symbolic link (on Windows also any other reparse point) is followed
  //   only when the link itself belongs to the system's administrator (root)
  //   or to the owner of the folder it stands in, and only to a regular
  //   file; every link of a chain is judged so, in the folder it stands in,
  //   and every folder on the way is held while the next name is looked up
  //   in it. Otherwise it is LinkNotFollowed and nothing at its target is
  //   opened. Whoever else may write a folder on the way therefore cannot
  //   point the name at a file of another user.
  // - A file that another program keeps from being opened (a lease, a
  //   sharing violation) is tried again for at most busyWaitMs, then Busy.
  // - A regular file with more than one name (hard links) is opened for
  //   reading only and hasOtherNames() is true: writing it could change a
  //   file that someone else keeps under another name.
  // - With create, when nothing is at the name, an empty regular file is
  //   made there (never through a link). In a folder whose group may write,
  //   the new file may be written by that group too (POSIX: the group write
  //   bit, when the file takes the folder's group; Windows: the folder's
  //   inherited permissions), so that every player of the group can save.
  Opened open(const Folder& dir, const char* name, bool create, int busyWaitMs);
  // The same in the folder at path (see Folder).
  Opened open(const Path& dir, const char* name, bool create, int busyWaitMs);
  bool isOpen() const { return handle_ >= 0; }
  bool isWritable() const { return writable_; }
  bool hasOtherNames() const { return otherNames_; }
  // True when this open made the file.
  bool wasCreated() const { return created_; }
  // dir and name as given to open; empty while not open.
  const Path& path() const { return path_; }
  void close();

  // Takes the lock (shared or exclusive) on the open file, waiting at most
  // timeoutMs for another holder. A file system without locks counts as
  // locked: the game still works there, only without protection against a
  // second copy saving at the same instant.
  bool lock(bool exclusive, int timeoutMs);
  void unlock();

  // Reads up to size bytes at offset; the count read (less at the end of the
  // file), or -1 on an error.
  int64_t readAt(char* data, int64_t size, int64_t offset);
  // Writes size bytes at offset in one call to the system, going on after a
  // part; returns how many bytes were written before the system refused.
  int64_t writeAt(const char* data, int64_t size, int64_t offset);
  // Makes the file at least size bytes long (zero bytes), with its space
  // allocated where the file system can, so that a full disk fails here and
  // not halfway through a write.
  bool reserve(int64_t size);
  // Waits until what was written is on the disk.
  bool sync();

  // True while path() still names this file: not removed, replaced or moved.
  bool isAtItsName() const;
  // Removes the name path() while it still leads to this file (the file
  // itself stays open until close). False when nothing was removed.
  bool removeName();

 private:
  void adopt(int fd, const Folder& dir, const char* name, bool writable, bool otherNames,
             bool created);

  int handle_ = -1;
  Folder folder_;  // where the name is, held while the file is open
  std::string name_;
  bool writable_ = false;
  bool otherNames_ = false;
  bool created_ = false;
  Path path_;
};

}  // namespace polkano::native
