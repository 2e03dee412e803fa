// The byte layout of the record file on arbitrary content: every slot reads
// as the independent model says, writing gives the fields the model gives,
// and one read-write round later the content no longer changes. The same
// input, taken as typed text, is run through the name field alone.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "nameSource.h"
#include "recordModel.h"
#include "records/recordFormat.h"

using namespace polkano;
using namespace fuzzmodel;

namespace {

int16_t storedTime(std::string_view record) {
  const auto low = static_cast<unsigned char>(record[kNameFieldSize]);
  const auto high = static_cast<unsigned char>(record[kNameFieldSize + 1]);
  return static_cast<int16_t>(low | high << 8);
}

// The first 900 bytes of content, zero beyond its end.
std::string padded(std::string_view content) {
  std::string bytes(content.substr(0, kRecordsSize));
  bytes.resize(kRecordsSize, '\0');
  return bytes;
}

// What reading must give for each record of content.
void checkDecoded(std::string_view content, const RecordSlots& table) {
  const std::string all = padded(content);
  for (int s = 0; s < kSlotCount; ++s) {
    const std::string_view record = std::string_view(all).substr(s * kRecordSize, kRecordSize);
    const std::string_view field = record.substr(0, kNameFieldSize);
    const int16_t stored = storedTime(record);
    FUZZ_CHECK(table[s].time == (stored <= 0 ? kFreeTime : stored), "slot %d: time %d, stored %d",
               s, table[s].time, stored);
    FUZZ_CHECK(table[s].storedName &&
                   std::string_view(table[s].storedName->data(), kNameFieldSize) == field,
               "slot %d: the stored bytes of %s", s, hexOf(field).c_str());
    FUZZ_CHECK(sameName(table[s].name, expectedName(field)), "slot %d: %s read as %s, expected %s",
               s, hexOf(field).c_str(), codePoints(table[s].name).c_str(),
               codePoints(expectedName(field)).c_str());
  }
}

void checkName(const std::u32string& name) {
  const std::string field = encodeName(name);
  FUZZ_CHECK(field == expectedField(name), "%s saved as %s, expected %s", codePoints(name).c_str(),
             hexOf(field).c_str(), hexOf(expectedField(name)).c_str());
  const std::u32string back = decodeName(field);
  FUZZ_CHECK(sameName(back, expectedName(field)), "%s reads back as %s", hexOf(field).c_str(),
             codePoints(back).c_str());
  FUZZ_CHECK(encodeName(back) == field, "%s is not stable: %s", hexOf(field).c_str(),
             hexOf(encodeName(back)).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);

  const RecordSlots read = decodeRecords(content);
  checkDecoded(content, read);
  const std::string written = encodeRecords(read);
  FUZZ_CHECK(written.size() == kRecordsSize, "wrote %zu bytes", written.size());
  checkRecords(read, written);

  const RecordSlots reread = decodeRecords(written);
  checkDecoded(written, reread);
  for (int s = 0; s < kSlotCount; ++s) {
    FUZZ_CHECK(reread[s].time == read[s].time, "slot %d: time changed by a round", s);
  }
  // Every name field read goes back byte for byte; only times change (0 and
  // below are written as 3600).
  const std::string all = padded(content);
  for (int s = 0; s < kSlotCount; ++s) {
    const std::string_view was = std::string_view(all).substr(s * kRecordSize, kNameFieldSize);
    const std::string_view now = std::string_view(written).substr(s * kRecordSize, kNameFieldSize);
    FUZZ_CHECK(now == was, "slot %d: name field %s written as %s", s, hexOf(was).c_str(),
               hexOf(now).c_str());
  }
  const std::string rewritten = encodeRecords(reread);
  FUZZ_CHECK(rewritten == written, "a second round changed the content:\n%s\n%s",
             hexOf(written).c_str(), hexOf(rewritten).c_str());
  FUZZ_CHECK(decodeRecords(rewritten) == reread, "a second round changed the slots");

  // Any view is cut to the field, whatever its length.
  const std::string_view prefix = content.substr(0, 16);
  FUZZ_CHECK(sameName(decodeName(prefix), expectedName(prefix)), "%s reads as %s",
             hexOf(prefix).c_str(), codePoints(decodeName(prefix)).c_str());

  FuzzedDataProvider in(data, size);
  checkName(nextName(in, 16));
  return 0;
}
