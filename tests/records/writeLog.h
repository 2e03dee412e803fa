#pragma once

// Every positioned write the test process makes while a WriteLog exists, as
// the system was asked for it: the file's descriptor, the offset and the size.
// A log made with a cut plays a disk that fills in the middle of a write: the
// first write stops after that many bytes and the next one fails.

#include <cstdint>
#include <vector>

namespace polkano {

struct LoggedWrite {
  int fd;
  int64_t offset;
  int64_t size;
  bool operator==(const LoggedWrite&) const = default;
};

class WriteLog {
 public:
  WriteLog();
  explicit WriteLog(int64_t cutFirstWriteAfter);
  ~WriteLog();
  WriteLog(const WriteLog&) = delete;
  WriteLog& operator=(const WriteLog&) = delete;

  const std::vector<LoggedWrite>& writes() const { return writes_; }

 private:
  std::vector<LoggedWrite> writes_;
};

// Counts the FIFOs that the test process opens for reading or writing (a
// hold by O_PATH, which cannot block or read, is not counted) while it exists.
class FifoOpens {
 public:
  FifoOpens();
  ~FifoOpens();
  FifoOpens(const FifoOpens&) = delete;
  FifoOpens& operator=(const FifoOpens&) = delete;

  int count() const;
};

}  // namespace polkano
