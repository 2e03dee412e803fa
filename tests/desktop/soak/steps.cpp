// The walk: one random action after another, each checked.

#include "soak.h"

#include <QTest>

#include "watchdog.h"

namespace polkano::soak {

QString Soak::run(int steps) {
  if (!dir_.isValid() || !clockTimer_) return QStringLiteral("no test directory or no Timer1");
  if (!QTest::qWaitForWindowExposed(&form_)) return QStringLiteral("the window did not show");
  Watchdog watchdog(seed_);
  for (step_ = 0; step_ < steps; ++step_) {
    begin();
    act();
    settle();
    checkAll();
    watchdog.stepDone(step_ + 1);
    if (!problem_.isEmpty()) return report();
  }
  qInfo(
      "seed %llu: %d steps, %d removals, wins by level %d/%d/%d/%d, %d dead ends, "
      "%d undos, %d restarts, %d deals, %d hints, %d score lists answered, %d saved",
      static_cast<unsigned long long>(seed_), steps, removals_, wins_[0], wins_[1], wins_[2],
      wins_[3], deadEnds_, undos_, restarts_, deals_, hints_, listsAnswered_, saves_);
  return {};
}

void Soak::begin() {
  modals_.seen.clear();
  expectedSeen_.clear();
  answers_.clear();
  fileBefore_ = recordBytes();
  // The player takes up to two seconds per action, now and then much longer.
  clock_.now += 0.25 * below(9) + (below(400) == 0 ? 1000.0 : 0.0);
}

void Soak::settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Soak::act() {
  const Game& g = game();
  if (!g.dealt() && chance(0.1)) return deal(false);
  // A player at a dead end or in front of a cleared board mostly moves on.
  const Blocks position = blocksOf(g);
  if (g.dealt() && isCleared(position) && chance(0.3))
    return chance(0.5) ? chooseLevel() : deal(chance(0.5));
  if (g.dealt() && !isCleared(position) && removablePairs(position).empty() && chance(0.3))
    return chance(0.8) ? undo() : restart();
  // Shown a hint, a player sometimes takes back the last removal instead.
  if (hintShown_ && chance(0.1)) return undo();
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

void Soak::openMenu(const char* name) {
  auto* menu = form_.findChild<QMenu*>(QString::fromLatin1(name));
  menu->popup(form_.mapToGlobal(QPoint(20, 20)));
  expect(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000),
         QStringLiteral("menu %1 did not open").arg(QString::fromLatin1(name)));
  menu->hide();
}

}  // namespace polkano::soak
