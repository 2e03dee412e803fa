#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <chrono>

#include "game/clock.h"
#include "game/random.h"
#include "catalogue/runValues.h"
#include "desktop/fonts.h"
#include "desktop/loadPlaces.h"
#include "desktop/mainWindow.h"
#include "desktop/qtTranslations.h"
#include "desktop/screenReader.h"

int main(int argc, char* argv[]) {
  // The game takes no command line: Qt sees only the program's name, so no
  // option can change the platform, the style or anything else.
  static int qtArgc = 1;
  static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("polkano"), nullptr};
  polkano::prepareAccessibility();
  polkano::restrictLibrarySearch();
  QApplication app(qtArgc, qtArgv);
  polkano::restrictPluginPlaces();
  QApplication::setApplicationName(QStringLiteral("polkano"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.polkano.Polkano"));
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128})
    icon.addFile(QStringLiteral(":/icons/polkano-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  const bool japaneseFace = polkano::installFonts();
  polkano::installQtTexts();

  polkano::ProgramValues values;
  polkano::SteadyClock clock;
  // One generator for the run, seeded once from the clock.
  polkano::SplitMix64 random(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  polkano::MainWindow form1(values, random, clock);
  form1.show();
  // Once, at start, in whatever face there is.
  if (!japaneseFace)
    QTimer::singleShot(0, &form1, [&form1] { polkano::tellMissingJapaneseFace(&form1); });
  return QApplication::exec();
}
