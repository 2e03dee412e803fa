// The screen reader switch of the AT-SPI desktops: the property
// ScreenReaderEnabled of org.a11y.Status on the accessibility bus launcher
// (session bus name org.a11y.Bus, object /org/a11y/bus), which a screen
// reader sets while it runs.
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include "desktop/screenReader.h"

namespace polkano {

namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kScreenReaderEnabled = QStringLiteral("ScreenReaderEnabled");

// Receives the bus's answers (QtDBus calls back by slot name only).
class StatusListener final : public QObject {
  Q_OBJECT
 public:
  explicit StatusListener(ScreenReader* reader) : QObject(reader), reader_(reader) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // Asked without waiting, so that the window opens at once.
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    get << kStatus << kScreenReaderEnabled;
    bus.callWithCallback(get, this, SLOT(answered(QDBusMessage)));
  }

 private slots:
  void answered(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
      reader_->setRunning(reply.arguments().first().value<QDBusVariant>().variant().toBool());
  }
  void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface == kStatus && changed.contains(kScreenReaderEnabled))
      reader_->setRunning(changed.value(kScreenReaderEnabled).toBool());
  }

 private:
  ScreenReader* reader_;
};

}  // namespace

void ScreenReader::prepareAccessibility() {
  // Qt serves the tree only when the switch was on at its start; told to
  // serve it always, it connects to the accessibility bus whenever there is
  // one, and a screen reader that starts later finds the game. Tools that
  // do not listen cost nothing but that connection.
  if (qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArrayLiteral("1"));
}

ScreenReader::ScreenReader(QObject* parent) : QObject(parent) { new StatusListener(this); }

}  // namespace polkano

#include "screenReader_atspi.moc"
