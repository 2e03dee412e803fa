#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "game/game.h"

class QAction;
class QMenu;
class QPushButton;
class QTimer;

namespace polkano {

constexpr int kClockInterval = 200;  // milliseconds between two readings of the running clock

class BlockButton;
class Form2;
class Form3;
class RecordFile;

// The main window: the stack of 60 block buttons, four command buttons,
// the menus and the clock. It routes every command to the game core.
class Form1 final : public QMainWindow, private GameView {
  Q_OBJECT
 public:
  Form1(ProgramValues& values, RandomSource& random, Clock& clock, QWidget* parent = nullptr);
  ~Form1() override;

  Game& game() { return game_; }
  const Game& game() const { return game_; }
  BlockButton* block(int index) const { return suu_[static_cast<size_t>(index)]; }

  // Clears the form check marks and checks en(exprForm).
  void markFormMenu();

  // Where the score list keeps its record file (tests use a directory of their own).
  void setRecordDirectories(const QString& programDir, const QString& fallbackDir);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void buildMenus();
  void selectLevel(int kyuIndex);
  void selectForm(int enIndex);
  void openScoreList();
  void openHelp();
  void endProgram();
  void placeOverMe(QWidget* window) const;
  // Arrow keys on a block: the focus goes to the neighbouring block shown.
  void moveBlockFocus(int index, int columnStep, int rowStep);

  // GameView
  void showBlock(int index, const Text& expression, BlockForm form) override;
  void hideBlock(int index) override;
  void markWaitingPick(int index, bool on) override;
  void markHint(int index, bool on) override;
  void focusStartButton() override;
  void setFormCaption(const Text& caption) override;
  void setClockRunning(bool running) override;
  void showElapsed(int32_t seconds) override;
  void showMessage(const Text& text, const Text& title, MessageIcon icon) override;
  void openScoreListModal() override;

  ProgramValues& values_;
  Game game_;
  std::array<BlockButton*, kBlockCount> suu_{};
  QPushButton* command1_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command4_ = nullptr;
  QPushButton* command5_ = nullptr;
  QTimer* timer1_ = nullptr;
  std::array<QAction*, kLevelCount> kyu_{};
  std::array<QAction*, kFormCount> en_{};
  QAction* m1b_ = nullptr;
  QAction* m5a_ = nullptr;
  QAction* m5b_ = nullptr;
  QPointer<Form2> help_;  // loaded on first use; gone after its close box
  QPointer<Form3> scoreList_;  // loaded at each opening; gone when it closes
  std::function<std::unique_ptr<RecordFile>()> makeRecordFile_;
};

}  // namespace polkano
