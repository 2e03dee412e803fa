// Qt Test's watchdog ends a suite whose test function runs longer than
// QTEST_FUNCTION_TIMEOUT, naming the function; its own default is five
// minutes. Each suite sets its own bound before main, so that a run by hand
// has it too; the environment may still ask for longer.

#include <QByteArray>
#include <QtGlobal>

namespace {

const bool functionTimeoutSet = [] {
  if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(FUNCTION_TIMEOUT_SECONDS * 1000));
  return true;
}();

}  // namespace
