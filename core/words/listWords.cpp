/*
 * Builds the Japanese texts of the score list as UTF-8 strings: the prompt, a reading of the whole
 * list for a screen reader, warnings, and the notes told on closing. Nothing here keeps state or
 * looks at a file, so the caller passes in the ranks, times and paths it already knows. The
 * reading is put together row by row from the same small functions that name the labels, and the
 * warnings about a file not used share one opening and one ending.
 */
#include "words/listWords.h"

#include "catalogue/levels.h"
#include "words/spoken.h"
#include "words/utf8.h"

namespace polkano::words {

namespace {

// The blanks a name may be padded with or start with, which are not read.
bool isBlank(char32_t c) {
  // The last value, 0x3000, is the full-width blank of Japanese input, so a name typed with only
  // such blanks counts as no name too.
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Works on code points, since a full-width blank is three bytes in UTF-8 and cutting by bytes
// could split a character. Blanks inside the name stay; a name of nothing but blanks gives an
// empty string, which the callers take as no name.
std::string trimmed(std::string_view name) {
  const Text t = codePoints(name);
  size_t first = 0, last = t.size();
  while (first < last && isBlank(t[first])) ++first;
  while (last > first && isBlank(t[last - 1])) --last;
  return utf8(t.substr(first, last - first));
}

// Ends in a blank that parts the file name from the particle the caller adds, as in "70518.rnk は".
// The text is only the start of a sentence.
std::string besideTheProgram(std::string_view fileName) {
  return "プログラムのフォルダーの " + std::string(fileName) + " ";
}

// An empty path means that no file was opened at all, so the sentence then says that records can
// be neither shown nor saved.
std::string shownInstead(std::string_view shownIn) {
  if (shownIn.empty()) return "記録は表示も保存もできません。";
  return "代わりに " + std::string(shownIn) + " の記録を表示します。";
}

}  // namespace

std::string listPrompt(int rank) {
  return std::string(1, ' ').append(std::to_string(rank)).append("番です。名前を入力して下さい。");
}

std::string nameBoxName(int rank) { return std::to_string(rank) + "番です 名前を入力して下さい"; }

std::string rankWords(int rank) { return std::to_string(rank) + "位"; }

std::string listTimeWords(int16_t time, int16_t freeTime) {
  return time == freeTime ? "なし" : spokenTime(time);
}

// The name is trimmed first because the file pads it with blanks, so a free place seldom has a
// truly empty string. With a free time of 3600, a blank name at 3600 reads "なし", a named 3600 is
// spoken as a time, and a blank name at 65 still gives its time.
std::string rowTimeWords(const ListRow& row, int16_t freeTime) {
  return trimmed(row.name).empty() ? listTimeWords(row.time, freeTime) : spokenTime(row.time);
}

// Rows are parted by blanks: a comma would be read out as its name.
std::string listReading(int level, int exprForm, const std::vector<ListRow>& topFive,
                        const std::vector<int16_t>& ownBest, int16_t thisTime, int16_t freeTime) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < topFive.size(); ++i) {
    const std::string name = trimmed(topFive[i].name);
    // Ranks count from 1 while the vector counts from 0. A missing name takes its blank with it,
    // so a free third place reads "3位 なし" with one blank.
    rows.push_back(rankWords(static_cast<int>(i) + 1) + (name.empty() ? "" : " " + name) + " " +
                   rowTimeWords(topFive[i], freeTime));
  }
  // The player's own times carry no name, so here the free time alone marks an empty place.
  std::vector<std::string> own;
  for (size_t i = 0; i < ownBest.size(); ++i)
    own.push_back(rankWords(static_cast<int>(i) + 1) + " " + listTimeWords(ownBest[i], freeTime));
  // Opened to look, there is no game of this time to speak of.
  const std::string thisGame = thisTime > 0 ? "今回の記録 " + spokenTime(thisTime) : "";
  return sentences({thisGame,
                    utf8(levelName(level)) + " " + spokenExpression(utf8(formLabel(exprForm))) +
                        " の成績一覧 " + join(rows, " "),
                    "あなたの記録 " + join(own, " ")});
}

// The file keeps 10 bytes of a name in code page 932.
std::string nameBoxWords(std::string_view reading) {
  // A full-width character takes two of those bytes and a half-width one a single byte, hence 5 or
  // 10 characters. The last sentence tells of the "?" that encodeName writes for a character the
  // code page lacks.
  return sentences({"名前は 全角なら5文字 半角なら10文字まで残ります 残せない文字は はてなマーク になります",
                    std::string(reading)});
}

