#include "records/recordFormat.h"

#include <algorithm>

#include "records/codePage.h"

namespace polkano {

namespace {

constexpr char kSpaceByte = ' ';
constexpr char kUnknownByte = '?';
constexpr char32_t kUnknownChar = U'?';

bool isControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F); }

bool isCodePoint(char32_t ch) { return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF); }

// Input methods of other systems give these marks where code page 932 has a twin.
char32_t codePageTwin(char32_t ch) {
  switch (ch) {
    case 0x301C: return 0xFF5E;  // wave dash
    case 0x2212: return 0xFF0D;  // minus sign
    case 0x2014: return 0x2015;  // em dash
    case 0x2016: return 0x2225;  // double vertical line
    case 0x00A2: return 0xFFE0;  // cent
    case 0x00A3: return 0xFFE1;  // pound
    case 0x00AC: return 0xFFE2;  // not sign
    default: return ch;
  }
}

// A character is written only when its bytes also read back as it: ICU maps
// U+F86F one way to the bytes of "№".
std::string encodeChar(CodePage932& codePage, char32_t ch) {
  if (!isCodePoint(ch)) return std::string(1, kUnknownByte);
  if (!codePage.isValid())
    return std::string(1, ch < 0x80 ? static_cast<char>(ch) : kUnknownByte);
  const std::string bytes = codePage.encode(ch);
  if (bytes.empty() || codePage.decode(bytes) != std::u32string(1, ch))
    return std::string(1, kUnknownByte);
  return bytes;
}

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The single bytes below 20 are ASCII's control characters in code page 932
// as Windows defines it, and 7F is no character of a name. ICU's converter
// turns 1A, 1C and 7F round as IBM's code page does, so none of them is left
// to a converter.
std::u32string decodeChar(CodePage932& codePage, std::string_view bytes) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1 && b < 0x20) return std::u32string(1, b);
  if (bytes.size() == 1 && b == 0x7F) return std::u32string(1, kUnknownChar);
  if (!codePage.isValid())
    return std::u32string(1, bytes.size() == 1 && b < 0x80 ? char32_t{b} : kUnknownChar);
  const std::u32string text = codePage.decode(bytes);
  return text.empty() ? std::u32string(1, kUnknownChar) : text;
}

int16_t readTime(std::string_view record) {
  const auto low = static_cast<unsigned char>(record[kNameFieldSize]);
  const auto high = static_cast<unsigned char>(record[kNameFieldSize + 1]);
  const auto stored = static_cast<int16_t>(low | high << 8);
  return stored <= 0 ? kFreeTime : stored;
}

void appendTime(std::string& content, int16_t time) {
  const auto bits = static_cast<uint16_t>(time);
  content.push_back(static_cast<char>(bits & 0xFF));
  content.push_back(static_cast<char>(bits >> 8));
}

}  // namespace

std::string nameBytes(const RecordSlot& slot) {
  if (slot.storedName) {
    const std::string_view stored(slot.storedName->data(), kNameFieldSize);
    if (decodeName(stored) == slot.name) return std::string(stored);
  }
  return encodeName(slot.name);
}

std::string encodeName(const std::u32string& name) {
  std::u32string chars;
  for (char32_t ch : name) {
    if (isControl(ch)) continue;
    chars.push_back(codePageTwin(ch));
    if (static_cast<int>(chars.size()) == kNameLength) break;
  }

  std::string field;
  CodePage932 codePage;
  for (char32_t ch : chars) {
    const std::string bytes = encodeChar(codePage, ch);
    if (field.size() + bytes.size() > kNameFieldSize) break;
    field += bytes;
  }
  field.append(kNameFieldSize - field.size(), kSpaceByte);
  return field;
}

std::u32string decodeName(std::string_view field) {
  field = field.substr(0, kNameFieldSize);
  field = field.substr(0, field.find('\0'));

  std::u32string text;
  CodePage932 codePage;
  for (size_t i = 0; i < field.size();) {
    const auto b = static_cast<unsigned char>(field[i]);
    if (isLeadByte(b) && i + 1 == field.size()) break;  // cut double-byte character
    const size_t length =
        isLeadByte(b) && isTrailByte(static_cast<unsigned char>(field[i + 1])) ? 2 : 1;
    text += decodeChar(codePage, field.substr(i, length));
    i += length;
  }
  return text;
}

RecordSlots decodeRecords(std::string_view content) {
  // Bytes beyond the end read as zero.
  std::string padded(content.substr(0, kRecordsSize));
  padded.resize(kRecordsSize, '\0');

  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s) {
    const std::string_view record = std::string_view(padded).substr(s * kRecordSize, kRecordSize);
    const std::string_view nameField = record.substr(0, kNameFieldSize);
    table[s].time = readTime(record);
    table[s].name = decodeName(nameField);
    NameField stored;
    std::copy(nameField.begin(), nameField.end(), stored.begin());
    table[s].storedName = stored;
  }
  return table;
}

std::string encodeRecords(const RecordSlots& table) {
  std::string content;
  content.reserve(kRecordsSize);
  for (const RecordSlot& slot : table) {
    content += nameBytes(slot);
    appendTime(content, slot.time);
  }
  return content;
}

RecordSlots clearedSlots() {
  RecordSlots table;
  for (RecordSlot& slot : table) slot = RecordSlot{0, {}, std::nullopt};
  return table;
}

}  // namespace polkano
