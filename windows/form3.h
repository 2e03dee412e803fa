#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "records/recordFile.h"
#include "records/ranking.h"
#include "shared/programValues.h"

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
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void load();
  void back();
  void clear();
  void warn(const QString& text);

  ProgramValues& values_;
  std::unique_ptr<RecordFile> recordFile_;
  int category_ = 0;
  std::optional<int> entrySlot_;

  QLabel* kyub_ = nullptr;
  QLabel* enz0_ = nullptr;
  std::array<QLabel*, kRanksPerCategory> jyun_{};
  std::array<QLabel*, kRanksPerCategory> namae_{};
  std::array<QLabel*, kRanksPerCategory> jikan_{};
  std::array<QLabel*, kOwnBestRanks> jyun1_{};
  std::array<QLabel*, kOwnBestRanks> jikan1_{};
  QLabel* jikan9_ = nullptr;
  QLabel* label6_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
};

}  // namespace polkano
