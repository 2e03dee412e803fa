#include "windows/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "shared/timeText.h"
#include "windows/blockButton.h"
#include "windows/fonts.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/qtext.h"
#include "windows/twips.h"

namespace polkano {

namespace {

constexpr int kClientWidth = px(8025);   // 535
constexpr int kClientHeight = px(8355);  // 557
constexpr qreal kButtonPoints = 14.25;
const QColor kDarkGreen(0, 128, 0);

// The first block, suu(0): column 0, row 0.
constexpr int kBlockLeft = px(120), kBlockTop = px(7680);
constexpr int kBlockWidth = px(1950), kBlockHeight = px(495);

const char32_t* const kStartCaptions[kLevelCount] = {U"スタート：練習", U"スタート：初級",
                                                     U"スタート：中級", U"スタート:上級"};

}  // namespace

Form1::Form1(ProgramValues& values, RandomSource& random, Clock& clock, QWidget* parent)
    : QMainWindow(parent),
      values_(values),
      game_(values, random, clock, *this),
      makeRecordFile_([] { return std::make_unique<RecordFile>(); }) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("ポルカノ　展開・因数分解(制作：ポルカノ開発チーム)"));
  buildControls();
  buildMenus();
  // A fixed window: the blocks are laid out in pixels.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  move(px(690), px(630));

  // The selection starts at 初級 and M(x+y) (the start values of the shared
  // values); nothing is dealt yet.
  levelItems_[static_cast<size_t>(values_.level - 1)]->setChecked(true);
  formItems_[static_cast<size_t>(values_.exprForm)]->setChecked(true);
}

Form1::~Form1() = default;

void Form1::buildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(kClientWidth, kClientHeight);
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, kDarkGreen);
  client->setPalette(palette);
  setCentralWidget(client);

  const QFont buttonFont = gothicFont(kButtonPoints);
  auto makeButton = [&](const char* name, const QString& caption, int left, int top, int width) {
    auto* button = new QPushButton(caption, client);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(buttonFont);
    button->setGeometry(px(left), px(top), px(width), px(495));
    button->setAutoDefault(false);
    return button;
  };
  startButton_ = makeButton("Command1", QStringLiteral("スタート：初級"), 120, 120, 1935);
  formButton_ = makeButton("Command3", QStringLiteral("式の形"), 2280, 120, 1695);
  clockButton_ = makeButton("Command4", QStringLiteral("Time:  0:00:00"), 4920, 120, 2055);
  quitButton_ = makeButton("Command5", QStringLiteral("終了"), 7200, 120, 735);
  connect(startButton_, &QPushButton::clicked, this, [this] { game_.dealNewGame(); });
  connect(formButton_, &QPushButton::clicked, this, [this] { game_.showHint(); });
  connect(clockButton_, &QPushButton::clicked, this, &Form1::openScoreList);
  connect(quitButton_, &QPushButton::clicked, this, &Form1::endProgram);

  for (int index = 0; index < kBlockCount; ++index) {
    auto* button = new BlockButton(index, client);
    button->setFont(buttonFont);
    const int column = columnOf(index), row = rowOf(index);
    button->setGeometry(kBlockLeft + column * kBlockWidth, kBlockTop - row * kBlockHeight,
                        kBlockWidth, kBlockHeight);
    button->setText(QStringLiteral(" %1").arg(index));
    connect(button, &BlockButton::picked, this, [this](int i, PressedBy by) {
      lastPress_ = by;
      game_.pressBlock(i);
    });
    connect(button, &BlockButton::focusMoveAsked, this, &Form1::moveBlockFocus);
    blocks_[static_cast<size_t>(index)] = button;
  }

  QWidget::setTabOrder(startButton_, formButton_);
  QWidget::setTabOrder(formButton_, clockButton_);
  QWidget* previous = clockButton_;
  for (BlockButton* button : blocks_) {
    QWidget::setTabOrder(previous, button);
    previous = button;
  }
  QWidget::setTabOrder(previous, quitButton_);

  clockTimer_ = new QTimer(this);
  clockTimer_->setObjectName(QStringLiteral("Timer1"));
  connect(clockTimer_, &QTimer::timeout, this, [this] { game_.tick(); });
}

