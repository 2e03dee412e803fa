#pragma once

// The soak test of the main window: thousands of seeded random player actions
// (presses on blocks with every mouse button and Space, the menus, the
// command buttons, the score list and the help window, answers to every
// modal box), with the buttons, the game core, the clock and the record file
// checked against what the player expects after every single action.
//
// The walk is in steps.cpp, the actions on blocks in blocks.cpp, the other
// commands in commands.cpp, the score list and its boxes in scoreList.cpp,
// the checks after each step in checks.cpp.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "modals.h"
#include "../player.h"
#include "recordBytes.h"
#include "rules.h"
#include "desktop/mainWindow.h"

namespace polkano::soak {

using testing::Blocks;
using testing::blocksOf;
using testing::isCleared;
using testing::removable;
using testing::removablePairs;

constexpr int kDefaultSteps = 4000;  // steps of one seed unless SOAK_STEPS says otherwise

inline QString describePosition(const Blocks& blocks) {
  return QString::fromStdString(testing::describe(blocks));
}

// "h:mm:ss", written here apart from the program's own time text.
inline QString hoursMinutesSeconds(int32_t s) {
  return QString::asprintf("%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
}

class Soak {
 public:
  explicit Soak(uint64_t seed)
      : seed_(seed),
        gameRandom_(seed),
        form_(values_, gameRandom_, clock_),
        player_(seed ^ 0x5eed) {
    form_.setRecordDirectories(dir_.path(), dir_.filePath(QStringLiteral("fallback")));
    form_.show();
    client_ = form_.centralWidget();
    startButton_ = control<QPushButton>(client_, "Command1");
    formButton_ = control<QPushButton>(client_, "Command3");
    clockButton_ = control<QPushButton>(client_, "Command4");
    clockTimer_ = form_.findChild<QTimer*>(QStringLiteral("Timer1"));
    modals_.onBox = [this](QMessageBox* box) { lookAtBox(box); };
    modals_.onList = [this](ScoreList* list) { answerList(list); };
  }

  // Runs the steps; returns the first fault found, with what led to it.
  QString run(int steps);

 private:
  template <typename T>
  T* control(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!w) qFatal("no control named %s", name);
    return w;
  }
  const Game& game() const { return form_.game(); }
  QAction* item(const QString& name) { return form_.findChild<QAction*>(name); }
  int below(int n) { return static_cast<int>(player_.nextBits() % static_cast<uint64_t>(n)); }
  bool chance(double p) { return player_.next() < p; }

  void expect(bool ok, const QString& what) {
    if (!ok && problem_.isEmpty()) problem_ = what;
  }
  void log(const QString& what) {
    log_.push_back(QStringLiteral("step %1: %2").arg(step_ + 1).arg(what));
    if (log_.size() > 16) log_.pop_front();
  }
  QString report() const {
    QString out = QStringLiteral("seed %1, step %2: %3\nlast actions:")
                      .arg(seed_)
                      .arg(step_ + 1)
                      .arg(problem_);
    for (const QString& line : log_) out += QStringLiteral("\n  ") + line;
    return out;
  }

  QString recordPath() const { return dir_.filePath(QString::fromLatin1(kRecordFileName)); }
  QByteArray recordBytes() const {
    QFile f(recordPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QList<ScoreList*> openLists() const {
    QList<ScoreList*> out;
    for (ScoreList* list : form_.findChildren<ScoreList*>())
      if (list->isVisible()) out << list;
    return out;
  }


  // ---- One step ----
  void begin();
  void settle();
  void act();

  // Opens a top-level menu as a player would, so that its enabling rules
  // run, and closes it again; the step then uses one of its items.
  void openMenu(const char* name);


  // ---- Blocks ----
  void press();
  void won(int16_t moveBefore);


  // ---- Boxes and the score list ----
  void lookAtBox(QMessageBox* box);

  struct Answered {
    ListAnswer answer;
    std::optional<int> entrySlot;
    int16_t newTime;
    int category;
    QString name;
  };

  // The seconds since the deal by the test's clock, and as a win records them.
  int32_t sinceDeal() const;
  int16_t timeWon() const;
  // Where the time just won must enter the top five of the file as it was.
  std::optional<int> expectedEntry(int category) const;
  void answerList(ScoreList* list);
  void leaveList(ScoreList* list, ListAnswer answer, const QString& name);

  // What the file must hold after the list was left that way.
  void expectFile(const Answered& a);


  // ---- Commands ----
  void deal(bool fromButton);
  void dealFromMenu() { deal(false); }
  void dealFromButton() { deal(true); }

  // What every deal must give.
  void dealt();
  void restart();
  void undo();
  void hint(bool fromButton);
  void hintFromMenu() { hint(false); }
  void hintFromButton() { hint(true); }
  void chooseLevel();
  void chooseForm();
  void listFrom(bool clock);
  void listFromMenu() { listFrom(false); }
  void listFromClock() { listFrom(true); }
  void closeList();
  void openHelp();
  void closeHelp();


  // ---- After every step ----
  void checkAll();

  // A running clock shows the time since the deal at its next tick; a stopped
  // one stands at what it showed.
  void checkClock();

  // Every button shows exactly the core's board.
  void checkButtons();
  void checkInvariants();
  void checkRecordFile();

  uint64_t seed_;
  QTemporaryDir dir_;
  ProgramValues values_;
  SplitMix64 gameRandom_;
  ManualClock clock_;
  MainWindow form_;
  SplitMix64 player_;
  ModalAnswerer modals_;
  QWidget* client_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* formButton_ = nullptr;
  QPushButton* clockButton_ = nullptr;
  QTimer* clockTimer_ = nullptr;

  // What the player expects.
  bool clockRuns_ = false;
  bool pickWaiting_ = false;
  int pickIndex_ = 0;
  int partner_ = -1;  // the block the player means to take with the waiting pick
  bool hintShown_ = false;
  int hintA_ = 0, hintB_ = 0;
  bool hintUsed_ = false;  // in this deal, across restart and undo
  double dealTime_ = 0;
  int32_t clockShows_ = 0;               // the seconds the clock button must show
  std::optional<int32_t> clockMayShow_;  // or these, after a dead end
  Blocks dealtPosition_;
  std::vector<Blocks> beforeRemovals_;  // what each undo must bring back
  QStringList expectedSeen_;
  std::vector<Answered> answers_;
  QByteArray fileBefore_;

  int step_ = 0;
  QString problem_;
  std::deque<QString> log_;
  int removals_ = 0, deadEnds_ = 0, undos_ = 0, restarts_ = 0, deals_ = 0, hints_ = 0;
  int listsAnswered_ = 0, saves_ = 0;
  std::array<int, kLevelCount> wins_{};
};

}  // namespace polkano::soak
