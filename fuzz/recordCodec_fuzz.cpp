// The byte layout of the record file on arbitrary content: every slot reads
// as the independent model says, writing gives the fields the model gives,
// and one read-write round later the content no longer changes. The same
// input, taken as typed text, is run through the name field alone.

#include <fuzzer/FuzzedDataProvider.h>

#include <QtEndian>
#include <cstdint>

#include "nameSource.h"
#include "recordModel.h"
#include "records/recordFormat.h"

using namespace polkano;
using namespace fuzzmodel;

namespace {

int16_t storedTime(QByteArrayView record) {
  return qFromLittleEndian<qint16>(record.data() + kNameFieldSize);
}

// What reading must give for each record of content.
void checkDecoded(QByteArrayView content, const RecordSlots& table) {
  QByteArray padded = content.first(std::min(content.size(), kRecordsSize)).toByteArray();
  padded.append(kRecordsSize - padded.size(), '\0');
  for (int s = 0; s < kSlotCount; ++s) {
    const QByteArrayView record = QByteArrayView(padded).sliced(s * kRecordSize, kRecordSize);
    const QByteArrayView field = record.first(kNameFieldSize);
    const int16_t stored = storedTime(record);
    FUZZ_CHECK(table[s].time == (stored <= 0 ? kFreeTime : stored), "slot %d: time %d, stored %d",
               s, table[s].time, stored);
    FUZZ_CHECK(table[s].storedName &&
                   QByteArrayView(table[s].storedName->data(), kNameFieldSize) == field,
               "slot %d: the stored bytes of %s", s, hexOf(field).c_str());
    FUZZ_CHECK(sameName(table[s].name, expectedName(field)), "slot %d: %s read as %s, expected %s",
               s, hexOf(field).c_str(), codePoints(table[s].name).c_str(),
               codePoints(expectedName(field)).c_str());
  }
}

void checkName(const std::u32string& name) {
  const QByteArray field = encodeName(name);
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
  const QByteArrayView content(data, static_cast<qsizetype>(size));

  const RecordSlots read = decodeRecords(content);
  checkDecoded(content, read);
  const QByteArray written = encodeRecords(read);
  FUZZ_CHECK(written.size() == kRecordsSize, "wrote %lld bytes",
             static_cast<long long>(written.size()));
  checkRecords(read, written);

  const RecordSlots reread = decodeRecords(written);
  checkDecoded(written, reread);
  for (int s = 0; s < kSlotCount; ++s) {
    FUZZ_CHECK(reread[s].time == read[s].time, "slot %d: time changed by a round", s);
  }
  // Every name field read goes back byte for byte; only times change (0 and
  // below are written as 3600).
  QByteArray padded = content.first(std::min(content.size(), kRecordsSize)).toByteArray();
  padded.append(kRecordsSize - padded.size(), '\0');
  for (int s = 0; s < kSlotCount; ++s)
    FUZZ_CHECK(written.sliced(s * kRecordSize, kNameFieldSize) ==
                   padded.sliced(s * kRecordSize, kNameFieldSize),
               "slot %d: name field %s written as %s", s,
               hexOf(QByteArrayView(padded).sliced(s * kRecordSize, kNameFieldSize)).c_str(),
               hexOf(QByteArrayView(written).sliced(s * kRecordSize, kNameFieldSize)).c_str());
  const QByteArray rewritten = encodeRecords(reread);
  FUZZ_CHECK(rewritten == written, "a second round changed the content:\n%s\n%s",
             hexOf(written).c_str(), hexOf(rewritten).c_str());
  FUZZ_CHECK(decodeRecords(rewritten) == reread, "a second round changed the slots");

  // Any view is cut to the field, whatever its length.
  const QByteArrayView prefix = content.first(std::min<qsizetype>(content.size(), 16));
  FUZZ_CHECK(sameName(decodeName(prefix), expectedName(prefix)), "%s reads as %s",
             hexOf(prefix).c_str(), codePoints(decodeName(prefix)).c_str());

  FuzzedDataProvider in(data, size);
  checkName(nextName(in, 16));
  return 0;
}
