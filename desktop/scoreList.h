#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/ranking.h"
#include "words/listWords.h"
#include "records/recordFile.h"
#include "catalogue/runValues.h"
#include "desktop/twips.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace polkano {

// The score list: the top five of the selected level and form from the
// record file, the player's own three best times of this run and the time of
// the game just won, with a name box when that time made the top five.
// Opened on a win it takes that game; opened to look it has none. All its
// work is done while it loads; it is destroyed when it closes.
class ScoreList final : public QWidget {
  Q_OBJECT
 public:
  ScoreList(ProgramValues& values, std::unique_ptr<RecordFile> recordFile,
        std::optional<WonGame> win = std::nullopt, QWidget* parent = nullptr);
  ~ScoreList() override;

  // The slot the new time took at this opening, if it made the top five.
  std::optional<int> entrySlot() const { return entrySlot_; }

 signals:
  // What the list did as it closes (a name kept, the records cleared, a
  // time not kept), for a screen reader to hear where the focus goes next.
  void closedWithNote(const QString& note);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  // Loading, in the order the list is built.
  void load();
  RecordSlots readRecords();
  void tellWhichFile();
  void enterNewTime(RecordSlots& records);
  void showPrompt();
  void showTopFive(const RecordSlots& records);
  void showOwnBest();
  // The labels of a row named as the reading says it.
  void nameRow(int rank);
  void describeForScreenReader();
  RecordSlot shownSlot(const RecordSlots& records, int rank) const;  // a row of the top five
  int16_t ownBestShown(int rank) const;
  bool isRanked() const;  // the level keeps records (not the practice level)
  bool asksName() const;  // the new time entered a file that can be written
  int16_t thisTime() const;  // the time won, as kept; 0 for a list opened to look
  void back();
  void clear();
  void warn(const std::string& text);

  ProgramValues& values_;
  std::unique_ptr<RecordFile> recordFile_;
  std::optional<WonGame> win_;
  WindowScale scale_;  // 1 unless the window had to shrink to fit its screen
  int category_ = 0;
  std::optional<int> entrySlot_;
  std::vector<words::ListRow> topFive_;  // as the rows show it now, the name typed included
  bool timeToKeep_ = false;  // a name is asked, and no button has told what became of the time

  // The controls, with their object names.
  QLabel* levelLabel_ = nullptr;                         // kyub
  QLabel* formLabel_ = nullptr;                          // enz0
  std::array<QLabel*, kRanksPerCategory> rankLabels_{};  // jyun
  std::array<QLabel*, kRanksPerCategory> nameLabels_{};  // namae
  std::array<QLabel*, kRanksPerCategory> timeLabels_{};  // jikan
  std::array<QLabel*, kOwnBestRanks> ownRankLabels_{};   // jyun1
  std::array<QLabel*, kOwnBestRanks> ownTimeLabels_{};   // jikan1
  QLabel* thisTimeLabel_ = nullptr;                      // jikan9
  QLabel* promptLabel_ = nullptr;                        // Label6
  QLineEdit* nameBox_ = nullptr;                         // Text1
  QPushButton* backButton_ = nullptr;                    // Command1
  QPushButton* clearButton_ = nullptr;                   // Command2
};

}  // namespace polkano
