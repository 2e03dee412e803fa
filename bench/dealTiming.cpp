// Times a 15-row deal in the real main window: from the press on the start
// button until the last caption is set. Prints the median and the spread.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QAction>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/clock.h"
#include "game/random.h"
#include "desktop/fonts.h"
#include "desktop/mainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  polkano::installFonts();
  polkano::ProgramValues values;
  polkano::SteadyClock clock;
  polkano::SplitMix64 random(12345);
  polkano::MainWindow form(values, random, clock);
  form.show();
  QApplication::processEvents();
  form.findChild<QAction*>(QStringLiteral("kyu_3"))->trigger();
  form.findChild<QAction*>(QStringLiteral("en_4"))->trigger();
  auto* start = form.findChild<QPushButton*>(QStringLiteral("Command1"));

  std::vector<double> ms;
  for (int i = 0; i < 200; ++i) {
    QElapsedTimer t;
    t.start();
    start->click();
    ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    QApplication::processEvents();  // let the window repaint between deals
  }
  std::sort(ms.begin(), ms.end());
  std::printf("15-row deal in the window: median %.3f ms, min %.3f ms, p90 %.3f ms, max %.3f ms (%zu deals)\n",
              ms[ms.size() / 2], ms.front(), ms[ms.size() * 9 / 10], ms.back(), ms.size());
  return 0;
}