std::string backButtonWords(bool asksName, std::string_view reading) {
  return asksName ? "名前を残して閉じます" : std::string(reading);
}

std::string clearButtonWords() { return "すべてのレベルと式の形の成績一覧を消去します"; }

std::string linkNotFollowedWarning(std::string_view fileName, std::string_view shownIn) {
  return besideTheProgram(fileName) + "は、たどってよいリンクではないため使いません。" +
         shownInstead(shownIn);
}

std::string notAFileWarning(std::string_view fileName, std::string_view shownIn) {
  return besideTheProgram(fileName) + "は、ふつうのファイルではないため使えません。" +
         shownInstead(shownIn);
}

std::string noneBesideWarning(std::string_view fileName, std::string_view shownIn) {
  return besideTheProgram(fileName) + "がなく、作ることもできません。" + shownInstead(shownIn);
}

std::string busyWarning(std::string_view fileName, std::string_view sharedPath,
                        std::string_view shownIn) {
  // A shared path that is not empty decides that the shared file is the busy one; fileName is then
  // not used.
  const std::string file = sharedPath.empty() ? besideTheProgram(fileName)
                                              : "共有の成績ファイル " + std::string(sharedPath) + " ";
  return file + "は、ほかのプログラムが使用中のため開けません。" + shownInstead(shownIn);
}

std::string otherNamesWarning() {
  return "成績ファイルにはほかの名前（ハードリンク）がついているため、"
         "一覧を表示するだけで、記録は保存されません。";
}

std::string sharedUnusableWarning(std::string_view sharedPath, std::string_view shownIn) {
  return "共有の成績ファイル " + std::string(sharedPath) + " を使えません。" + shownInstead(shownIn);
}

// The group's name is fixed in this text, so it has to agree with the group that owns the shared
// file.
std::string sharedReadOnlyWarning() {
  return "記録を保存するには、グループ games に入っている必要があります。";
}

std::string notOpenWarning() { return "成績ファイルを開けません。記録は保存されません。"; }

std::string readOnlyWarning() { return "成績ファイルに書き込めないため、今回の記録は保存されません。"; }

std::string notInTopFiveWarning() {
  return "ほかの記録が先に保存されたため、今回の記録は５位までに入りませんでした。"
         "名前と時間は記録されていません。";
}

// The rank is the place the time was written at, which may be lower than the one the prompt named.
std::string rankChangedWarning(int rank) {
  return "ほかの記録が先に保存されたため、今回の記録は" + std::to_string(rank) + "番になりました。";
}

std::string saveFailedWarning() { return "成績を保存できませんでした。名前と時間は記録されていません。"; }

std::string clearFailedWarning() { return "成績一覧を消去できませんでした。"; }

Message clearQuestion() { return {"成績一覧の名前と時間を消去しますか？", "確認"}; }

std::string savedNote(std::string_view keptName) {
  while (!keptName.empty() && keptName.back() == ' ') keptName.remove_suffix(1);  // the field's padding
  // Reached with an empty view also when the field held only padding. Only the view was shortened,
  // so the caller's string is unchanged.
  if (keptName.empty()) return "名前なしで記録しました";
  return "名前 " + std::string(keptName) + " で記録しました";
}

std::string clearedNote() {
  return "成績一覧を消去しました すべてのレベルと式の形の記録が消えました";
}

std::string notKeptNote() { return "名前と時間を記録せずに閉じました"; }

std::string exportCaption() { return "書き出す"; }
std::string importCaption() { return "読み込む"; }
// The point of the file name is written out as "ドット" because this note is heard; the warning below
// shows the name as it is spelled.
std::string exportedNote() { return "成績ファイル 70518 ドット rnk を書き出しました"; }
std::string importedNote() { return "成績ファイルを読み込みました"; }

std::string notARecordFileWarning() {
  return "成績ファイル（70518.rnk）として読めません。成績一覧は変わっていません。";
}

std::string classListNotice() { return "クラスの成績一覧です。見るだけで、ここからは変えられません。"; }

// Quotes the caption that exportCaption returns, so a change to one needs the same change to the
// other.
std::string mayBeDroppedNotice() {
  return "このブラウザーは成績を消すことがあります（サインアウト、プライベート ウィンドウ、"
         "しばらく開かないときなど）。「書き出す」でファイルに残せます。";
}

}  // namespace polkano::words