void Form1::buildMenus() {
  auto addMenu = [this](const char* name, const QString& title) {
    QMenu* menu = menuBar()->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };
  // The menu shows an item's key beside its caption; the caption itself stays as it is.
  auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                        const QKeySequence& key = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
  };
  auto addSeparator = [](QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
  };

  QMenu* m1 = addMenu("m1", QStringLiteral("スタート"));
  connect(addItem(m1, "m1a", QStringLiteral("開始"), Qt::CTRL | Qt::Key_N), &QAction::triggered, this,
          [this] { game_.dealNewGame(); });
  restartItem_ = addItem(m1, "m1b", QStringLiteral("再開"), Qt::Key_F5);
  connect(restartItem_, &QAction::triggered, this, [this] { game_.restart(); });
  addSeparator(m1, "s1");
  connect(addItem(m1, "m1c", QStringLiteral("一覧"), Qt::CTRL | Qt::Key_H), &QAction::triggered, this,
          &Form1::openScoreList);
  addSeparator(m1, "s2");
  connect(addItem(m1, "m1d", QStringLiteral("終了"), Qt::CTRL | Qt::Key_Q), &QAction::triggered, this,
          &Form1::endProgram);
  connect(m1, &QMenu::aboutToShow, this, &Form1::applyStartMenuRule);

  QMenu* m2 = addMenu("m2", QStringLiteral("レベル"));
  for (int i = 0; i < kLevelCount; ++i) {
    QAction* item = addItem(m2, "", toQString(levelName(i + 1)));
    item->setObjectName(QStringLiteral("kyu_%1").arg(i));
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, i] { selectLevel(i); });
    levelItems_[static_cast<size_t>(i)] = item;
  }

  QMenu* m4 = addMenu("m4", QStringLiteral("式の形"));
  for (int i = 0; i < kFormCount; ++i) {
    QAction* item = addItem(m4, "", toQString(formLabel(i)));
    item->setObjectName(QStringLiteral("en_%1").arg(i));
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, i] { selectForm(i); });
    formItems_[static_cast<size_t>(i)] = item;
  }

  QMenu* m5 = addMenu("m5", QStringLiteral("ヘルプ"));
  hintItem_ = addItem(m5, "m5a", QStringLiteral("サーチ"), Qt::Key_H);
  connect(hintItem_, &QAction::triggered, this, [this] { game_.showHint(); });
  undoItem_ = addItem(m5, "m5b", QStringLiteral("１つ前"), Qt::CTRL | Qt::Key_Z);
  connect(undoItem_, &QAction::triggered, this, [this] { game_.undo(); });
  addSeparator(m5, "s3");
  connect(addItem(m5, "m5c", QStringLiteral("説明"), Qt::Key_F1), &QAction::triggered, this,
          &Form1::openHelp);
  connect(m5, &QMenu::aboutToShow, this, &Form1::applyHelpMenuRules);

  // A key obeys its item's enabling rule at the moment of the press, as the
  // item does when its menu opens. Qt offers every key press to the focused
  // widget as a ShortcutOverride just before it looks for a shortcut, so the
  // rules are applied there (see eventFilter).
  qApp->installEventFilter(this);
}

void Form1::applyStartMenuRule() { restartItem_->setEnabled(game_.canRestart()); }

