// The commands of the buttons and menus other than the blocks.

#include "soak.h"

#include <QTest>

#include "desktop/helpWindow.h"

namespace polkano::soak {

// Both routes end in dealt(), so a deal from the menu is held to the same checks as one from the
// button.
void Soak::deal(bool fromButton) {
  log(fromButton ? QStringLiteral("Command1 (deal)") : QStringLiteral("開始"));
  if (fromButton) {
    QTest::mouseClick(startButton_, Qt::LeftButton);
  } else {
    openMenu("m1");
    item(QStringLiteral("m1a"))->trigger();
  }
  dealt();
}

// Starts the player's expectations afresh, then checks the new board against the level and form in
// force. chooseLevel() and chooseForm() call it too. It may run only after a real deal, since it
// drops the undo boards and restarts the time of the deal.
void Soak::dealt() {
  ++deals_;
  const Game& g = game();
  pickWaiting_ = false;
  hintShown_ = false;
  hintUsed_ = false;
  clockRuns_ = true;
  partner_ = -1;
  beforeRemovals_.clear();
  dealTime_ = clock_.now;
  dealtPosition_ = blocksOf(g);
  const int rows = g.rowCount();
  expect(rows == rowCountForLevel(values_.level),
         QStringLiteral("rowCount does not match the level"));
  // Codes are signed, so code c is counted at index c + kMaxRows: pair 3 uses kMaxRows + 3 and
  // kMaxRows - 3 for its two forms. Codes whose size is outside 1 to rows are not counted.
  std::array<int, 2 * kMaxRows + 1> count{};
  for (const auto& col : dealtPosition_) {
    expect(static_cast<int>(col.size()) == rows, QStringLiteral("a dealt column is not full"));
    for (const auto& cell : col)
      if (std::abs(cell.code) >= 1 && std::abs(cell.code) <= rows)
        ++count[static_cast<size_t>(cell.code + kMaxRows)];
  }
  for (int j = 1; j <= rows; ++j)
    expect(count[static_cast<size_t>(kMaxRows + j)] == 2 &&
               count[static_cast<size_t>(kMaxRows - j)] == 2,
           QStringLiteral("pair %1 is not dealt twice in each form").arg(j));
  expect(g.moveNo() == 1 && !g.hintUsed(), QStringLiteral("a deal left moveNo or the hint used"));
  expect(formButton_->text() == QString::fromStdU32String(formLabel(values_.exprForm)),
         QStringLiteral("Command3 does not name the dealt form"));
}

// hintUsed_ and dealTime_ stay as they are: the same deal goes on, so an earlier hint still bars
// an entry in the list and the time won still counts from the deal.
void Soak::restart() {
  openMenu("m1");
  // Asked only after openMenu(), because opening the menu runs its enabling rules. A disabled item
  // ends the action with no expectation changed.
  if (!item(QStringLiteral("m1b"))->isEnabled()) return log(QStringLiteral("再開 is disabled"));
  log(QStringLiteral("再開"));
  ++restarts_;
  item(QStringLiteral("m1b"))->trigger();
  expect(blocksOf(game()) == dealtPosition_,
         QStringLiteral("restart did not bring back the deal"));
  // With no boards left here, an undo still offered right after a restart is reported as a fault.
  beforeRemovals_.clear();
  pickWaiting_ = false;
  hintShown_ = false;
  clockRuns_ = true;
  partner_ = -1;
}

void Soak::undo() {
  openMenu("m5");
  if (!item(QStringLiteral("m5b"))->isEnabled()) return log(QStringLiteral("１つ前 is disabled"));
  log(QStringLiteral("１つ前"));
  ++undos_;
  item(QStringLiteral("m5b"))->trigger();
  if (beforeRemovals_.empty())
    return expect(false, QStringLiteral("undo offered with nothing to undo"));
  const Blocks after = blocksOf(game());
  // The last board stored is the first to come back: after removals from boards A and then B, the
  // first undo must give B and, once B is popped, the next must give A.
  expect(after == beforeRemovals_.back(),
         QStringLiteral("undo gave %1, expected %2")
             .arg(describePosition(after), describePosition(beforeRemovals_.back())));
  beforeRemovals_.pop_back();
  expect(game().hint().b == kNoBlock, QStringLiteral("a hint pair is kept after undo"));
  hintShown_ = false;
  clockRuns_ = true;  // also out of a dead end: the game goes on
  partner_ = -1;
}

void Soak::hint(bool fromButton) {
  const Game& g = game();
  // Read before the command, which may change the state it depends on. At move 1, where every deal
  // starts, or with no pair found, the click or menu item is still tried but nothing is expected
  // of it as a hint.
  const bool offered = g.moveNo() != 1 && g.hint().b != kNoBlock;
  if (fromButton) {
    log(QStringLiteral("Command3 (hint)"));
    QTest::mouseClick(formButton_, Qt::LeftButton);
  } else {
    openMenu("m5");
    if (!item(QStringLiteral("m5a"))->isEnabled())
      return log(QStringLiteral("サーチ is disabled"));
    log(QStringLiteral("サーチ"));
    item(QStringLiteral("m5a"))->trigger();
  }
  if (!offered) return;
  ++hints_;
  hintShown_ = true;
  hintUsed_ = true;
  hintA_ = g.hint().a;
  hintB_ = g.hint().b;
  expect(g.hintUsed(), QStringLiteral("the hint did not mark the game"));
  expect(removable(blocksOf(g), hintA_, hintB_),
         QStringLiteral("the hint shows a pair that cannot go"));
}

void Soak::chooseLevel() {
  const int i = below(kLevelCount);
  const int before = values_.level;
  log(QStringLiteral("level kyu_%1").arg(i));
  openMenu("m2");
  item(QStringLiteral("kyu_%1").arg(i))->trigger();
  expect(startButton_->text() == kStartCaptions[i],
         QStringLiteral("Command1 reads ") + startButton_->text());
  // Item i stands for level i + 1: with level 3 in force, i = 2 keeps the game and its
  // expectations, while i = 0 must bring a new deal.
  if (i + 1 != before) dealt();
}

void Soak::chooseForm() {
  const int i = below(kFormCount);
  const int before = values_.exprForm;
  log(QStringLiteral("form en_%1").arg(i));
  openMenu("m4");
  item(QStringLiteral("en_%1").arg(i))->trigger();
  // Unlike levels, forms count from 0 just as the items do, so no offset is needed.
  if (i != before) dealt();
}

void Soak::listFrom(bool clock) {
  const QList<ScoreList*> open = openLists();
  log(clock ? QStringLiteral("Command4 (list)") : QStringLiteral("一覧"));
  if (clock) {
    QTest::mouseClick(clockButton_, Qt::LeftButton);
  } else {
    openMenu("m1");
    item(QStringLiteral("m1c"))->trigger();
  }
  const QList<ScoreList*> now = openLists();
  expect(now.size() == 1 && !now[0]->isModal(), QStringLiteral("not one modeless list open"));
  // This compares pointers, so the very same window must still be open, not a new one like it.
  if (!open.isEmpty()) expect(now == open, QStringLiteral("an open list was loaded again"));
  if (!now.isEmpty()) {
    expect(!now[0]->entrySlot(), QStringLiteral("the list opened to look took an entry"));
    auto* jikan9 = now[0]->findChild<QLabel*>(QStringLiteral("jikan9"));
    expect(jikan9 && jikan9->text() == QStringLiteral("0:00:00"),
           QStringLiteral("the list opened to look shows a time won"));
  }
}

void Soak::closeList() {
  const QList<ScoreList*> open = openLists();
  if (open.isEmpty()) return press();
  // Repeated entries are weights: two in six each for Back and the close box, one in six for each
  // clear answer. The name answers are absent because a list opened to look has no new entry.
  static const ListAnswer ways[] = {ListAnswer::Back,        ListAnswer::Back,
                                    ListAnswer::CloseBox,    ListAnswer::CloseBox,
                                    ListAnswer::ClearCancel, ListAnswer::ClearOk};
  const ListAnswer way = ways[below(static_cast<int>(std::size(ways)))];
  log(QStringLiteral("leave the list by %1").arg(QString::fromUtf8(answerName(way))));
  if (way == ListAnswer::ClearOk || way == ListAnswer::ClearCancel)
    expectedSeen_ << QStringLiteral("確認");
  leaveList(open[0], way, QString());
  // Carries out deferred deletions first; the check below also finds hidden lists, so one still
  // waiting to be deleted would count as a fault.
  settle();
  expect(form_.findChildren<ScoreList*>().isEmpty(),
         QStringLiteral("the list is still there after leaving it"));
  // Without an entry slot this can never count as a save, so the zero time and category are not
  // read.
  expectFile({way, std::nullopt, 0, 0, QString()});
}

void Soak::openHelp() {
  log(QStringLiteral("説明"));
  openMenu("m5");
  item(QStringLiteral("m5c"))->trigger();
  const auto helps = form_.findChildren<HelpWindow*>();
  // Hidden windows are found too, so a second window made beside a closed one fails here.
  expect(helps.size() == 1 && helps[0]->isVisible(), QStringLiteral("not one help window shown"));
}

void Soak::closeHelp() {
  const auto helps = form_.findChildren<HelpWindow*>();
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
  for (HelpWindow* help : form_.findChildren<HelpWindow*>())
    expect(!help->isVisible(), QStringLiteral("the help window is still shown"));
}

}  // namespace polkano::soak
