// Holds the exclusive lock on a record file until it is ended, as a copy of
// the game that hangs in the middle of a save would; after 8 s it ends by
// itself, so that a wait for it that never gives up ends and fails on its
// length.
// Usage: lock_holder DIR   (the record file in DIR; prints "locked" once it
// holds the lock)

#include <windows.h>

#include <cstdio>

#include "records/nativeFile.h"
#include "records/recordFile.h"

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  polkano::native::File file;
  if (file.open(argv[1], polkano::kRecordFileName, false, 0) != polkano::native::File::Opened::Yes)
    return 3;
  if (!file.lock(true, 5000)) return 4;
  std::puts("locked");
  std::fflush(stdout);
  Sleep(8000);
  return 0;
}
