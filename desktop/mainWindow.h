#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/layout.h"
#include "game/game.h"
#include "words/notes.h"
#include "desktop/blockButton.h"
#include "desktop/twips.h"

class QAction;
class QMenu;
class QPushButton;
class QTimer;

namespace polkano {

constexpr int kClockInterval = 200;  // milliseconds between two readings of the running clock

class Announcer;
class HelpWindow;
class ScoreList;
class RecordFile;

// The main window: the stack of 60 block buttons, four command buttons,
// the menus and the clock. It routes every command to the game core.
class MainWindow final : public QMainWindow, private GameView {
  Q_OBJECT
 public:
  MainWindow(ProgramValues& values, RandomSource& random, Clock& clock, QWidget* parent = nullptr);
  ~MainWindow() override;

  Game& game() { return game_; }
  const Game& game() const { return game_; }
  BlockButton* block(int index) const { return blocks_[static_cast<size_t>(index)]; }

  // Clears the form check marks and checks en(exprForm).
  void markFormMenu();

  // Gives the focus to the block shown at index, else to the nearest shown
  // block, else (an empty board) to the start button.
  void focusBlockNear(int index);

  // Where the score list keeps its record file (tests use a directory of their own;
  // a shared folder, when given, stands for the program's, as RecordFile says).
  void setRecordDirectories(const QString& programDir, const QString& userDir,
                            const QString& sharedDir = {});

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildControls();
  // Sizes and places the window's controls and fonts at scale_.
  void layOut();
  // Once the window manager has framed the window: drawn smaller when its
  // real frame does not fit the screen, and moved onto it.
  void fitRealFrame();
  void buildMenus();
  // A press handler of a control or menu item of this window; it does
  // nothing while a modal window of the game is open (blockedByModal).
  std::function<void()> whenFree(std::function<void()> handler);
  std::function<void()> whenFree(void (MainWindow::*handler)());
  // The enabling rules of the items, applied when their menu opens and when their key is pressed.
  void applyStartMenuRule();
  void applyHelpMenuRules();
  void selectLevel(int levelIndex);  // 0..3, the index of kyu
  void selectForm(int formIndex);    // 0..4, the index of en
  void openScoreList();
  // Hears what the list did as it closes (see ScoreList::closedWithNote).
  void followScoreList();
  void openHelp();
  void endProgram();
  // The player's commands, each told to a screen reader when it is done.
  void deal();
  void tellDeal();
  static bool isBlock(QWidget* control);
  QWidget* focusedControl();  // where the focus stands in the window (the start button if nowhere)
  void pickBlock(int index, PressedBy by);
  void showHint();
  void undo();
  void restart();
  QWidget* blockNear(int index) const;  // the block focusBlockNear gives the focus to
  void showEnd(const MoveRecord& removal);  // the end the core told with this removal
  void showEndMessage(const words::Message& message, const std::string& okWords);
  void openScoreListModal(const WonGame& win);
  // Arrow keys on a block: the focus goes to the neighbouring block shown.
  void moveBlockFocus(int index, int columnStep, int rowStep);

  // GameView
  void showBlock(int index, const Text& expression, BlockSide side) override;
  void hideBlock(int index) override;
  void markWaitingPick(int index, bool on) override;
  void markHint(int index, bool on) override;
  void setFormCaption(const Text& caption) override;
  void setClockRunning(bool running) override;
  void showElapsed(int32_t seconds) override;
  void gameWon(const MoveRecord& removal, const WonGame& win) override;
  void deadEnd(const MoveRecord& removal) override;

  ProgramValues& values_;
  Game game_;
  WindowScale scale_;  // 1 unless the window had to shrink to fit its screen
  QSize designSize_;   // the window's own size, menu bar included, at the design size
  bool frameFitted_ = false;  // fitRealFrame has seen the real frame
  // Each command button and block with its design, for layOut.
  struct Placed {
    QWidget* control;
    const layout::Control* design;
    int element;  // its index in its control array
  };
  std::vector<Placed> places_;
  // The controls by their roles; each keeps its control name as object name.
  std::array<BlockButton*, kBlockCount> blocks_{};  // suu(0) .. suu(59)
  QPushButton* startButton_ = nullptr;              // Command1: deals
  QPushButton* formButton_ = nullptr;               // Command3: names the form, shows the hint
  QPushButton* clockButton_ = nullptr;              // Command4: the clock, opens the score list
  QPushButton* quitButton_ = nullptr;               // Command5
  QTimer* clockTimer_ = nullptr;                    // Timer1
  std::array<QAction*, kLevelCount> levelItems_{};  // kyu(0) .. kyu(3)
  std::array<QAction*, kFormCount> formItems_{};    // en(0) .. en(4)
  QAction* restartItem_ = nullptr;                  // m1b 再開
  QAction* hintItem_ = nullptr;                     // m5a サーチ
  QAction* undoItem_ = nullptr;                     // m5b １つ前
  QPointer<HelpWindow> help_;  // loaded on first use; gone after its close box
  QPointer<ScoreList> scoreList_;  // loaded at each opening; gone when it closes
  std::function<std::unique_ptr<RecordFile>()> makeRecordFile_;
  Announcer* announcer_ = nullptr;
  std::optional<WonGame> endingWin_;  // told by the core, to be shown
  std::string listNote_;  // what the list opened by a win did, told with that win's removal
};

}  // namespace polkano
