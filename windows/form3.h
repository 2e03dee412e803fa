#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "records/ranking.h"
#include "records/recordFile.h"
#include "shared/programValues.h"
#include "windows/twips.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace polkano {

// The score list: the top five of the selected level and form from the
// record file, the player's own three best times of this run and the time of
// the game just won, with a name box when that time made the top five.
// All its work is done while it loads; it is destroyed when it closes.
class Form3 final : public QWidget {
  Q_OBJECT
 public:
  Form3(ProgramValues& values, std::unique_ptr<RecordFile> recordFile, QWidget* parent = nullptr);
  ~Form3() override;

  // The slot the new time took at this opening, if it made the top five.
  std::optional<int> entrySlot() const { return entrySlot_; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  // Loading, in the order the list is built.
  void load();
  RecordSlots readRecords();
  void enterNewTime(RecordSlots& records);
  void showPrompt();
  void showTopFive(const RecordSlots& records);
  void showOwnBest();
  void describeForScreenReader();
  bool isRanked() const;  // the level keeps records (not the practice level)
  bool asksName() const;  // the new time entered a file that can be written
  void back();
  void clear();
  void warn(const QString& text);

  ProgramValues& values_;
  std::unique_ptr<RecordFile> recordFile_;
  WindowScale scale_;  // 1 unless the window had to shrink to fit its screen
  int category_ = 0;
  std::optional<int> entrySlot_;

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
