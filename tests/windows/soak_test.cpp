// Soak test of the main window: thousands of seeded random player actions
// (presses on blocks with every mouse button and Space, the menus, the
// command buttons, the score list and the help window, answers to every
// modal box), with the buttons, the game core, the clock and the record file
// checked against what the player expects after every single action.
//
// A failure prints the seed, the step and the last actions. SOAK_SEED and
// SOAK_STEPS run one other seed, or more steps, to look further.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "player.h"
#include "rules.h"
#include "shared/timeText.h"
#include "windows/blockButton.h"
#include "windows/fonts.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"

using namespace polkano;

namespace {

// Plays the real main window at random and keeps a second, simpler account of the game beside it,
// so that the window and the account can be compared. Soak::run repeats begin, act, settle and
// checkAll; the first mismatch is kept and ends the run. Modal windows open while an action is
// still running, so ModalAnswerer answers them from a timer and the action examines afterwards
// what was seen and written. The seed feeds one generator for the game and another for the
// player's choices, and time is a manual clock that begin moves forward. A watchdog thread ends
// the process when a step hangs.
constexpr int kDefaultSteps = 4000;
// Fifteen categories of five places each, stored one after another: category c owns the slots 5c
// to 5c + 4, best time first.
constexpr int kRecordCount = 75;
// Ten bytes of name, then the time in two bytes.
constexpr int kRecordSize = 12;

// Fails the run instead of hanging it when no step ends for a long time: a
// modal window nobody answers, or a handler that never returns.
class Watchdog {
 public:
  explicit Watchdog(uint64_t seed)
      : seed_(seed), thread_([this](std::stop_token stop) { watch(stop); }) {}
  // Takes the number of steps finished, not an index: run passes step_ + 1 after a step. The
  // timeout message adds one more, so a hang right after stepDone(7) is reported as step 8, the
  // same number the action log uses.
  void stepDone(int step) { step_.store(step); }

 private:
  void watch(std::stop_token stop) {
    using namespace std::chrono;
    // Differs from the initial 0 in step_, so the first pass through the loop takes a fresh
    // starting time.
    int last = -1;
    auto since = steady_clock::now();
    while (!stop.stop_requested()) {
      // The pause also bounds the wait at the end of a run: the jthread destructor requests a stop
      // and joins, and the loop looks at the request about every 100 ms.
      std::this_thread::sleep_for(milliseconds(100));
      const int now = step_.load();
      if (now != last) {
        last = now;
        since = steady_clock::now();
      } else if (steady_clock::now() - since > seconds(30)) {
        std::fprintf(stderr, "soak: seed %llu: step %d has not ended after 30 s\n",
                     static_cast<unsigned long long>(seed_), now + 1);
        std::fflush(stderr);
        // The main thread is stuck inside the step and cannot return a fault, so the process is
        // ended from here.
        std::abort();
      }
    }
  }

  uint64_t seed_;
  std::atomic<int> step_{0};
  std::jthread thread_;  // last: it reads the members above
};

using testing::Blocks;
using testing::blocksOf;
using testing::isCleared;
using testing::removable;
using testing::removablePairs;

QString describe(const Blocks& blocks) { return QString::fromStdString(testing::describe(blocks)); }

// ---- Record file ------------------------------------------------------------

int16_t storedTime(const QByteArray& bytes, int slot) {
  // The time lies low byte first at bytes 10 and 11 of its record: slot 2 has it at bytes 34 and
  // 35, and 0x10 0x0E reads as 0x0E10 = 3600. A record beyond the end of a short or empty file
  // reads as 0, which the callers treat as a free place.
  const int at = kRecordSize * slot + 10;
  if (bytes.size() < at + 2) return 0;
  const auto lo = static_cast<uint8_t>(bytes[at]), hi = static_cast<uint8_t>(bytes[at + 1]);
  return static_cast<int16_t>(lo | (hi << 8));
}

// Always gives ten bytes: what a short file lacks is filled with zero bytes, so an empty file
// yields ten of them for any slot.
QByteArray nameField(const QByteArray& bytes, int slot) {
  QByteArray field = bytes.mid(kRecordSize * slot, 10);
  return field + QByteArray(10 - field.size(), '\0');
}

// A cleared record has ten spaces and time 0, 900 bytes in all. This differs from a saved file,
// where a free place holds 3600 instead of 0.
QByteArray clearedFile() {
  QByteArray out;
  for (int s = 0; s < kRecordCount; ++s) out += QByteArray(10, ' ') + QByteArray(2, '\0');
  return out;
}

// Tells whether the stored bytes of a name can be predicted here; an empty name counts as ASCII
// and becomes ten spaces in savedFile.
bool isAscii(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() < 0x80; });
}

// The file after a save of newTime with the typed name at slot: every record
// written, free times as 3600, the category's places from slot on moved down
// by one. The name field of a name that is not ASCII is taken as written.
QByteArray savedFile(const QByteArray& before, int category, int16_t newTime, int slot,
                     const QString& name, const QByteArray& after) {
  std::array<int16_t, kRecordCount> times{};
  std::array<QByteArray, kRecordCount> names;
  for (int s = 0; s < kRecordCount; ++s) {
    const int16_t t = storedTime(before, s);
    times[static_cast<size_t>(s)] = t == 0 ? kFreeTime : t;
    names[static_cast<size_t>(s)] = nameField(before, s);
  }
  // Runs from the bottom up, so that no place is overwritten before it has been copied. For
  // category 2 and slot 11 it copies 13 to 14, 12 to 13 and 11 to 12; the old slot 14 drops out,
  // and the next category, from 15 on, stays untouched. When the new time takes the last place the
  // loop does not run at all.
  for (int j = category * 5 + 3; j >= slot; --j) {
    times[static_cast<size_t>(j + 1)] = times[static_cast<size_t>(j)];
    names[static_cast<size_t>(j + 1)] = names[static_cast<size_t>(j)];
  }
  times[static_cast<size_t>(slot)] = newTime;
  // "Kim" is padded with seven spaces, and a name of twelve letters keeps its first ten. For other
  // names the field comes from the file under test, so the comparison still covers the times, the
  // order and the other names.
  names[static_cast<size_t>(slot)] =
      isAscii(name) ? name.left(10).toLatin1().leftJustified(10, ' ') : nameField(after, slot);
  QByteArray out;
  for (int s = 0; s < kRecordCount; ++s) {
    // Unsigned, so that the shift below gives the plain high byte.
    const auto t = static_cast<uint16_t>(times[static_cast<size_t>(s)]);
    out += names[static_cast<size_t>(s)];
    out += static_cast<char>(t & 0xff);
    out += static_cast<char>(t >> 8);
  }
  return out;
}

