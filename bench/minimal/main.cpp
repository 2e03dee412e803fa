// The smallest Qt Widgets program of the game's shape, as a yardstick for
// start-up time and memory: a window, a menu bar of four menus, 64 buttons
// and a 200 ms timer.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("minimal-shape"));
  for (const char* title : {"A", "B", "C", "D"}) window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("item"));
  auto* client = new QWidget(&window);
  client->setFixedSize(535, 557);
  for (int i = 0; i < 64; ++i) {
    auto* button = new QPushButton(QString::number(i), client);
    button->setGeometry(8 + 130 * (i % 4), 8 + 33 * (i / 4), 130, 33);
  }
  window.setCentralWidget(client);
  QTimer timer;
  timer.start(200);
  window.show();
  return QApplication::exec();
}
