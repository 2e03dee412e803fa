// What must hold after every step.

#include "soak.h"

#include <QApplication>
#include <cmath>

#include "desktop/blockButton.h"

namespace polkano::soak {

// Compares the running program with the model that the steps keep: windows seen, buttons, picks,
// hint, move number, clock, menu marks and record file. It mostly reads, but checkClock() sends a
// running clock a tick and brings the expected reading up to date, so a step must have set its
// fields before this is called.
void Soak::checkAll() {
  const Game& g = game();
  expect(QApplication::activeModalWidget() == nullptr,
         QStringLiteral("a modal window is left open"));
  expect(modals_.seen == expectedSeen_, QStringLiteral("modal windows seen [%1], expected [%2]")
                                            .arg(modals_.seen.join(QStringLiteral(", ")),
                                                 expectedSeen_.join(QStringLiteral(", "))));
  checkButtons();
  // The board invariants are asked for only once a deal has filled the board.
  if (g.dealt()) checkInvariants();

  expect(g.waitingPick() == (pickWaiting_ ? pickIndex_ : kNoBlock),
         QStringLiteral("waiting pick %1").arg(g.waitingPick()));
  for (int i = 0; i < kBlockCount; ++i) {
    const BlockButton* b = form_.block(i);
    // Italic marks the block waiting for its partner, underlining the two blocks of a hint while
    // it is shown; other blocks must have neither, so a mark left behind is caught as well.
    const bool italic = pickWaiting_ && i == pickIndex_;
    const bool underlined = hintShown_ && (i == hintA_ || i == hintB_);
    expect(b->isItalic() == italic,
           QStringLiteral("block %1 italic: %2").arg(i).arg(b->isItalic()));
    expect(b->isUnderlined() == underlined,
           QStringLiteral("block %1 underlined: %2").arg(i).arg(b->isUnderlined()));
  }

  // The move number counts from 1: after three removals it is 4, and after a win, which empties
  // the list, it is 1 again.
  expect(g.moveNo() == static_cast<int>(beforeRemovals_.size()) + 1,
         QStringLiteral("moveNo %1 with %2 removals to undo")
             .arg(g.moveNo())
             .arg(beforeRemovals_.size()));
  checkClock();
  // Levels count from 1 and their menu items from 0, so level 1 ticks kyu_0; the forms below count
  // from 0 on both sides.
  for (int i = 0; i < kLevelCount; ++i)
    expect(item(QStringLiteral("kyu_%1").arg(i))->isChecked() == (i + 1 == values_.level),
           QStringLiteral("level check marks"));
  for (int i = 0; i < kFormCount; ++i)
    expect(item(QStringLiteral("en_%1").arg(i))->isChecked() == (i == values_.exprForm),
           QStringLiteral("form check marks"));
  checkRecordFile();
}

void Soak::checkClock() {
  const Game& g = game();
  // The window's timer and the game's own flag must agree with the model, and so with each other.
  expect(clockTimer_->isActive() == clockRuns_ && g.clockRunning() == clockRuns_,
         QStringLiteral("clock running: %1, expected %2").arg(clockTimer_->isActive()).arg(clockRuns_));
  const QString clock = clockButton_->text();
  if (!g.dealt())
    return expect(clock == QStringLiteral("Time:  0:00:00"),
                  QStringLiteral("the clock reads %1 before the first deal").arg(clock));
  if (clockTimer_->isActive()) {
    expect(clockTimer_->interval() == kClockInterval, QStringLiteral("clock interval"));
    // Emitting the signal by hand updates the caption at once, so the check need not wait for an
    // interval to pass.
    QMetaObject::invokeMethod(clockTimer_, "timeout");  // a tick now
    clockShows_ = sinceDeal();
    clockMayShow_.reset();
  } else if (clockMayShow_ &&
             clockButton_->text() == QStringLiteral("Time: ") + hoursMinutesSeconds(*clockMayShow_)) {
    // A stopped clock may have ticked once more while a box was open. If the caption shows that
    // later reading it becomes the expected one; otherwise the earlier reading stays, and anything
    // else fails below.
    clockShows_ = *clockMayShow_;
  }
  // The second reading is allowed for one check only; from then on the stopped clock must keep the
  // value settled here.
  clockMayShow_.reset();
  expect(g.elapsedSeconds() == clockShows_,
         QStringLiteral("%1 s elapsed, expected %2").arg(g.elapsedSeconds()).arg(clockShows_));
  expect(clockButton_->text() == QStringLiteral("Time: ") + hoursMinutesSeconds(clockShows_),
         QStringLiteral("the clock reads %1, expected %2 s").arg(clockButton_->text()).arg(clockShows_));
}

void Soak::checkButtons() {
  const Game& g = game();
  for (int i = 0; i < kBlockCount; ++i) {
    const BlockButton* b = form_.block(i);
    // Looked up before the deal and the row are tested, so g.cell() has to accept the position of
    // any block, even above the play area.
    const Cell& cell = g.cell(columnOf(i), rowOf(i));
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
      // Codes below 1 are the bold ones; EMPTY has been dealt with above.
      expect(b->isBold() == (cell.code < 1), QStringLiteral("block %1 of code %2 bold: %3")
                                                 .arg(i)
                                                 .arg(cell.code)
                                                 .arg(b->isBold()));
    }
  }
}

// Each fault returned is reported as a failure of its own, so one step can show several.
void Soak::checkInvariants() {
  for (const std::string& fault : testing::invariantFaults(game()))
    expect(false, QString::fromStdString(fault));
}

void Soak::checkRecordFile() {
  // No file yet is a valid state, as is an empty one.
  if (!QFile::exists(recordPath())) return;
  const QByteArray bytes = recordBytes();
  if (bytes.isEmpty()) return;  // created by the first opening, not saved yet
  if (bytes.size() != kRecordCount * kRecordSize)
    return expect(false, QStringLiteral("the record file has %1 bytes").arg(bytes.size()));
  // A save writes only its category: a time of 0 (left by clearing, or the
  // zero bytes a short file was extended with) stays, and reads as a free place.
  auto timeAt = [&](int s) {
    const int16_t t = storedTime(bytes, s);
    // Without this a free place stored as 0 would fail the range test and seem better than the
    // time above it.
    return t == 0 ? kFreeTime : t;
  };
  for (int s = 0; s < kRecordCount; ++s) {
    const int16_t t = timeAt(s);
    expect(t >= 1 && t <= kFreeTime, QStringLiteral("record %1 holds time %2").arg(s + 1).arg(t));
    // Records stand in groups of five, best time first. The first of a group has nothing above it:
    // record 6 (s = 5) is not compared with record 5. Equal times pass.
    if (s % 5 != 0)
      expect(timeAt(s - 1) <= t,
             QStringLiteral("record %1 is better than the one above").arg(s + 1));
  }
}

}  // namespace polkano::soak