// ---- Modal windows ----------------------------------------------------------

// Answers every modal window exactly once, as a player would: message boxes
// with OK (the clear question with OK or Cancel as told), the score list by
// a script. It notes what it saw, for the step to compare with what it expects.
class ModalAnswerer : public QObject {
 public:
  ModalAnswerer() {
    // Timers are still served inside the event loop that a modal window runs. That is how the
    // answer gets through while the click that opened the window has not yet returned.
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(2);
  }

  std::function<void(QMessageBox*)> onBox;  // looks at a box before it is answered
  std::function<void(Form3*)> onList;       // answers a modal score list
  bool confirmClear = false;
  QStringList seen;  // box titles; "list" for a modal score list

 private:
  void poll() {
    QWidget* w = QApplication::activeModalWidget();
    // The mark keeps a score list from being answered again when it is the
    // active modal window once more, between its clear question and its closing.
    if (!w || !w->isVisible() || w->property(kAnswered).toBool()) return;
    w->setProperty(kAnswered, true);
    QPointer<QWidget> target(w);
    // Answered from an event of its own, so that a box the answer opens (the
    // clear button's question) is found by the next poll.
    QTimer::singleShot(0, w, [this, target] {
      if (target && target->isVisible()) answer(target);
    });
  }

  // Notes each window before answering it, so seen lists the windows in the order they were
  // answered. A box opened by an answer, such as the clear question of a score list, comes after
  // the window it belongs to.
  void answer(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->windowTitle();
      if (onBox) onBox(box);
      // Only the clear question can be cancelled, and only when leaveList has set confirmClear to
      // false; other boxes get OK.
      const bool cancel = box->windowTitle() == QStringLiteral("確認") && !confirmClear;
      QAbstractButton* button = box->button(cancel ? QMessageBox::Cancel : QMessageBox::Ok);
      // The note makes the comparison in checkAll fail, while the box is still closed, so that the
      // run ends with a report instead of waiting for the watchdog.
      if (!button) {
        seen << QStringLiteral("a box without that button");
        button = box->buttons().value(0);
      }
      if (button)
        QTest::mouseClick(button, Qt::LeftButton);
      else
        box->reject();
    } else if (auto* list = qobject_cast<Form3*>(w)) {
      seen << QStringLiteral("list");
      onList(list);
    } else {
      // Like the box without its button, an unknown window is noted as a fault and then closed to
      // let the action return.
      seen << QStringLiteral("unexpected modal ") +
                  QString::fromLatin1(w->metaObject()->className());
      w->close();
    }
  }

  static constexpr char kAnswered[] = "soakAnswered";
  QTimer timer_;
};

// The ways to leave a score list. The two with a name need the name box, which a list shows for a
// new entry; the two clear answers press the same button and differ in how the question after it
// is answered.
enum class ListAnswer { NameEnter, NameBack, Back, CloseBox, ClearOk, ClearCancel };

const char* answerName(ListAnswer a) {
  switch (a) {
    case ListAnswer::NameEnter:
      return "name + Enter";
    case ListAnswer::NameBack:
      return "name + 戻る";
    case ListAnswer::Back:
      return "戻る";
    case ListAnswer::CloseBox:
      return "close box";
    case ListAnswer::ClearOk:
      return "初期化 OK";
    case ListAnswer::ClearCancel:
      return "初期化 Cancel";
  }
  return "?";
}

// Chosen around the ten-byte name field: no name, names that fit, one of twelve letters that must
// be cut, one with spaces inside, and two that are not ASCII, the second mixing both kinds of
// letters.
const QString kNames[] = {QString(),
                          QStringLiteral("A"),
                          QStringLiteral("Kim"),
                          QStringLiteral("ABCDEFGHIJKL"),
                          QStringLiteral("x y z"),
                          QStringLiteral("たろう"),
                          QStringLiteral("はなこABCDEFGH")};

// Indexed by level - 1. The last caption has a plain colon where the others have a full-width one;
// chooseLevel compares the text exactly, so the difference matters.
const QString kStartCaptions[] = {
    QStringLiteral("スタート：練習"), QStringLiteral("スタート：初級"),
    QStringLiteral("スタート：中級"), QStringLiteral("スタート:上級")};

// ---- The soak ---------------------------------------------------------------

class Soak {
 public:
  // The player's generator gets a changed seed, so that its stream is not the one the game draws
  // from. Both record directories lie inside the temporary one, and the checks read the file from
  // the first.
  explicit Soak(uint64_t seed)
      : seed_(seed),
        gameRandom_(seed),
        form_(values_, gameRandom_, clock_),
        player_(seed ^ 0x5eed) {
    form_.setRecordDirectories(dir_.path(), dir_.filePath(QStringLiteral("fallback")));
    form_.show();
    client_ = form_.centralWidget();
    command1_ = control<QPushButton>(client_, "Command1");
    command3_ = control<QPushButton>(client_, "Command3");
    command4_ = control<QPushButton>(client_, "Command4");
    timer1_ = form_.findChild<QTimer*>(QStringLiteral("Timer1"));
    modals_.onBox = [this](QMessageBox* box) { lookAtBox(box); };
    modals_.onList = [this](Form3* list) { answerList(list); };
  }

  // Runs the steps; returns the first fault found, with what led to it.
  QString run(int steps) {
    // Checked here because a constructor cannot return a fault; the later checks use timer1_
    // without looking again.
    if (!dir_.isValid() || !timer1_) return QStringLiteral("no test directory or no Timer1");
    if (!QTest::qWaitForWindowExposed(&form_)) return QStringLiteral("the window did not show");
    Watchdog watchdog(seed_);
    for (step_ = 0; step_ < steps; ++step_) {
      // begin must come first, since act fills the lists it empties and may rewrite the file it
      // reads. settle must come before checkAll, or windows waiting for deletion and queued events
      // would still be around when the state is compared.
      begin();
      act();
      settle();
      checkAll();
      watchdog.stepDone(step_ + 1);
      if (!problem_.isEmpty()) return report();
    }
    // The counts are printed for a reader and not checked: a seed that wins no game still passes.
    qInfo(
        "seed %llu: %d steps, %d removals, wins by level %d/%d/%d/%d, %d dead ends, "
        "%d undos, %d restarts, %d deals, %d hints, %d score lists answered, %d saved",
        static_cast<unsigned long long>(seed_), steps, removals_, wins_[0], wins_[1], wins_[2],
        wins_[3], deadEnds_, undos_, restarts_, deals_, hints_, listsAnswered_, saves_);
    return {};
  }

