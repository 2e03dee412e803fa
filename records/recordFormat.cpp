#include "records/recordFormat.h"

#include <QString>
#include <QtEndian>
#include <algorithm>

#include "records/codePage.h"

namespace polkano {

namespace {

constexpr char kSpaceByte = ' ';
constexpr char kUnknownByte = '?';
constexpr char16_t kUnknownChar = u'?';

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
QByteArray encodeChar(CodePage932& codePage, char32_t ch) {
  if (!isCodePoint(ch)) return QByteArray(1, kUnknownByte);
  if (!codePage.isValid()) return QByteArray(1, ch < 0x80 ? static_cast<char>(ch) : kUnknownByte);
  const QByteArray bytes = codePage.encode(ch);
  const char32_t one[1] = {ch};
  if (bytes.isEmpty() || codePage.decode(bytes) != QString::fromUcs4(one, 1))
    return QByteArray(1, kUnknownByte);
  return bytes;
}

bool isLeadByte(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrailByte(uchar b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The single bytes below 20 are ASCII's control characters in code page 932
// as Windows defines it, and 7F is no character of a name. ICU's converter
// turns 1A, 1C and 7F round as IBM's code page does, so none of them is left
// to a converter.
QString decodeChar(CodePage932& codePage, QByteArrayView bytes) {
  const auto b = static_cast<uchar>(bytes[0]);
  if (bytes.size() == 1 && b < 0x20) return QString(QChar(b));
  if (bytes.size() == 1 && b == 0x7F) return QString(kUnknownChar);
  if (!codePage.isValid())
    return QString(bytes.size() == 1 && b < 0x80 ? QChar(b) : QChar(kUnknownChar));
  const QString text = codePage.decode(bytes);
  return text.isEmpty() ? QString(kUnknownChar) : text;
}

int16_t readTime(QByteArrayView record) {
  const int16_t stored = qFromLittleEndian<qint16>(record.data() + kNameFieldSize);
  return stored <= 0 ? kFreeTime : stored;
}

}  // namespace

QByteArray nameBytes(const RecordSlot& slot) {
  if (slot.storedName) {
    const QByteArrayView stored(slot.storedName->data(), kNameFieldSize);
    if (decodeName(stored) == slot.name) return stored.toByteArray();
  }
  return encodeName(slot.name);
}

QByteArray encodeName(const std::u32string& name) {
  std::u32string chars;
  for (char32_t ch : name) {
    if (isControl(ch)) continue;
    chars.push_back(codePageTwin(ch));
    if (static_cast<int>(chars.size()) == kNameLength) break;
  }

  QByteArray field;
  CodePage932 codePage;
  for (char32_t ch : chars) {
    const QByteArray bytes = encodeChar(codePage, ch);
    if (field.size() + bytes.size() > kNameFieldSize) break;
    field += bytes;
  }
  field.append(kNameFieldSize - field.size(), kSpaceByte);
  return field;
}

std::u32string decodeName(QByteArrayView field) {
  field = field.first(std::min(field.size(), kNameFieldSize));
  const qsizetype zero = field.indexOf('\0');
  if (zero >= 0) field = field.first(zero);

  QString text;
  CodePage932 codePage;
  for (qsizetype i = 0; i < field.size();) {
    const auto b = static_cast<uchar>(field[i]);
    if (isLeadByte(b) && i + 1 == field.size()) break;  // cut double-byte character
    const qsizetype length =
        isLeadByte(b) && isTrailByte(static_cast<uchar>(field[i + 1])) ? 2 : 1;
    text += decodeChar(codePage, field.sliced(i, length));
    i += length;
  }
  return text.toStdU32String();
}

RecordSlots decodeRecords(QByteArrayView content) {
  // Bytes beyond the end read as zero.
  QByteArray padded = content.first(std::min(content.size(), kRecordsSize)).toByteArray();
  padded.append(kRecordsSize - padded.size(), '\0');

  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s) {
    const QByteArrayView record = QByteArrayView(padded).sliced(s * kRecordSize, kRecordSize);
    const QByteArrayView nameField = record.first(kNameFieldSize);
    table[s].time = readTime(record);
    table[s].name = decodeName(nameField);
    NameField stored;
    std::copy(nameField.begin(), nameField.end(), stored.begin());
    table[s].storedName = stored;
  }
  return table;
}

QByteArray encodeRecords(const RecordSlots& table) {
  QByteArray content;
  content.reserve(kRecordsSize);
  for (const RecordSlot& slot : table) {
    content += nameBytes(slot);
    char time[2];
    qToLittleEndian<qint16>(slot.time, time);
    content.append(time, 2);
  }
  return content;
}

RecordSlots clearedSlots() {
  RecordSlots table;
  for (RecordSlot& slot : table) slot = RecordSlot{0, {}, std::nullopt};
  return table;
}

}  // namespace polkano
