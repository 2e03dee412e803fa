// The score list for the page. The page keeps the records in the browser as
// the record file's 900 bytes and hands them over through web_buffer(); the
// list enters a time won with the same rules and bytes as the desktop's.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/levels.h"
#include "json.h"
#include "records/recordFormat.h"
#include "records/recordMerge.h"
#include "session.h"
#include "words/listWords.h"

namespace polkano::web {
namespace {

std::unique_ptr<Session> session;

// The practice level has no list of its own: it shows free places.
RecordSlot shownSlot(const ScoreList& list, int rank) {
  return isRankedCategory(list.category)
             ? list.records[static_cast<size_t>(firstSlot(list.category) + rank)]
             : RecordSlot{};
}

int16_t ownBestShown(const ScoreList& list, int rank) {
  return isRankedCategory(list.category) ? current().values.ownBest[static_cast<size_t>(
                                               list.category)][static_cast<size_t>(rank)]
                                         : kFreeTime;
}

int16_t thisTime(const ScoreList& list) { return list.win ? list.win->recordedTime() : 0; }

// The records as the desktop's file holds them once written: 900 bytes, a
// short image extended with zero bytes.
std::string fileImage(std::string_view stored) {
  std::string image(stored.substr(0, kRecordsSize));
  image.resize(kRecordsSize, '\0');
  return image;
}

}  // namespace

void start(uint64_t seed) { session = std::make_unique<Session>(seed); }
Session& current() { return *session; }

}  // namespace polkano::web

using namespace polkano;
using namespace polkano::web;

extern "C" {

// Room for size bytes that the page writes and then hands to a call below.
EMSCRIPTEN_KEEPALIVE char* web_buffer(int size) {
  current().bytes.assign(static_cast<size_t>(size), '\0');
  return current().bytes.data();
}

// Opens the list with the records the page keeps (the first length bytes
// of the buffer; -1 when its store cannot be read) and enters the time of
// a win that waited for it, when afterWin.
EMSCRIPTEN_KEEPALIVE void web_list_open(int length, int afterWin) {
  Session& s = current();
  ScoreList list;
  list.category = category(s.values.level, s.values.exprForm);
  list.haveRecords = length >= 0;
  if (list.haveRecords && isRankedCategory(list.category))
    list.records = decodeRecords(std::string_view(s.bytes).substr(0, static_cast<size_t>(length)));
  if (afterWin && s.listToOpen) {
    list.win = s.listToOpen;
    list.entrySlot =
        insertNewTime(*list.win, s.values.ownBest, list.haveRecords ? &list.records : nullptr);
  }
  s.listToOpen.reset();
  s.list = list;
}

// Opens the list to look at a class's record file served beside the page
// (the buffer's first length bytes), read-only. 0, and nothing opened, when
// the bytes are no record file.
EMSCRIPTEN_KEEPALIVE int web_list_open_class(int length) {
  Session& s = current();
  const std::string_view file = std::string_view(s.bytes).substr(0, static_cast<size_t>(length));
  if (!isRecordFile(file)) return 0;
  ScoreList list;
  list.category = category(s.values.level, s.values.exprForm);
  list.haveRecords = list.classList = true;
  if (isRankedCategory(list.category)) list.records = decodeRecords(file);
  s.list = list;
  return 1;
}

// What the open list shows, as UTF-8 JSON: its labels, the five rows, the
// own best times, this game's time, the prompt, and the words for a screen
// reader; a warning to show first, if any.
EMSCRIPTEN_KEEPALIVE const char* web_list_state() {
  const Session& s = current();
  if (!s.list) return "null";
  const ScoreList& list = *s.list;
  std::vector<words::ListRow> topFive;
  std::vector<int16_t> own;
  Json json(current().text);
  json.open('{')
      .field("level", words::utf8(levelName(s.values.level)))
      .field("form", words::utf8(formLabel(s.values.exprForm)));
  json.key("rows").open('[');
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const RecordSlot slot = shownSlot(list, i);
    const std::string name = words::utf8(slot.name);
    topFive.push_back({name, slot.time});
    json.open('{')
        .field("rank", words::numberCaption(i + 1))
        .field("name", name)
        .field("time", words::timeText(slot.time))
        .close('}');
  }
  json.close(']').key("own").open('[');
  for (int i = 0; i < kOwnBestRanks; ++i) {
    own.push_back(ownBestShown(list, i));
    // The first rank keeps its design text, a full-width "１".
    json.open('{');
    if (i > 0) json.field("rank", words::numberCaption(i + 1));
    json.field("time", words::timeText(own.back())).close('}');
  }
  json.close(']');
  const std::string reading = words::listReading(s.values.level, s.values.exprForm, topFive, own,
                                                 thisTime(list), kFreeTime);
  const int rank = list.entrySlot ? *list.entrySlot % kRanksPerCategory + 1 : 1;
  json.field("thisTime", words::timeText(thisTime(list)))
      .field("asksName", list.asksName())
      .field("entryRow", list.entrySlot ? *list.entrySlot % kRanksPerCategory : -1)
      .field("prompt", words::listPrompt(rank))
      .field("nameBoxName", words::nameBoxName(rank))
      .field("nameBoxWords", words::nameBoxWords(reading))
      .field("backWords", words::backButtonWords(list.asksName(), reading))
      .field("clearWords", words::clearButtonWords())
      .field("warning", list.haveRecords ? list.savedWarning : words::notOpenWarning())
      .field("saveFailed", words::saveFailedWarning())
      .field("clearFailed", words::clearFailedWarning())
      .field("title", layout::scoreList().caption)  // the list titles its boxes with its own caption
      .field("exportCaption", words::exportCaption())
      .field("importCaption", words::importCaption())
      .field("mayBeDropped", words::mayBeDroppedNotice())
      .field("classList", list.classList)
      .field("classNotice", words::classListNotice())
      // The boxes' buttons, as the system captions them.
      .field("ok", "OK")
      .field("cancel", "キャンセル");
  const words::Message question = words::clearQuestion();
  json.key("clearQuestion").open('{').field("title", question.title).field("text", question.text).close('}');
  json.close('}');
  return current().text.c_str();
}

