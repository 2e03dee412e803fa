/*
 * Sets up the Qt application with its icon and fonts, then builds the main window on state owned
 * by main and runs the event loop.
 */
#include <QApplication>
#include <QIcon>
#include <chrono>

#include "game/clock.h"
#include "game/random.h"
#include "shared/programValues.h"
#include "windows/fonts.h"
#include "windows/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("polkano"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.polkano.Polkano"));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addFile(QStringLiteral(":/icons/polkano-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  polkano::installFonts();

  polkano::ProgramValues values;
  polkano::SteadyClock clock;
  // One generator for the run, seeded once from the clock.
  polkano::SplitMix64 random(static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  // The window keeps a reference to values, so values must be declared earlier: locals are
  // destroyed in reverse order.
  polkano::Form1 form1(values, random, clock);
  form1.show();
  return QApplication::exec();
}
