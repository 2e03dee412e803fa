#pragma once

// The operating system's side of the record file, in one place: where the
// program lives, where a user's own data goes, and a file read and written in
// place under a lock that the system itself drops when its holder dies.
// Paths are the system's own bytes, so a directory whose name is no valid
// text is found all the same.

#include <QByteArray>

namespace polkano::native {

using Path = QByteArray;

// The directory that holds the running executable.
Path executableDirectory();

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
    Yes,
    Absent,   // nothing at the path (or not a regular file), and none could be made
    Refused,  // a regular file that this user may not even read
  };

  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens the regular file at path for reading and writing, or for reading
  // only where it may not be written; with create, makes it (empty) when
  // nothing is there. A FIFO, a device, a directory or a dangling link is
  // never opened or followed, so nothing here can block or write elsewhere.
  Opened open(const Path& path, bool create);
  bool isOpen() const { return handle_ >= 0; }
  bool isWritable() const { return writable_; }
  void close();

  // Takes the lock (shared or exclusive) on the open file, waiting at most
  // timeoutMs for another holder. A file system without locks counts as
  // locked: the game still works there, only without protection against a
  // second copy saving at the same instant.
  bool lock(bool exclusive, int timeoutMs);
  void unlock();

  // Reads up to size bytes at offset; the count read (less at the end of the
  // file), or -1 on an error.
  qint64 readAt(char* data, qint64 size, qint64 offset);
  // Writes size bytes at offset. When only part could be written, puts the
  // previous bytes back over that part, so the file is as before, and fails.
  bool writeAt(const char* data, const char* previous, qint64 size, qint64 offset);
  // Makes the file at least size bytes long (zero bytes) with its space
  // allocated, so that a full disk fails here and not halfway through a write.
  bool reserve(qint64 size);
  // Waits until what was written is on the disk.
  bool sync();

  // True while path still names this file: not removed, replaced or moved.
  bool isAt(const Path& path) const;

 private:
  int handle_ = -1;
  bool writable_ = false;
};

}  // namespace polkano::native
