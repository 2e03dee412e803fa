#include "records/recordFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "hexBytes.h"
#include "sha256.h"
#include "slots.h"

namespace polkano {
namespace {

struct NameCase {
  const char* what;
  std::u32string name;
  const char* field;  // hex
};

const NameCase kEncodeCases[] = {
    {"ASCII padded with spaces", U"ABC", "41 42 43 20 20 20 20 20 20 20"},
    {"empty name is ten blanks", U"", "20 20 20 20 20 20 20 20 20 20"},
    {"placeholder fills the field", U"ここです！", "82 b1 82 b1 82 c5 82 b7 81 49"},
    {"11 ASCII characters keep 10", U"ABCDEFGHIJK", "41 42 43 44 45 46 47 48 49 4a"},
    {"6 double-byte characters keep 5", U"日本語日本語", "93 fa 96 7b 8c ea 93 fa 96 7b"},
    {"straddling double-byte dropped", U"ABCDEFGHI日", "41 42 43 44 45 46 47 48 49 20"},
    {"a character that does not fit ends the name", U"日日日日A日B",
     "93 fa 93 fa 93 fa 93 fa 41 20"},
    {"half-width kana are single bytes", U"ｱｲｳ", "b1 b2 b3 20 20 20 20 20 20 20"},
    {"emoji becomes ?", U"A😀B", "41 3f 42 20 20 20 20 20 20 20"},
    {"rare ideograph becomes ?", U"𠮷田", "3f 93 63 20 20 20 20 20 20 20"},
    {"one-way best fit becomes ?", U"\uF86FA", "3f 41 20 20 20 20 20 20 20 20"},
    {"no code point becomes ?", std::u32string{U'A', 0xD800, 0x110000}, "41 3f 3f 20 20 20 20 20 20 20"},
    {"control characters dropped, not counted", U"\tA\nB\x7f\x85" U"CDEFGHIJK",
     "41 42 43 44 45 46 47 48 49 4a"},
    {"wave dash, minus, dash, double line", U"\u301C\u2212\u2014\u2016",
     "81 60 81 7c 81 5c 81 61 20 20"},
    {"cent, pound, not", U"\u00A2\u00A3\u00AC", "81 91 81 92 81 ca 20 20 20 20"},
    {"ideographic space", U"　A", "81 40 41 20 20 20 20 20 20 20"},
    {"the edges of the control characters", U"\x1f A~\x9f", "20 41 7e 20 20 20 20 20 20 20"},
};

TEST(EncodeName, Table) {
  for (const NameCase& c : kEncodeCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hexOf(encodeName(c.name)), hexOf(hex(c.field)));
  }
}

const NameCase kDecodeCases[] = {
    {"trailing blanks are kept", U"ABC       ", "41 42 43 20 20 20 20 20 20 20"},
    {"all-zero field is empty", U"", "00 00 00 00 00 00 00 00 00 00"},
    {"a zero byte ends the name", U"AB", "41 42 00 43 44 20 20 20 20 20"},
    {"Japanese", U"日本語日本", "93 fa 96 7b 8c ea 93 fa 96 7b"},
    {"lead byte at byte 10 is a cut character", U"ABCDEFGHI", "41 42 43 44 45 46 47 48 49 93"},
    {"FC FC is no character", U"?AB      ", "fc fc 41 42 20 20 20 20 20 20"},
    {"unassigned double byte", U"?A", "85 40 41 00 00 00 00 00 00 00"},
    {"bytes that are no character", U"?A????", "80 41 a0 fd fe ff 00 00 00 00"},
    {"control bytes read as themselves, 7F as no character", U"\x1A\x1C?\tA",
     "1a 1c 7f 09 41 00 00 00 00 00"},
    {"lead byte before a non-trail byte", U"? A", "93 20 41 00 00 00 00 00 00 00"},
    {"lead byte before the ending zero", U"A", "41 93 00 00 00 00 00 00 00 00"},
    {"full-width tilde", U"\uFF5E", "81 60 00 00 00 00 00 00 00 00"},
    {"7F is no trail byte", U"??", "93 7f 00 00 00 00 00 00 00 00"},
};

// The first and last lead bytes of both ranges each begin a character of two
// bytes, as the converter reads the whole field.
TEST(DecodeName, LeadBytesAtTheEdgesOfTheirRanges) {
  const std::string field = hex("81 40 9f 40 e0 40 fc 4b 41 42");
  EXPECT_EQ(utf8(decodeName(field)), utf8(U"\u3000\u6A97\u6F3E\u9ED1AB"));
}

TEST(DecodeName, Table) {
  for (const NameCase& c : kDecodeCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8(decodeName(hex(c.field))), utf8(c.name));
  }
}

