#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "words/notes.h"

namespace polkano::words {

// The texts of the score list beyond its fixed captions.

// The name box's prompt: " 3番です。名前を入力して下さい。", and the box's name, which
// says the same for the ear: "3番です 名前を入力して下さい".
std::string listPrompt(int rank);
std::string nameBoxName(int rank);

// A row of the top five as the list shows it; a free place has no name and
// the free time.
struct ListRow {
  std::string name;  // as the file keeps it, padded with blanks
  int16_t time = 0;
};

// The whole list, a row at a time, for the control that has the focus on
// opening (its labels stand in columns that a screen reader reads out of
// order): this game's time (when there is one, thisTime > 0), the level and
// form, the top five and the player's own best times (free ones as
// freeTime).
std::string listReading(int level, int exprForm, const std::vector<ListRow>& topFive,
                        const std::vector<int16_t>& ownBest, int16_t thisTime, int16_t freeTime);

// A rank and a time as the reading says them, also the names of the labels
// that show them (a free place's "1:00:00" means no time): "2位"; "1分5秒",
// or "なし" for freeTime; a row's time is "なし" only in a free place (no
// name), since a named time of freeTime is a real one.
std::string rankWords(int rank);
std::string listTimeWords(int16_t time, int16_t freeTime);
std::string rowTimeWords(const ListRow& row, int16_t freeTime);

// The name box's description (what a name keeps) and the back button's
// when a name is asked, each before or instead of the reading.
std::string nameBoxWords(std::string_view reading);
std::string backButtonWords(bool asksName, std::string_view reading);
std::string clearButtonWords();

// The messages of the list, in boxes titled with the list's caption.
// The file beside the program is not used (fileName: its name), each in one
// line: why, and which file the list shows instead (its path as the system
// writes it), or that it shows none (an empty path).
std::string linkNotFollowedWarning(std::string_view fileName, std::string_view shownIn);
std::string notAFileWarning(std::string_view fileName, std::string_view shownIn);
// Nothing is there and nothing can be made there.
std::string noneBesideWarning(std::string_view fileName, std::string_view shownIn);
// Another program keeps the file busy: the one beside the program, or the
// class's shared file where there is one (sharedPath not empty).
std::string busyWarning(std::string_view fileName, std::string_view sharedPath,
                        std::string_view shownIn);
std::string otherNamesWarning();
// The class's shared file (at sharedPath) cannot be used; which file the list shows instead.
std::string sharedUnusableWarning(std::string_view sharedPath, std::string_view shownIn);
// The shared file may only be read: saving needs the group games.
std::string sharedReadOnlyWarning();
std::string notOpenWarning();
std::string readOnlyWarning();
std::string notInTopFiveWarning();
// Saved at another rank than the list showed: another copy saved meanwhile.
std::string rankChangedWarning(int rank);
std::string saveFailedWarning();
std::string clearFailedWarning();
// The question before the records are cleared.
Message clearQuestion();

// What the list did as it closes: a name kept (as the file keeps it; its
// padding is not read), the records cleared.
std::string savedNote(std::string_view keptName);
std::string clearedNote();
// Closed by its close box while it asked for a name: nothing was kept.
std::string notKeptNote();

// The list in a browser: its two more buttons for the record file, what
// they tell, and the notice where the browser has not promised to keep the
// records (a profile wiped at sign-out, a private window, deletion after
// days unvisited).
std::string exportCaption();
std::string importCaption();
std::string exportedNote();
std::string importedNote();
std::string notARecordFileWarning();
std::string mayBeDroppedNotice();
// A class's record file beside the page, which the list shows as it is.
std::string classListNotice();

}  // namespace polkano::words