 private:
  // Looks among the direct children only, because the list and help windows are children of the
  // form too and have a Command1 of their own. A control that is not found ends the program at
  // once, so the result needs no check.
  template <typename T>
  T* control(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!w) qFatal("no control named %s", name);
    return w;
  }
  const Game& game() const { return form_.game(); }
  QAction* item(const QString& name) { return form_.findChild<QAction*>(name); }
  // Gives 0 to n - 1. n must not be 0, so callers test a list for being empty before they pick
  // from it.
  int below(int n) { return static_cast<int>(player_.nextBits() % static_cast<uint64_t>(n)); }
  // Like below, each call takes a number from the player's stream. Adding, dropping or reordering
  // a call therefore changes every later choice of a seed, and a seed noted from an earlier
  // failure no longer replays the same game.
  bool chance(double p) { return player_.next() < p; }

  // Keeps the first fault, since later ones in the same step are often its consequences. The text
  // is built at the call even when ok is true, so its arguments must be valid on a good state as
  // well.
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
  // A file that cannot be opened reads as empty, so a record file not yet created looks to the
  // checks like one with free places only.
  QByteArray recordBytes() const {
    QFile f(recordPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Counts visible lists only: a closed one can remain a child of the form until settle has
  // carried out its deletion.
  QList<Form3*> openLists() const {
    QList<Form3*> out;
    for (Form3* list : form_.findChildren<Form3*>())
      if (list->isVisible()) out << list;
    return out;
  }

  // ---- One step ----

  void begin() {
    // These lists describe one step. They are emptied before the action, because the modal answers
    // given during it fill seen and answers_.
    modals_.seen.clear();
    expectedSeen_.clear();
    answers_.clear();
    // Read before the action, because an answer given during it may rewrite the file.
    // expectedEntry and expectFile work from this copy.
    fileBefore_ = recordBytes();
    // The player takes up to two seconds per action, now and then much longer.
    clock_.now += 0.25 * below(9) + (below(400) == 0 ? 1000.0 : 0.0);
  }

  // Deferred deletions are sent explicitly, because processEvents alone does not carry them out
  // when it is called outside a running event loop. closeList and closeHelp call this early, to
  // look at the windows within the same step.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void act() {
    const Game& g = game();
    // Until the first deal about one step in ten deals; the others mostly press the numbered
    // buttons, which must stay without effect.
    if (!g.dealt() && chance(0.1)) return deal(false);
    // A player at a dead end or in front of a cleared board mostly moves on.
    const Blocks position = blocksOf(g);
    if (g.dealt() && isCleared(position) && chance(0.3))
      return chance(0.5) ? chooseLevel() : deal(chance(0.5));
    // In the remaining seven of ten cases the ordinary choice below is made, so that presses,
    // hints and menus are also tried at a dead end.
    if (g.dealt() && !isCleared(position) && removablePairs(position).empty() && chance(0.3))
      return chance(0.8) ? undo() : restart();
    // Shown a hint, a player sometimes takes back the last removal instead.
    if (hintShown_ && chance(0.1)) return undo();
    // A weighted choice. The weights add up to 877, and r is reduced by each weight it passes: r =
    // 801 passes press (800) and dealFromMenu (1) and falls on dealFromButton. Since r is below
    // the total, one entry is always found. closeList and closeHelp can weigh more than their
    // opening actions because they turn into a press when there is nothing to close.
    struct Choice {
      int weight;
      void (Soak::*run)();
    };
    static const Choice choices[] = {
        {800, &Soak::press},        {1, &Soak::dealFromMenu}, {1, &Soak::dealFromButton},
        {4, &Soak::restart},        {4, &Soak::listFromMenu}, {3, &Soak::listFromClock},
        {2, &Soak::chooseLevel},    {2, &Soak::chooseForm},   {8, &Soak::hintFromMenu},
        {6, &Soak::hintFromButton}, {12, &Soak::undo},        {4, &Soak::openHelp},
        {20, &Soak::closeList},     {10, &Soak::closeHelp},
    };
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    int r = below(total);
    for (const Choice& c : choices) {
      if (r < c.weight) return (this->*c.run)();
      r -= c.weight;
    }
  }

  // Opens a top-level menu as a player would, so that its enabling rules run.
  QMenu* openMenu(const char* name) {
    // popup does not block, so the menu comes back open and the caller hides it before triggering
    // an item. An item's isEnabled is read after this call, when the rules that run on opening
    // have had their turn.
    auto* menu = form_.findChild<QMenu*>(QString::fromLatin1(name));
    menu->popup(form_.mapToGlobal(QPoint(20, 20)));
    expect(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000),
           QStringLiteral("menu %1 did not open").arg(QString::fromLatin1(name)));
    return menu;
  }

  // ---- Blocks ----

  void press() {
    const Game& g = game();
    int index = 0;
    const Blocks before = blocksOf(g);
    if (!g.dealt()) {
      index = below(kBlockCount);
    } else {
      std::vector<int> blocks;
      for (int c = 0; c < kPlayColumns; ++c)
        for (size_t r = 0; r < before[static_cast<size_t>(c)].size(); ++r)
          blocks.push_back(blockIndex(c, static_cast<int>(r)));
      if (blocks.empty()) return log(QStringLiteral("no block left to press"));
      const auto pairs = removablePairs(before);
      // partner_ is set when the first block was picked as half of a known pair; nine times in ten
      // the second press completes it. Otherwise any block on the board may follow, the waiting
      // one included, which exercises refused picks.
      if (pickWaiting_ && partner_ >= 0 && chance(0.9)) {
        index = partner_;
      } else if (!pickWaiting_ && !pairs.empty() && chance(0.8)) {
        // Mostly a player who sees a pair and takes it, so that games end.
        const auto pair = pairs[static_cast<size_t>(below(static_cast<int>(pairs.size())))];
        const bool swap = chance(0.5);
        index = swap ? pair.b : pair.a;
        partner_ = swap ? pair.a : pair.b;
      } else {
        index = blocks[static_cast<size_t>(below(static_cast<int>(blocks.size())))];
        partner_ = -1;
      }
    }

    // The account as it was before the press. It is updated after the event, so the expected
    // outcome has to be worked out from these copies.
    const bool waiting = pickWaiting_;
    const int first = pickIndex_;
    const int16_t moveBefore = g.moveNo();
    BlockButton* button = form_.block(index);
    // Of twenty values, 0 to 2 press Space, 3 to 10 the left button, 11 to 15 the right and 16 to
    // 19 the middle one. The expectations below are the same for every way of pressing.
    const int way = below(20);
    if (way < 3) {
      log(QStringLiteral("Space on block %1").arg(index));
      button->setFocus(Qt::TabFocusReason);
      QTest::keyClick(button, Qt::Key_Space);
    } else {
      const Qt::MouseButton mouse = way < 11   ? Qt::LeftButton
                                    : way < 16 ? Qt::RightButton
                                               : Qt::MiddleButton;
      log(QStringLiteral("%1 press on block %2")
              .arg(mouse == Qt::LeftButton    ? "left"
                   : mouse == Qt::RightButton ? "right"
                                              : "middle")
              .arg(index));
      // If the press ends a game, the boxes and the score list have been shown and answered by the
      // time these calls return; the code below relies on seen, answers_ and the file being
      // complete.
      QTest::mousePress(button, mouse);
      QTest::mouseRelease(button, mouse);
    }

    if (!g.dealt()) return;  // the numbered buttons before the first deal do nothing
    const Blocks after = blocksOf(g);
    if (!waiting) {
      pickWaiting_ = true;
      pickIndex_ = index;
      expect(after == before, QStringLiteral("a first pick changed the board"));
      return;
    }
    // The second press ends the pick and takes down the hint marks whether the pair goes or not;
    // checkAll then expects no italic or underlined block.
    pickWaiting_ = false;
    hintShown_ = false;
    partner_ = -1;
    if (!removable(before, first, index)) {
      expect(
          after == before,
          QStringLiteral("a refused second pick (%1, %2) changed the board").arg(first).arg(index));
      return;
    }

    ++removals_;
    const Blocks expected = testing::afterRemoval(before, first, index);
    expect(after == expected, QStringLiteral("removing %1 and %2 from %3 gave %4, expected %5")
                                  .arg(first)
                                  .arg(index)
                                  .arg(describe(before), describe(after), describe(expected)));
    expect(form_.focusWidget() == command1_,
           QStringLiteral("the focus is not on the start button after a removal"));
    beforeRemovals_.push_back(before);
    // The cleared board must be tested first: it has no removable pairs either and would otherwise
    // count as a dead end.
    if (isCleared(expected)) {
      won(moveBefore);
    } else if (removablePairs(expected).empty()) {
      ++deadEnds_;
      expectedSeen_ << QStringLiteral("ダメ");
      // lookAtBox finds the clock still running while the dead-end box is open; it has to stand
      // once the box is closed, and an undo or a restart sets it going again.
      clockRuns_ = false;
      expect(g.hint().b == kNoBlock, QStringLiteral("a hint pair is kept at a dead end"));
      expect(g.moveNo() == moveBefore + 1, QStringLiteral("moveNo did not go up at a dead end"));
    } else {
      expect(g.hint().b != kNoBlock && removable(expected, g.hint().a, g.hint().b),
             QStringLiteral("the hint pair %1, %2 cannot be removed from %3")
                 .arg(g.hint().a)
                 .arg(g.hint().b)
                 .arg(describe(expected)));
      expect(g.moveNo() == moveBefore + 1, QStringLiteral("moveNo did not go up after a removal"));
    }
  }

  void won(int16_t moveBefore) {
    const Game& g = game();
    const int level = values_.level;
    ++wins_[level - 1];
    clockRuns_ = false;
    // A win cannot be undone, and moveNo returns to 1, which keeps the rule in checkAll that
    // moveNo is one more than the number of removals to undo.
    beforeRemovals_.clear();
    expect(g.moveNo() == 1,
           QStringLiteral("moveNo is %1 after a win (was %2)").arg(g.moveNo()).arg(moveBefore));
    // The deal time is rounded first, then the difference, both with halves going to the even
    // number. Dealt at 10.5 and won at 20.75, the time is 20.75 - 10 = 10.75, so 11; without the
    // first rounding it would be 10.25 and thus 10.
    const double elapsed = std::nearbyint(clock_.now - std::nearbyint(dealTime_));
    // Kept within what the 16-bit time can hold, before the conversion.
    const auto time = static_cast<int16_t>(std::clamp(elapsed, 0.0, 32767.0));
    expect(values_.newTime == (level == 1 ? 0 : time),
           QStringLiteral("newTime %1 after a win at level %2, expected %3")
               .arg(values_.newTime)
               .arg(level)
               .arg(level == 1 ? 0 : time));
    expectedSeen_ << QStringLiteral("いい");
    // The first level is practice: its time stays 0, no score list opens and the record file is
    // not compared here.
    if (level == 1) return;
    expectedSeen_ << QStringLiteral("list");
    if (answers_.empty()) return;  // the missing list is reported by the comparison
    const Answered& a = answers_.front();
    if (a.answer == ListAnswer::ClearOk || a.answer == ListAnswer::ClearCancel)
      expectedSeen_ << QStringLiteral("確認");
    expectFile(a);
  }

  // ---- Boxes and the score list ----

  void lookAtBox(QMessageBox* box) {
    // Runs while the box is still open, so it can check what holds only then: the clock has
    // already stopped behind the win box but still runs behind the dead-end box. Whether the box
    // was due at all is left to the comparison in checkAll.
    const QString title = box->windowTitle(), text = box->text();
    if (title == QStringLiteral("いい")) {
      expect(text == QStringLiteral("おめでとう"), QStringLiteral("win box says ") + text);
      expect(!timer1_->isActive(), QStringLiteral("the clock runs while the win box is open"));
      expect(isCleared(blocksOf(game())),
             QStringLiteral("win box on a board with blocks"));
    } else if (title == QStringLiteral("ダメ")) {
      expect(text == QStringLiteral("もうできません"), QStringLiteral("dead-end box says ") + text);
      expect(timer1_->isActive(),
             QStringLiteral("the clock stopped before the dead-end box closed"));
    } else if (title == QStringLiteral("確認")) {
      expect(text == QStringLiteral("成績一覧の名前と時間を消去しますか？"),
             QStringLiteral("clear question says ") + text);
    } else {
      expect(false, QStringLiteral("unexpected box %1: %2").arg(title, text));
    }
  }

  // What was true when the list was answered, copied so that expectFile can judge the file after
  // the list is gone. entrySlot counts through the whole file, from 0 to 74, and is empty when the
  // time took no place.
  struct Answered {
    ListAnswer answer;
    std::optional<int> entrySlot;
    int16_t newTime;
    int category;
    QString name;
  };

  // Where the time just won must enter the top five of the file as it was.
  std::optional<int> expectedEntry(int category) const {
    // A used hint keeps the time out of the list for the rest of the deal, and time 0 means there
    // is nothing to enter.
    if (hintUsed_ || values_.newTime == 0) return std::nullopt;
    for (int slot = category * 5; slot < category * 5 + 5; ++slot) {
      const int16_t t = storedTime(fileBefore_, slot);
      // An equal time goes above the older one: with 100, 200, 200 and two free places, a new 200
      // takes the second place. A free place counts as 3600, so 3600 can still enter there, while
      // 3601 finds no place.
      if ((t == 0 ? kFreeTime : t) >= values_.newTime) return slot;
    }
    return std::nullopt;
  }

  void answerList(Form3* list) {
    ++listsAnswered_;
    // Levels 2 to 4 have score lists. Level 2 with form 0 is category 0; level 4 with form 4 is
    // category 14, whose last slot is 74, the end of the file.
    const int category = (values_.level - 2) * 5 + values_.exprForm;
    const std::optional<int> entry = list->entrySlot();
    expect(list->isModal(), QStringLiteral("the list after a win is not modal"));
    expect(entry == expectedEntry(category),
           QStringLiteral("time %1 took slot %2 in category %3, expected %4 (hint used: %5)")
               .arg(values_.newTime)
               .arg(entry ? *entry : -1)
               .arg(category)
               .arg(expectedEntry(category).value_or(-1))
               .arg(hintUsed_));
    auto* jikan9 = list->findChild<QLabel*>(QStringLiteral("jikan9"));
    expect(jikan9 && jikan9->text() == QString::fromStdU32String(timeText(values_.newTime)),
           QStringLiteral("the list shows another time than the one won"));
    auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
    expect(box && box->isVisible() == entry.has_value(),
           QStringLiteral("the name box is shown exactly for a new entry"));
    if (entry) {
      // The list shows the five places of one category, so the row is the slot's remainder: slot
      // 12 is row 2.
      auto* row = list->findChild<QLabel*>(QStringLiteral("namae_%1").arg(*entry % 5));
      expect(row && row->text() == QStringLiteral("ここです！"),
             QStringLiteral("no placeholder in the new row"));
    }

    // Repeated entries act as weights: of ten, three type a name and press Enter, two type it and
    // use the back button, one goes straight back, two use the close box, and one each confirms
    // and cancels the clearing.
    static const ListAnswer answers[] = {
        ListAnswer::NameEnter, ListAnswer::NameEnter,  ListAnswer::NameEnter, ListAnswer::NameBack,
        ListAnswer::NameBack,  ListAnswer::Back,       ListAnswer::CloseBox,  ListAnswer::CloseBox,
        ListAnswer::ClearOk,   ListAnswer::ClearCancel};
    ListAnswer answer = answers[below(static_cast<int>(std::size(answers)))];
    if (!entry && (answer == ListAnswer::NameEnter || answer == ListAnswer::NameBack))
      answer = ListAnswer::Back;  // no name box to type into
    const QString name = kNames[below(static_cast<int>(std::size(kNames)))];
    log(QStringLiteral("score list after the win (time %1, entry %2): %3 %4")
            .arg(values_.newTime)
            .arg(entry ? *entry : -1)
            .arg(QString::fromUtf8(answerName(answer)))
            .arg(answer == ListAnswer::NameEnter || answer == ListAnswer::NameBack
                     ? QLatin1Char('"') + name + QLatin1Char('"')
                     : QString()));
    // Noted before the list is left, while newTime and the entry are still those of the open list.
    answers_.push_back({answer, entry, values_.newTime, category, name});
    leaveList(list, answer, name);
  }

  // Serves both the list after a win and the one opened to look. The name answers need a list with
  // its name box shown; answerList replaces them when there is no new entry, and closeList does
  // not choose them.
  void leaveList(Form3* list, ListAnswer answer, const QString& name) {
    auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* back = list->findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* clear = list->findChild<QPushButton*>(QStringLiteral("Command2"));
    switch (answer) {
      case ListAnswer::NameEnter:
        typeText(box, name);
        QTest::keyClick(box, chance(0.5) ? Qt::Key_Return : Qt::Key_Enter);
        break;
      case ListAnswer::NameBack:
        typeText(box, name);
        QTest::mouseClick(back, Qt::LeftButton);
        break;
      case ListAnswer::Back:
        QTest::mouseClick(back, Qt::LeftButton);
        break;
      case ListAnswer::CloseBox:
        list->close();
        break;
      case ListAnswer::ClearOk:
      case ListAnswer::ClearCancel:
        // Set before the click, because the click opens the question and does not return until
        // ModalAnswerer has answered it.
        modals_.confirmClear = answer == ListAnswer::ClearOk;
        QTest::mouseClick(clear, Qt::LeftButton);
        break;
    }
  }

  // What the file must hold after the list was left that way.
  void expectFile(const Answered& a) {
    const QByteArray after = recordBytes();
    // A new entry is stored when the list is left by Enter or by the back button, with an empty
    // name if none was typed. The close box and a cancelled clearing drop the entry, and the file
    // must then be the same byte for byte.
    const bool saves =
        a.entrySlot && (a.answer == ListAnswer::NameEnter || a.answer == ListAnswer::NameBack ||
                        a.answer == ListAnswer::Back);
    if (saves) {
      ++saves_;
      const QString typed = a.answer == ListAnswer::Back ? QString() : a.name;
      expect(after == savedFile(fileBefore_, a.category, a.newTime, *a.entrySlot, typed, after),
             QStringLiteral("the file after saving time %1 with \"%2\" at slot %3 is wrong")
                 .arg(a.newTime)
                 .arg(typed)
                 .arg(*a.entrySlot));
    } else if (a.answer == ListAnswer::ClearOk) {
      expect(after == clearedFile(), QStringLiteral("the file is not cleared after 初期化 OK"));
    } else {
      expect(after == fileBefore_, QStringLiteral("the file changed after leaving the list by %1")
                                       .arg(QString::fromUtf8(answerName(a.answer))));
    }
  }

  // ---- Commands ----

  void deal(bool fromButton) {
    log(fromButton ? QStringLiteral("Command1 (deal)") : QStringLiteral("開始"));
    if (fromButton) {
      QTest::mouseClick(command1_, Qt::LeftButton);
    } else {
      QMenu* menu = openMenu("m1");
      menu->hide();
      item(QStringLiteral("m1a"))->trigger();
    }
    dealt();
  }
  void dealFromMenu() { deal(false); }
  void dealFromButton() { deal(true); }

  // What every deal must give.
  void dealt() {
    ++deals_;
    const Game& g = game();
    pickWaiting_ = false;
    hintShown_ = false;
    hintUsed_ = false;
    clockRuns_ = true;
    partner_ = -1;
    beforeRemovals_.clear();
    // The clock stands still during a step, so this is the very time the game saw when it dealt,
    // even though it is read after the click.
    dealTime_ = clock_.now;
    dealtPosition_ = blocksOf(g);
    const int rows = g.rowCount();
    expect(rows == rowCountForLevel(values_.level),
           QStringLiteral("rowCount does not match the level"));
    // Indexed by code + kMaxRows, so that negative codes fit: code -1 is counted just below the
    // middle, code 1 just above it. Each code from 1 to rows must appear twice, and so must its
    // negative.
    std::array<int, 2 * kMaxRows + 1> count{};
    for (const auto& col : dealtPosition_) {
      expect(static_cast<int>(col.size()) == rows, QStringLiteral("a dealt column is not full"));
      for (const Cell& cell : col)
        if (std::abs(cell.code) >= 1 && std::abs(cell.code) <= rows)
          ++count[static_cast<size_t>(cell.code + kMaxRows)];
    }
    for (int j = 1; j <= rows; ++j)
      expect(count[static_cast<size_t>(kMaxRows + j)] == 2 &&
                 count[static_cast<size_t>(kMaxRows - j)] == 2,
             QStringLiteral("pair %1 is not dealt twice in each form").arg(j));
    expect(g.moveNo() == 1 && values_.searchUsed == 0,
           QStringLiteral("a deal left moveNo or searchUsed"));
    expect(command3_->text() == QString::fromStdU32String(formLabel(values_.exprForm)),
           QStringLiteral("Command3 does not name the dealt form"));
  }

  void restart() {
    QMenu* menu = openMenu("m1");
    menu->hide();
    if (!item(QStringLiteral("m1b"))->isEnabled()) return log(QStringLiteral("再開 is disabled"));
    log(QStringLiteral("再開"));
    ++restarts_;
    item(QStringLiteral("m1b"))->trigger();
    expect(blocksOf(game()) == dealtPosition_,
           QStringLiteral("restart did not bring back the deal"));
    // dealTime_ and hintUsed_ are left alone: a restarted game keeps counting from its deal, and a
    // hint seen before the restart still keeps its time out of the score list.
    beforeRemovals_.clear();
    pickWaiting_ = false;
    hintShown_ = false;
    clockRuns_ = true;
    partner_ = -1;
  }

  void undo() {
    QMenu* menu = openMenu("m5");
    menu->hide();
    if (!item(QStringLiteral("m5b"))->isEnabled()) return log(QStringLiteral("１つ前 is disabled"));
    log(QStringLiteral("１つ前"));
    ++undos_;
    item(QStringLiteral("m5b"))->trigger();
    // Leaves here because back() and pop_back() below must not be called on an empty vector.
    if (beforeRemovals_.empty())
      return expect(false, QStringLiteral("undo offered with nothing to undo"));
    const Blocks after = blocksOf(game());
    expect(after == beforeRemovals_.back(),
           QStringLiteral("undo gave %1, expected %2")
               .arg(describe(after), describe(beforeRemovals_.back())));
    // pickWaiting_ is left as it is: checkAll expects a block picked before the undo to be still
    // waiting after it. partner_ is dropped below, since it was chosen for the board before the
    // undo.
    beforeRemovals_.pop_back();
    expect(game().hint().b == kNoBlock, QStringLiteral("a hint pair is kept after undo"));
    hintShown_ = false;
    clockRuns_ = true;  // also out of a dead end: the game goes on
    partner_ = -1;
  }

  void hint(bool fromButton) {
    const Game& g = game();
    // Worked out before the action: a hint needs at least one removal since the deal and a stored
    // pair.
    const bool offered = g.moveNo() != 1 && g.hint().b != kNoBlock;
    if (fromButton) {
      log(QStringLiteral("Command3 (hint)"));
      QTest::mouseClick(command3_, Qt::LeftButton);
    } else {
      QMenu* menu = openMenu("m5");
      menu->hide();
      if (!item(QStringLiteral("m5a"))->isEnabled())
        return log(QStringLiteral("サーチ is disabled"));
      log(QStringLiteral("サーチ"));
      item(QStringLiteral("m5a"))->trigger();
    }
    // Nothing is noted when no hint was due, so checkAll reports any mark that appears all the
    // same.
    if (!offered) return;
    ++hints_;
    hintShown_ = true;
    // Stays set until the next deal, unlike hintShown_, which ends with the marks. expectedEntry
    // uses it to predict that a later win takes no place.
    hintUsed_ = true;
    hintA_ = g.hint().a;
    hintB_ = g.hint().b;
    expect(values_.searchUsed == 1, QStringLiteral("the hint did not set searchUsed"));
    expect(removable(blocksOf(g), hintA_, hintB_),
           QStringLiteral("the hint shows a pair that cannot go"));
  }
  void hintFromMenu() { hint(false); }
  void hintFromButton() { hint(true); }

  void chooseLevel() {
    const int i = below(kLevelCount);
    const int before = values_.level;
    log(QStringLiteral("level kyu_%1").arg(i));
    QMenu* menu = openMenu("m2");
    menu->hide();
    item(QStringLiteral("kyu_%1").arg(i))->trigger();
    expect(command1_->text() == kStartCaptions[i],
           QStringLiteral("Command1 reads ") + command1_->text());
    // Levels count from 1 and menu items from 0: item kyu_2 is level 3. Choosing another level
    // deals at once, while choosing the current one must leave the game untouched, so dealt is not
    // called and checkAll compares with the old account.
    if (i + 1 != before) dealt();
  }

  void chooseForm() {
    const int i = below(kFormCount);
    const int before = values_.exprForm;
    log(QStringLiteral("form en_%1").arg(i));
    QMenu* menu = openMenu("m4");
    menu->hide();
    item(QStringLiteral("en_%1").arg(i))->trigger();
    // Forms count from 0 like their menu items, so there is no shift here; otherwise the rule is
    // the one for levels.
    if (i != before) dealt();
  }

  void listFrom(bool clock) {
    const QList<Form3*> open = openLists();
    log(clock ? QStringLiteral("Command4 (list)") : QStringLiteral("一覧"));
    if (clock) {
      QTest::mouseClick(command4_, Qt::LeftButton);
    } else {
      QMenu* menu = openMenu("m1");
      menu->hide();
      item(QStringLiteral("m1c"))->trigger();
    }
    const QList<Form3*> now = openLists();
    expect(now.size() == 1 && !now[0]->isModal(), QStringLiteral("not one modeless list open"));
    // Compares the window pointers, so the list already open must stay and not be replaced by a
    // new one.
    if (!open.isEmpty()) expect(now == open, QStringLiteral("an open list was loaded again"));
    expect(values_.newTime == 0, QStringLiteral("the list opened to look has a new time"));
    if (!now.isEmpty())
      expect(!now[0]->entrySlot(), QStringLiteral("the list opened to look took an entry"));
  }
  void listFromMenu() { listFrom(false); }
  void listFromClock() { listFrom(true); }

  void closeList() {
    const QList<Form3*> open = openLists();
    if (open.isEmpty()) return press();
    static const ListAnswer ways[] = {ListAnswer::Back,        ListAnswer::Back,
                                      ListAnswer::CloseBox,    ListAnswer::CloseBox,
                                      ListAnswer::ClearCancel, ListAnswer::ClearOk};
    const ListAnswer way = ways[below(static_cast<int>(std::size(ways)))];
    log(QStringLiteral("leave the list by %1").arg(QString::fromUtf8(answerName(way))));
    if (way == ListAnswer::ClearOk || way == ListAnswer::ClearCancel)
      expectedSeen_ << QStringLiteral("確認");
    leaveList(open[0], way, QString());
    // Needed before the next check, which looks for any list among the children, hidden ones
    // included; without it the closed list would still be found while waiting for its deletion.
    settle();
    expect(form_.findChildren<Form3*>().isEmpty(),
           QStringLiteral("the list is still there after leaving it"));
    // A list opened to look has no new entry, so the file may change only through a confirmed
    // clearing; the time and category given here are not used.
    expectFile({way, std::nullopt, 0, 0, QString()});
  }

  void openHelp() {
    log(QStringLiteral("説明"));
    QMenu* menu = openMenu("m5");
    menu->hide();
    item(QStringLiteral("m5c"))->trigger();
    const auto helps = form_.findChildren<Form2*>();
    // Opening the help repeatedly must not pile up windows, whether the last one is still open or
    // was closed before.
    expect(helps.size() == 1 && helps[0]->isVisible(), QStringLiteral("not one help window shown"));
  }

  void closeHelp() {
    const auto helps = form_.findChildren<Form2*>();
    if (helps.isEmpty() || !helps[0]->isVisible()) return press();
    if (chance(0.5)) {
      log(QStringLiteral("help: 戻る"));
      QTest::mouseClick(helps[0]->findChild<QPushButton*>(QStringLiteral("Command1")),
                        Qt::LeftButton);
    } else {
      log(QStringLiteral("help: close box"));
      helps[0]->close();
    }
    settle();
    // Unlike the score list, a closed help window may remain as a hidden child, so only its
    // visibility is checked.
    for (Form2* help : form_.findChildren<Form2*>())
      expect(!help->isVisible(), QStringLiteral("the help window is still shown"));
  }

  // ---- After every step ----

  void checkAll() {
    const Game& g = game();
    expect(QApplication::activeModalWidget() == nullptr,
           QStringLiteral("a modal window is left open"));
    // Compares the whole sequence, so a missing box, an extra one and a wrong order all fail. A
    // win above the first level that ends in clearing gives いい, list, 確認.
    expect(modals_.seen == expectedSeen_, QStringLiteral("modal windows seen [%1], expected [%2]")
                                              .arg(modals_.seen.join(QStringLiteral(", ")),
                                                   expectedSeen_.join(QStringLiteral(", "))));
    checkButtons();
    if (g.dealt()) checkInvariants();

    expect(g.waitingPick() == (pickWaiting_ ? pickIndex_ : kNoBlock),
           QStringLiteral("waiting pick %1").arg(g.waitingPick()));
    for (int i = 0; i < kBlockCount; ++i) {
      const BlockButton* b = form_.block(i);
      const bool italic = pickWaiting_ && i == pickIndex_;
      const bool underlined = hintShown_ && (i == hintA_ || i == hintB_);
      expect(b->isItalic() == italic,
             QStringLiteral("block %1 italic: %2").arg(i).arg(b->isItalic()));
      expect(b->isUnderlined() == underlined,
             QStringLiteral("block %1 underlined: %2").arg(i).arg(b->isUnderlined()));
    }

    // After three removals moveNo is 4, and an undo takes it back to 3. Before the first deal and
    // after a win there is nothing to undo and it must be 1.
    expect(g.moveNo() == static_cast<int>(beforeRemovals_.size()) + 1,
           QStringLiteral("moveNo %1 with %2 removals to undo")
               .arg(g.moveNo())
               .arg(beforeRemovals_.size()));
    checkClock();
    for (int i = 0; i < kLevelCount; ++i)
      expect(item(QStringLiteral("kyu_%1").arg(i))->isChecked() == (i + 1 == values_.level),
             QStringLiteral("level check marks"));
    for (int i = 0; i < kFormCount; ++i)
      expect(item(QStringLiteral("en_%1").arg(i))->isChecked() == (i == values_.exprForm),
             QStringLiteral("form check marks"));
    checkRecordFile();
  }

  // A running clock shows the time since the deal at its next tick; a stopped
  // one stands at what it showed.
  void checkClock() {
    const Game& g = game();
    // The form's timer and the core's flag are separate, and both must agree with the account.
    expect(timer1_->isActive() == clockRuns_ && g.clockRunning() == clockRuns_,
           QStringLiteral("clock running: %1, expected %2").arg(timer1_->isActive()).arg(clockRuns_));
    if (timer1_->isActive()) {
      expect(timer1_->interval() == kClockInterval, QStringLiteral("clock interval"));
      // The signal is private to QTimer and cannot be emitted from here, so it is invoked by name.
      // The call is direct within one thread, so the elapsed time is up to date on the next line
      // without waiting for a real tick.
      QMetaObject::invokeMethod(timer1_, "timeout");  // a tick now
      const auto sinceDeal = static_cast<int32_t>(std::nearbyint(clock_.now - std::nearbyint(dealTime_)));
      expect(g.elapsedSeconds() == sinceDeal,
             QStringLiteral("%1 s elapsed, expected %2").arg(g.elapsedSeconds()).arg(sinceDeal));
    }
    const QString clock = command4_->text();
    expect(clock == QStringLiteral("Time: ") + QString::fromStdU32String(timeText(g.elapsedSeconds())) ||
               (!g.dealt() && clock == QStringLiteral("Time:  0:00:00")),
           QStringLiteral("the clock reads %1 at %2 s").arg(clock).arg(g.elapsedSeconds()));
  }

  // Every button shows exactly the core's board.
  void checkButtons() {
    const Game& g = game();
    for (int i = 0; i < kBlockCount; ++i) {
      const BlockButton* b = form_.block(i);
      const Cell& cell = g.cell(columnOf(i), rowOf(i));
      // The cases go from the widest to the narrowest: no deal yet, a row above those in play, an
      // empty cell, a block. Only the last has a text and a weight to compare; codes below 1 must
      // be shown in bold.
      if (!g.dealt()) {
        expect(b->isVisible() && b->text() == QStringLiteral(" %1").arg(i),
               QStringLiteral("numbered button %1 changed before the first deal").arg(i));
      } else if (rowOf(i) >= g.rowCount()) {
        expect(!b->isVisible(), QStringLiteral("block %1 above the play area is shown").arg(i));
      } else if (cell.code == EMPTY) {
        expect(!b->isVisible(), QStringLiteral("block %1 of an empty cell is shown").arg(i));
      } else {
        expect(b->isVisible(), QStringLiteral("block %1 of code %2 is hidden").arg(i).arg(cell.code));
        expect(b->text() == QString::fromStdU32String(cell.text),
               QStringLiteral("block %1 reads %2").arg(i).arg(b->text()));
        expect(b->isBold() == (cell.code < 1), QStringLiteral("block %1 of code %2 bold: %3")
                                                   .arg(i)
                                                   .arg(cell.code)
                                                   .arg(b->isBold()));
      }
    }
  }

  void checkInvariants() {
    for (const std::string& fault : testing::invariantFaults(game()))
      expect(false, QString::fromStdString(fault));
  }

  void checkRecordFile() {
    if (!QFile::exists(recordPath())) return;
    const QByteArray bytes = recordBytes();
    if (bytes.isEmpty()) return;  // created by the first opening, not saved yet
    if (bytes.size() != kRecordCount * kRecordSize)
      return expect(false, QStringLiteral("the record file has %1 bytes").arg(bytes.size()));
    // Accepted before the loop, because its times are 0 and the loop demands at least 1. Once a
    // time is saved, free places hold 3600 and pass.
    if (bytes == clearedFile()) return;
    for (int s = 0; s < kRecordCount; ++s) {
      const int16_t t = storedTime(bytes, s);
      expect(t >= 1 && t <= kFreeTime, QStringLiteral("record %1 holds time %2").arg(s + 1).arg(t));
      // The first place of each category has none above it; without this test slot 5 would be
      // compared with slot 4 of another category.
      if (s % 5 != 0)
        expect(storedTime(bytes, s - 1) <= t,
               QStringLiteral("record %1 is better than the one above").arg(s + 1));
    }
  }

  uint64_t seed_;
  // The order of the members matters. The form works with values_, gameRandom_ and clock_, so they
  // stand before it, are built earlier and are destroyed later, as is the directory with its
  // record file. modals_ comes after the form and stops answering before the form goes.
  QTemporaryDir dir_;
  ProgramValues values_;
  SplitMix64 gameRandom_;
  ManualClock clock_;
  Form1 form_;
  SplitMix64 player_;
  ModalAnswerer modals_;
  QWidget* client_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command4_ = nullptr;
  QTimer* timer1_ = nullptr;

  // What the player expects.
  bool clockRuns_ = false;
  bool pickWaiting_ = false;
  int pickIndex_ = 0;
  int partner_ = -1;  // the block the player means to take with the waiting pick
  bool hintShown_ = false;
  int hintA_ = 0, hintB_ = 0;
  bool hintUsed_ = false;  // in this deal, across restart and undo
  double dealTime_ = 0;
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

