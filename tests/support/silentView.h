#pragma once

#include "game/gameView.h"

namespace polkano::testing {

// A window that shows nothing, for running the core alone.
class SilentView final : public GameView {
 public:
  void showBlock(int, const Text&, BlockSide) override {}
  void hideBlock(int) override {}
  void markWaitingPick(int, bool) override {}
  void markHint(int, bool) override {}
  void setFormCaption(const Text&) override {}
  void setClockRunning(bool) override {}
  void showElapsed(int32_t) override {}
  void gameWon(const MoveRecord&, const WonGame&) override {}
  void deadEnd(const MoveRecord&) override {}
};

}  // namespace polkano::testing