// Every byte and every pair of a lead and a trail byte read, and every
// character written, one line each: the whole code page as this program
// sees it, the same on every system.
std::string wholeCodePage() {
  std::string out;
  auto line = [&](const char* kind, unsigned key, const std::string& value) {
    char number[16];
    std::snprintf(number, sizeof number, "%x", key);
    out.append(kind).append(number).append(" ").append(value).append("\n");
  };
  for (unsigned b = 1; b < 0x100; ++b) {
    const char field[2] = {static_cast<char>(b), 'A'};
    line("d", b, utf8(decodeName(std::string_view(field, 2))));
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      const char field[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      line("d", lead << 8 | trail, utf8(decodeName(std::string_view(field, 2))));
    }
  for (char32_t ch = 0x20; ch < 0x30000; ++ch)
    if (ch < 0xD800 || ch > 0xDFFF) line("e", ch, hexOf(encodeName(std::u32string(1, ch)), ""));
  return out;
}

TEST(CodePage, EveryByteSequenceAndCharacterAsOnEverySystem) {
  const std::string table = wholeCodePage();
  const std::string digest = sha256Hex(table);
  if (digest == "360c8b447f0212ecce8f78808103de2dd83bc9907b5600c8938737f4d971c603") return;
  // Kept to be compared line by line with the table of a system that agrees.
  std::ofstream("codepage-table.txt", std::ios::binary) << table;
  ADD_FAILURE() << "the code page reads or writes differently here (digest " << digest
                << "): see codepage-table.txt";
}

// Three records by hand, then nothing: the rest of the 75 read as beyond the end.
const char* const kThreeRecords =
    "41 42 43 20 20 20 20 20 20 20  41 00"   // "ABC", 65 s
    "00 00 00 00 00 00 00 00 00 00  00 00"   // all-zero name, time 0
    "93 fa 96 7b 20 20 20 20 20 93  fb ff";  // "日本" cut lead byte, time -5

TEST(DecodeRecords, HandWrittenRecordsAndShortContent) {
  const RecordSlots table = decodeRecords(hex(kThreeRecords));
  EXPECT_EQ(shown(table[0]), shown(65, U"ABC       "));
  EXPECT_EQ(shown(table[1]), shown(3600, U""));
  EXPECT_EQ(shown(table[2]), shown(3600, U"日本     "));
  for (int s = 3; s < kSlotCount; ++s) EXPECT_EQ(shown(table[s]), shown(3600, U"")) << s;
}

TEST(DecodeRecords, PartialRecordReadsMissingBytesAsZero) {
  // A file that ends two bytes into record 2.
  const RecordSlots table = decodeRecords(hex("41 20 20 20 20 20 20 20 20 20 10 0e  58 59"));
  EXPECT_EQ(shown(table[0]), shown(3600, U"A         "));
  EXPECT_EQ(shown(table[1]), shown(3600, U"XY"));
  EXPECT_EQ(hexOf(nameBytes(table[1])), hexOf(hex("58 59 00 00 00 00 00 00 00 00")));
  EXPECT_EQ(shown(table[2]), shown(3600, U""));
}

TEST(DecodeRecords, OnlyTheFirst900BytesCount) {
  std::string content = encodeRecords(clearedSlots());
  content += hex("41 41 41 41 41 41 41 41 41 41 05 00");  // a 76th record
  const RecordSlots table = decodeRecords(content);
  EXPECT_EQ(shown(table[74]), shown(3600, U"          "));
}

TEST(EncodeRecords, WritesBackWhatWasRead) {
  const std::string bytes = encodeRecords(decodeRecords(hex(kThreeRecords)));
  ASSERT_EQ(bytes.size(), kRecordsSize);
  EXPECT_EQ(hexOf(bytes.substr(0, 3 * kRecordSize)),
            hexOf(hex("41 42 43 20 20 20 20 20 20 20  41 00"
                      "00 00 00 00 00 00 00 00 00 00  10 0e"    // zero name stays zero, 0 -> 3600
                      "93 fa 96 7b 20 20 20 20 20 93  10 0e")));  // the cut byte stays
  // Records that lay beyond the end come back as zero names with 3600.
  EXPECT_EQ(hexOf(bytes.substr(74 * kRecordSize)), hexOf(hex("00000000000000000000 100e")));
}

// Other players' name fields go back byte for byte, whatever no conversion
// would give again; only the time rule (0 is written as 3600) changes bytes.
TEST(EncodeRecords, NameFieldsNoConversionGivesBackStayAsRead) {
  const char* const fields[] = {
      "80 41 42 20 20 20 20 20 20 20",  // a lone 0x80
      "a0 41 20 20 20 20 20 20 20 20",  // 0xA0
      "41 fd 42 20 20 20 20 20 20 20",  // 0xFD
      "93 20 41 20 20 20 20 20 20 20",  // a lead byte before a blank
      "41 42 00 43 44 20 20 20 20 20",  // a zero byte inside the name
      "41 42 43 44 45 46 47 48 49 93",  // a lead byte in byte 10
      "fc fc 85 40 20 20 20 20 20 20",  // no characters of the code page
      "41 0a 09 42 7f 20 20 20 20 20",  // control bytes
  };
  std::string content;
  for (const char* field : fields) content += hex(field) + hex("2c 01");
  const std::string written = encodeRecords(decodeRecords(content));
  EXPECT_EQ(hexOf(written.substr(0, content.size())), hexOf(content));
}

TEST(EncodeRecords, ANameGivenToAReadSlotIsWrittenAsText) {
  for (const char* field : {"00 00 00 00 00 00 00 00 00 00", "80 41 20 20 20 20 20 20 20 20"}) {
    SCOPED_TRACE(field);
    RecordSlots table = decodeRecords(hex(field) + hex("05 00"));
    table[0].name = U"Z";
    table[0].time = 0x1234;
    EXPECT_EQ(hexOf(encodeRecords(table).substr(0, kRecordSize)),
              hexOf(hex("5a 20 20 20 20 20 20 20 20 20 34 12")));
  }
}

TEST(ClearedSlots, AreBlankNamesWithTimeZeroAndReadAsFree) {
  const std::string bytes = encodeRecords(clearedSlots());
  ASSERT_EQ(bytes.size(), kRecordsSize);
  for (int s = 0; s < kSlotCount; ++s)
    ASSERT_EQ(hexOf(bytes.substr(s * kRecordSize, kRecordSize)),
              hexOf(hex("20 20 20 20 20 20 20 20 20 20 00 00")));
  for (const RecordSlot& slot : decodeRecords(bytes)) EXPECT_EQ(slot.time, kFreeTime);
}

}  // namespace
}  // namespace polkano