// The offscreen platform cannot raise windows or grab the keyboard for a
// menu; its notes about that say nothing about the program.
QtMessageHandler previousHandler = nullptr;
// Passes every other message on to the handler that was installed before, so real warnings stay
// visible. initTestCase stores that handler and cleanupTestCase puts it back.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support")))
    return;
  previousHandler(type, context, message);
}

}  // namespace

// Runs one soak for each data row. Every row builds a new Soak with its own window, directory and
// generators, so no seed depends on what an earlier one left behind.
class SoakTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    installFonts();
    previousHandler = qInstallMessageHandler(dropPlatformNotes);
  }
  void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

  void randomPlay_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("steps");
    bool ok = false;
    // Gives 0 when the variable is unset or not a number; 0 and negative values fall back to the
    // default below. ok is overwritten on the next line, so it tells only whether SOAK_SEED holds
    // a number, and that alone decides between one row and the three fixed seeds.
    const int steps = qEnvironmentVariableIntValue("SOAK_STEPS", &ok);
    const quint64 seed = qEnvironmentVariable("SOAK_SEED").toULongLong(&ok);
    if (ok) {
      QTest::newRow("SOAK_SEED") << seed << (steps > 0 ? steps : kDefaultSteps);
      return;
    }
    // Between them these win games at every level, 上級 included.
    for (quint64 s : {1ull, 8ull, 13ull})
      QTest::addRow("seed %llu", static_cast<unsigned long long>(s))
          << s << (steps > 0 ? steps : kDefaultSteps);
  }

  void randomPlay() {
    QFETCH(quint64, seed);
    QFETCH(int, steps);
    Soak soak(seed);
    const QString fault = soak.run(steps);
    // An empty text means that every step passed; otherwise it carries the seed, the step and the
    // last actions.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