void Form1::applyHelpMenuRules() {
  hintItem_->setEnabled(game_.canHint());
  undoItem_->setEnabled(game_.canUndo());
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      applyStartMenuRule();
      applyHelpMenuRules();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void Form1::selectLevel(int levelIndex) {
  for (QAction* item : levelItems_) item->setChecked(false);
  startButton_->setText(QString::fromStdU32String(kStartCaptions[levelIndex]));
  levelItems_[static_cast<size_t>(levelIndex)]->setChecked(true);
  game_.selectLevel(levelIndex + 1);
}

void Form1::selectForm(int formIndex) {
  game_.selectForm(formIndex);  // deals when the form changed
  markFormMenu();
}

void Form1::markFormMenu() {
  for (QAction* item : formItems_) item->setChecked(false);
  formItems_[static_cast<size_t>(values_.exprForm)]->setChecked(true);
}

void Form1::setRecordDirectories(const QString& programDir, const QString& userDir) {
  makeRecordFile_ = [programDir, userDir] {
    return std::make_unique<RecordFile>(QFile::encodeName(programDir), QFile::encodeName(userDir));
  };
}

void Form1::openScoreList() {
  values_.newTime = 0;
  if (scoreList_ && scoreList_->isVisible()) {  // open: only brought to the front, not reloaded
    scoreList_->raise();
    scoreList_->activateWindow();
    return;
  }
  scoreList_ = new Form3(values_, makeRecordFile_(), this);
  placeOverMe(scoreList_);
  scoreList_->show();
}

void Form1::placeOverMe(QWidget* window) const {
  window->move(geometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

void Form1::openHelp() {
  if (!help_) {
    help_ = new Form2(this);
    placeOverMe(help_);
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void Form1::endProgram() {
  // Ends at once with every window; nothing is saved.
  QApplication::closeAllWindows();
  QApplication::quit();
}

void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  QApplication::quit();
}

// ---- GameView ---------------------------------------------------------------

void Form1::showBlock(int index, const Text& expression, BlockForm form) {
  block(index)->setVisible(true);
  block(index)->showExpression(toQString(expression), form);
}

void Form1::hideBlock(int index) { block(index)->setVisible(false); }

void Form1::moveBlockFocus(int index, int columnStep, int rowStep) {
  auto shown = [this](int column, int row) {
    return column >= 0 && column < kPlayColumns && row >= 0 && row < kMaxRows &&
           block(blockIndex(column, row))->isVisible();
  };
  int column = columnOf(index), row = rowOf(index);
  if (rowStep != 0) {
    if (shown(column, row + rowStep)) block(blockIndex(column, row + rowStep))->setFocus();
    return;
  }
  // Sideways: the nearest column that has blocks, at the same row or, in a
  // shorter column, at its top block.
  for (column += columnStep; column >= 0 && column < kPlayColumns; column += columnStep) {
    int target = row;
    while (target >= 0 && !shown(column, target)) --target;
    if (target >= 0) {
      block(blockIndex(column, target))->setFocus();
      return;
    }
  }
}

void Form1::markWaitingPick(int index, bool on) { block(index)->setWaitingPick(on); }
void Form1::markHint(int index, bool on) { block(index)->setHint(on); }

// After a mouse press the focus goes to the start button. A keyboard or
// screen reader player stays in the grid: on the start button the next Space
// would deal a new game and throw the position away.
void Form1::placeFocusAfterRemoval(int pressedIndex) {
  if (lastPress_ == PressedBy::Keyboard)
    focusBlockNear(pressedIndex);
  else
    startButton_->setFocus(Qt::OtherFocusReason);
}

void Form1::focusBlockNear(int index) {
  // Nearest by distance in cells; on a tie the same column first, then the
  // lower and the left block.
  BlockButton* nearest = nullptr;
  int best = 0;
  for (int i = 0; i < kBlockCount; ++i) {
    if (!block(i)->isVisible()) continue;
    const int dc = columnOf(i) - columnOf(index), dr = rowOf(i) - rowOf(index);
    const int distance = (dc * dc + dr * dr) * 4 + (dc != 0 ? 1 : 0);
    if (!nearest || distance < best) {
      nearest = block(i);
      best = distance;
    }
  }
  if (nearest)
    nearest->setFocus(Qt::OtherFocusReason);
  else
    startButton_->setFocus(Qt::OtherFocusReason);
}
void Form1::setFormCaption(const Text& caption) { formButton_->setText(toQString(caption)); }
void Form1::showElapsed(int32_t seconds) {
  // Five ticks a second show the same second: repaint only on a change.
  const QString text = QStringLiteral("Time: ") + toQString(timeText(seconds));
  if (clockButton_->text() != text) clockButton_->setText(text);
}

void Form1::setClockRunning(bool running) {
  if (!running) {
    clockTimer_->stop();
    return;
  }
  if (!clockTimer_->isActive() || clockTimer_->interval() != kClockInterval)
    clockTimer_->start(kClockInterval);
}

void Form1::showMessage(const Text& text, const Text& title, MessageIcon) {
  // The exclamation mark is the warning icon.
  QMessageBox box(QMessageBox::Warning, toQString(title), toQString(text), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("messageBox"));
  box.exec();
}

void Form1::openScoreListModal() {
  // A list left open to look at is closed (it holds no new entry), so that
  // the list loads again and enters the time just won.
  if (scoreList_) {
    scoreList_->close();
    delete scoreList_.data();
  }
  scoreList_ = new Form3(values_, makeRecordFile_(), this);
  scoreList_->setWindowModality(Qt::ApplicationModal);
  placeOverMe(scoreList_);
  QEventLoop untilClosed;
  connect(scoreList_.data(), &QObject::destroyed, &untilClosed, &QEventLoop::quit);
  scoreList_->show();
  untilClosed.exec(QEventLoop::DialogExec);
}

}  // namespace polkano
