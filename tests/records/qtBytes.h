#pragma once

// The record bytes in the byte arrays of the file's tests, which go through Qt.

#include <QByteArray>
#include <string_view>

#include "records/recordFormat.h"

namespace polkano {

inline RecordSlots decodeRecords(const QByteArray& content) {
  return decodeRecords(std::string_view(content.constData(), content.size()));
}

inline QByteArray recordBytes(const RecordSlots& table) {
  return QByteArray::fromStdString(encodeRecords(table));
}

}  // namespace polkano
