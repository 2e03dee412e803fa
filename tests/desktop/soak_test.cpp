// Soak test of the main window (see soak/soak.h). A failure prints the seed,
// the step and the last actions. SOAK_SEED and SOAK_STEPS run one other seed,
// or more steps, to look further.

#include <QTest>

#include "soak/soak.h"
#include "desktop/fonts.h"

using namespace polkano;

namespace {

// The offscreen platform cannot raise windows or grab the keyboard for a
// menu; its notes about that say nothing about the program.
QtMessageHandler previousHandler = nullptr;
void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support")))
    return;
  previousHandler(type, context, message);
}

}  // namespace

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
    const int steps = qEnvironmentVariableIntValue("SOAK_STEPS", &ok);
    const quint64 seed = qEnvironmentVariable("SOAK_SEED").toULongLong(&ok);
    if (ok) {
      QTest::newRow("SOAK_SEED") << seed << (steps > 0 ? steps : soak::kDefaultSteps);
      return;
    }
    // Between them these win games at every level, 上級 included.
    for (quint64 s : {1ull, 8ull, 13ull})
      QTest::addRow("seed %llu", static_cast<unsigned long long>(s))
          << s << (steps > 0 ? steps : soak::kDefaultSteps);
  }

  void randomPlay() {
    QFETCH(quint64, seed);
    QFETCH(int, steps);
    soak::Soak soak(seed);
    const QString fault = soak.run(steps);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