// The back button with the name typed (UTF-8, the buffer's first nameLength
// bytes, followed by the records' storedLength bytes as the store holds them
// now): enters the name into what the store holds and leaves the bytes to
// store in the buffer. 1 when they are to be stored, 0 when nothing is
// written (no name asked, or the time no longer makes the top five). The
// list's warning then tells a save at another rank than the one shown.
EMSCRIPTEN_KEEPALIVE int web_list_save(int nameLength, int storedLength) {
  Session& s = current();
  if (!s.list || !s.list->asksName()) return 0;
  const ScoreList& list = *s.list;
  const std::string_view given(s.bytes);
  const std::u32string name = words::codePoints(given.substr(0, static_cast<size_t>(nameLength)));
  // As the desktop writes its file: a short one extended with zero bytes,
  // then only the 60 bytes of this category written; the rest stays byte
  // for byte.
  std::string image = fileImage(given.substr(static_cast<size_t>(nameLength), static_cast<size_t>(storedLength)));
  RecordSlots stored = decodeRecords(image);
  const std::optional<int> slot = insertIntoTopFive(stored, list.category, thisTime(list), name);
  if (!slot) {
    s.note = words::notInTopFiveWarning();
    return 0;
  }
  // The rank shown was the store's at the opening; another page may have
  // saved a better time since.
  if (*slot != *list.entrySlot) s.list->savedWarning = words::rankChangedWarning(*slot % kRanksPerCategory + 1);
  const auto at = static_cast<size_t>(firstSlot(list.category) * kRecordSize);
  const auto length = static_cast<size_t>(kRanksPerCategory * kRecordSize);
  image.replace(at, length, encodeRecords(stored).substr(at, length));
  s.bytes = image;
  // As the store keeps it: cut to its bytes, "?" for what it cannot hold.
  s.note = words::savedNote(words::utf8(decodeName(encodeName(name))));
  return 1;
}

// Clearing: the buffer holds the 900 bytes of empty records to store.
EMSCRIPTEN_KEEPALIVE void web_list_clear() {
  current().bytes = encodeRecords(clearedSlots());
  current().note = words::clearedNote();
}

EMSCRIPTEN_KEEPALIVE void web_list_close() { current().list.reset(); }

// Exporting: the buffer's bytes (the records kept) become the file the
// desktop game would write, 70518.rnk.
EMSCRIPTEN_KEEPALIVE void web_list_export() {
  current().bytes = fileImage(current().bytes);
  current().note = words::exportedNote();
}

// Taking a record file in: the buffer holds the records kept (storedLength
// bytes), then the file's. 1 when the buffer then holds the merged records
// to keep; 0 when the file is no record file and nothing changes.
EMSCRIPTEN_KEEPALIVE int web_list_import(int storedLength) {
  Session& s = current();
  const std::string_view given(s.bytes);
  const std::string_view file = given.substr(static_cast<size_t>(storedLength));
  if (!isRecordFile(file)) {
    s.note = words::notARecordFileWarning();
    return 0;
  }
  const RecordSlots merged = mergeRecords(
      decodeRecords(given.substr(0, static_cast<size_t>(storedLength))), decodeRecords(file));
  s.bytes = encodeRecords(merged);
  s.note = words::importedNote();
  return 1;
}

// What the buffer holds now, and its length.
EMSCRIPTEN_KEEPALIVE const char* web_buffer_data() { return current().bytes.data(); }
EMSCRIPTEN_KEEPALIVE int web_buffer_length() { return static_cast<int>(current().bytes.size()); }

}  // extern "C"
