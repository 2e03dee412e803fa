#include "desktop/mainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "game/focusMoves.h"
#include "records/ranking.h"
#include "words/notes.h"
#include "words/spoken.h"
#include "words/timeText.h"
#include "desktop/announcer.h"
#include "desktop/blockButton.h"
#include "desktop/buttons.h"
#include "desktop/design.h"
#include "desktop/focusReports.h"
#include "desktop/helpWindow.h"
#include "desktop/menuAccessible.h"
#include "desktop/scoreList.h"
#include "desktop/messageBox.h"
#include "desktop/placement.h"
#include "desktop/toQString.h"
#include "desktop/twips.h"

namespace polkano {

namespace {

const layout::Window& kDesign = layout::mainWindow();
const qreal kButtonPoints = layout::control(kDesign, "Command1").font.points;

}  // namespace

MainWindow::MainWindow(ProgramValues& values, RandomSource& random, Clock& clock, QWidget* parent)
    : QMainWindow(parent),
      values_(values),
      game_(values, random, clock, *this),
      makeRecordFile_([] { return std::make_unique<RecordFile>(); }) {
  setObjectName(toQString(kDesign.name));
  setWindowTitle(toQString(kDesign.caption));
  // The menus first: the menu bar is part of the window that must fit the screen.
  buildMenus();
  designSize_ = QSize(px(kDesign.width), px(kDesign.height) + menuBar()->sizeHint().height());
  scale_ = scaleToFit(designSize_);
  buildControls();
  layOut();
  move(scale_.px(kDesign.screenPlace->left), scale_.px(kDesign.screenPlace->top));
  if (!scale_.isDesignSize()) moveInsideScreen(this);

  // The selection starts at 初級 and M(x+y) (the start values of the shared
  // values); nothing is dealt yet.
  levelItems_[static_cast<size_t>(values_.level - 1)]->setChecked(true);
  formItems_[static_cast<size_t>(values_.exprForm)]->setChecked(true);
}

MainWindow::~MainWindow() = default;

// Each control's design again at the scale; the refit to the real frame
// comes before any deal, so no block shows a mark to keep.
void MainWindow::layOut() {
  scale_.scaleDefaultFont(this);  // the menu bar's
  centralWidget()->setFixedSize(scale_.px(kDesign.width), scale_.px(kDesign.height));
  for (const Placed& placed : places_) applyDesign(placed.control, *placed.design, scale_, placed.element);
  for (QPushButton* button : {startButton_, formButton_, clockButton_, quitButton_})
    fitCaption(button, scale_.font(kButtonPoints).pointSizeF());
  // A fixed window: the blocks are laid out in pixels.
  setFixedSize(scale_.px(kDesign.width), scale_.px(kDesign.height) + menuBar()->sizeHint().height());
}

// The window manager tells the frame only once it has framed the window;
// until then the fit took a usual frame.
bool MainWindow::event(QEvent* event) {
  if (!frameFitted_ && (event->type() == QEvent::Show || event->type() == QEvent::Move))
    QTimer::singleShot(0, this, &MainWindow::fitRealFrame);
  return QMainWindow::event(event);
}

void MainWindow::fitRealFrame() {
  if (frameFitted_ || !isVisible() || frameGeometry() == geometry()) return;
  frameFitted_ = true;
  const WindowScale fitted = scaleToFit(designSize_, this);
  if (fitted.factor() < scale_.factor()) {
    scale_ = fitted;
    layOut();
  }
  keepFrameInsideScreen(this);
}

void MainWindow::buildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  paintBackground(client, kDesign);
  setCentralWidget(client);

  auto makeButton = [&](std::string_view name) {
    const layout::Control& design = layout::control(kDesign, name);
    QPushButton* button = polkano::makeButton(design, scale_, client);
    places_.push_back({button, &design, 0});
    return button;
  };
  startButton_ = makeButton("Command1");
  formButton_ = makeButton("Command3");
  clockButton_ = makeButton("Command4");
  quitButton_ = makeButton("Command5");
  // What the buttons do, for a screen reader; their captions say something else.
  startButton_->setAccessibleName(toQString(words::startButtonName(values_.level)));
  startButton_->setAccessibleDescription(utterance(words::startButtonWords()));
  formButton_->setAccessibleDescription(utterance(words::formButtonWords()));
  clockButton_->setAccessibleDescription(utterance(words::clockButtonWords()));
  clockButton_->setAccessibleName(toQString(words::clockButtonName(0)));
  quitButton_->setAccessibleDescription(utterance(words::quitButtonWords()));
  connect(startButton_, &QPushButton::clicked, this, whenFree(&MainWindow::deal));
  connect(formButton_, &QPushButton::clicked, this, whenFree(&MainWindow::showHint));
  connect(clockButton_, &QPushButton::clicked, this, whenFree(&MainWindow::openScoreList));
  connect(quitButton_, &QPushButton::clicked, this, whenFree(&MainWindow::endProgram));

  const layout::Control& blockDesign = layout::control(kDesign, "suu");
  for (int index = 0; index < kBlockCount; ++index) {
    auto* button = new BlockButton(index, client);
    places_.push_back({button, &blockDesign, index});
    button->setText(toQString(words::numberCaption(index)));
    connect(button, &BlockButton::picked, this, [this](int picked, PressedBy by) {
      if (!blockedByModal(this)) pickBlock(picked, by);
    });
    connect(button, &BlockButton::focusMoveAsked, this, &MainWindow::moveBlockFocus);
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

  announcer_ = new Announcer(client);
  reportBlockFocusAtRest();

  clockTimer_ = new QTimer(this);
  clockTimer_->setObjectName(QStringLiteral("Timer1"));
  connect(clockTimer_, &QTimer::timeout, this, [this] { game_.tick(); });
}

void MainWindow::buildMenus() {
  // What each item does, and the key the menu shows beside its caption (the
  // caption itself stays as it is). The keys work from the help and the list
  // opened to look as well; a modal window (the list after a win, a message
  // box) blocks them.
  struct Command {
    std::string_view item;
    QKeySequence key;
    void (MainWindow::*handler)();
    QAction* MainWindow::*member = nullptr;  // where the window keeps the item, if it does
  };
  const Command commands[] = {
      {"m1a", Qt::CTRL | Qt::Key_N, &MainWindow::deal},
      {"m1b", Qt::Key_F5, &MainWindow::restart, &MainWindow::restartItem_},
      {"m1c", Qt::CTRL | Qt::Key_H, &MainWindow::openScoreList},
      {"m1d", Qt::CTRL | Qt::Key_Q, &MainWindow::endProgram},
      // The hint bars the game from the records: its key is never a letter alone.
      {"m5a", Qt::CTRL | Qt::Key_F, &MainWindow::showHint, &MainWindow::hintItem_},
      {"m5b", Qt::CTRL | Qt::Key_Z, &MainWindow::undo, &MainWindow::undoItem_},
      {"m5c", Qt::Key_F1, &MainWindow::openHelp},
  };
  auto addItem = [](QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
  };

  for (const layout::Menu& design : layout::mainMenus()) {
    QMenu* menu = menuBar()->addMenu(toQString(design.caption));
    menu->setObjectName(toQString(design.name));
    menu->menuAction()->setObjectName(toQString(design.name));
    for (const layout::MenuItem& item : design.items) {
      if (item.isSeparator()) {
        menu->addSeparator()->setObjectName(toQString(item.name));
        continue;
      }
      QAction* action = addItem(menu, toQString(item.name), toQString(item.caption));
      for (const Command& command : commands) {
        if (command.item != item.name) continue;
        action->setShortcut(command.key);
        connect(action, &QAction::triggered, this, whenFree(command.handler));
        if (command.member) this->*command.member = action;
      }
    }
    // The level and form menus: one checkable item a level or a form.
    if (design.itemArray.empty()) continue;
    const bool levels = design.itemArray == "kyu";
    for (int i = 0; i < (levels ? kLevelCount : kFormCount); ++i) {
      QAction* item = addItem(menu, QStringLiteral("%1_%2").arg(toQString(design.itemArray)).arg(i),
                              toQString(levels ? levelName(i + 1) : formLabel(i)));
      item->setCheckable(true);
      connect(item, &QAction::triggered, this,
              whenFree([this, levels, i] { levels ? selectLevel(i) : selectForm(i); }));
      (levels ? levelItems_.data() : formItems_.data())[i] = item;
    }
  }
  // The enabling rules of the items, applied as their menus open.
  connect(findChild<QMenu*>(QStringLiteral("m1")), &QMenu::aboutToShow, this,
          &MainWindow::applyStartMenuRule);
  connect(findChild<QMenu*>(QStringLiteral("m5")), &QMenu::aboutToShow, this,
          &MainWindow::applyHelpMenuRules);
  makeMenusHeard(menuBar());

  // A key obeys its item's enabling rule at the moment of the press, as the
  // item does when its menu opens. Qt offers every key press to the focused
  // widget as a ShortcutOverride just before it looks for a shortcut, so the
  // rules are applied there (see eventFilter).
  qApp->installEventFilter(this);
}

std::function<void()> MainWindow::whenFree(std::function<void()> handler) {
  return [this, handler = std::move(handler)] {
    if (!blockedByModal(this)) handler();
  };
}

std::function<void()> MainWindow::whenFree(void (MainWindow::*handler)()) {
  return whenFree([this, handler] { (this->*handler)(); });
}

void MainWindow::applyStartMenuRule() { restartItem_->setEnabled(game_.canRestart()); }

void MainWindow::applyHelpMenuRules() {
  hintItem_->setEnabled(game_.canHint());
  undoItem_->setEnabled(game_.canUndo());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (widget->window() == this || widget->window()->parentWidget() == this)) {
      applyStartMenuRule();
      applyHelpMenuRules();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// The key of a disabled item does nothing and comes here unused: a player
// by ear, who does not see the item greyed out, hears why.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  const QKeySequence key(event->keyCombination());
  auto refused = [&](const QAction* item) { return !item->isEnabled() && key == item->shortcut(); };
  if (refused(hintItem_)) {
    showHint();
  } else if (refused(undoItem_)) {
    announcer_->announce(focusedControl(), toQString(words::undoRefusedNote()));
  } else if (refused(restartItem_)) {
    announcer_->announce(focusedControl(), toQString(words::restartRefusedNote()));
  } else if (event->key() == Qt::Key_T && event->modifiers() == Qt::NoModifier) {
    // The clock in words, wherever the focus is: its button reads its
    // digits with colons.
    announcer_->announce(focusedControl(), toQString(words::timeNote(game_.elapsedSeconds())));
  } else if (auto* here = qobject_cast<BlockButton*>(focusWidget());
             here && event->key() == Qt::Key_P && event->modifiers() == Qt::NoModifier) {
    // A step tells only the row or the column that changed: the whole place on demand.
    announcer_->announce(here, toQString(words::placeNote(here->index())));
  } else {
    QMainWindow::keyPressEvent(event);
  }
}

void MainWindow::selectLevel(int levelIndex) {
  for (QAction* item : levelItems_) item->setChecked(false);
  startButton_->setText(QString::fromStdU32String(startCaption(levelIndex + 1)));
  startButton_->setAccessibleName(toQString(words::startButtonName(levelIndex + 1)));
  fitCaption(startButton_, scale_.font(kButtonPoints).pointSizeF());
  levelItems_[static_cast<size_t>(levelIndex)]->setChecked(true);
  if (game_.selectLevel(levelIndex + 1)) tellDeal();
}

void MainWindow::selectForm(int formIndex) {
  const bool dealt = game_.selectForm(formIndex);
  markFormMenu();
  if (dealt) tellDeal();
}

// ---- The player's commands, as a screen reader hears them --------------------
//
// Each says what it did on the widget that has the focus afterwards (see
// Announcer); a block's own description then says where it stands and what
// it shows.

// What a block shows may change under the focus: a deal, a removal (the
// block above falls into its place), undo and restart tell it again after
// their notes.
bool MainWindow::isBlock(QWidget* control) { return qobject_cast<BlockButton*>(control) != nullptr; }

QWidget* MainWindow::focusedControl() {
  QWidget* here = focusWidget();
  if (!here || !centralWidget()->isAncestorOf(here))
    return startButton_;
  return here;
}

void MainWindow::deal() {
  game_.dealNewGame();
  tellDeal();
}

void MainWindow::tellDeal() {
  QWidget* here = focusedControl();
  announcer_->announce(here, toQString(words::dealNote(values_.level, values_.exprForm, game_.blocksLeft())),
                       isBlock(here));
}

// After a removal a mouse player finds the focus on the start button. A
// keyboard or screen reader player stays in the grid: on the start button
// the next Space would deal a new game and throw the position away. The
// block that takes the focus says what the removal took (and a dead end's
// stopped clock).
void MainWindow::pickBlock(int index, PressedBy by) {
  const PressOutcome press = game_.pressBlock(index);
  switch (press.kind) {
    case PressKind::Ignored:
      // Before the first deal a block shows only its number: the player
      // hears how to deal.
      if (!game_.dealt()) announcer_->announce(block(index), toQString(words::notDealtNote()));
      return;
    case PressKind::Picked:
      announcer_->announce(block(index), toQString(words::pickNote()));
      return;
    case PressKind::Dropped:
      announcer_->announce(block(index), toQString(words::dropNote()));
      return;
    case PressKind::Refused:
      announcer_->announce(block(index), toQString(words::refusalNote(press.waitingPick)));
      return;
    case PressKind::Removed: {
      if (press.then != AfterRemoval::GoesOn) showEnd(press.removal);
      // With what a win's list did, and a dead end's clock as it stopped.
      const std::string note = words::removalNote(press.removal, game_.blocksLeft(), listNote_,
                                                  press.then, game_.elapsedSeconds());
      listNote_.clear();
      // The styles draw the focus mark only once the keyboard has moved the
      // focus in the window; on an unmarked start button a Space would deal
      // a new game unseen.
      setAttribute(Qt::WA_KeyboardFocusChange);
      QWidget* next = by == PressedBy::Keyboard ? blockNear(index) : startButton_;
      announcer_->announce(next, toQString(note), isBlock(next));
      return;
    }
  }
}

void MainWindow::showHint() {
  const bool usedBefore = game_.hintUsed();
  const HintOutcome outcome = game_.showHint();
  const BlockPair pair = game_.hint();
  // The hint is told on its first block; why there is none where the focus is.
  announcer_->announce(outcome == HintOutcome::Shown ? block(pair.a) : focusedControl(),
                       toQString(words::hintNote(outcome, pair, !usedBefore)));
}

void MainWindow::undo() {
  const std::optional<UndoOutcome> undone = game_.undo();
  if (!undone) return;
  announcer_->announce(block(undone->removal.first.index),
                       toQString(words::undoNote(*undone, game_.blocksLeft())), true);
}

void MainWindow::restart() {
  const std::optional<RestartOutcome> restarted = game_.restart();
  if (!restarted) return;
  QWidget* here = focusedControl();
  announcer_->announce(here, toQString(words::restartNote(*restarted, game_.blocksLeft())),
                       isBlock(here));
}

void MainWindow::markFormMenu() {
  for (QAction* item : formItems_) item->setChecked(false);
  formItems_[static_cast<size_t>(values_.exprForm)]->setChecked(true);
}

void MainWindow::setRecordDirectories(const QString& programDir, const QString& userDir,
                                      const QString& sharedDir) {
  makeRecordFile_ = [programDir, userDir, sharedDir] {
    return std::make_unique<RecordFile>(QFile::encodeName(programDir).toStdString(),
                                        QFile::encodeName(userDir).toStdString(),
                                        QFile::encodeName(sharedDir).toStdString());
  };
}

void MainWindow::openScoreList() {
  if (scoreList_ && scoreList_->isVisible()) {  // open: only brought to the front, not reloaded
    bringToFront(scoreList_);
    return;
  }
  // Opened to look: no game to enter. It places itself beside this window.
  scoreList_ = new ScoreList(values_, makeRecordFile_(), std::nullopt, this);
  followScoreList();
  scoreList_->show();
}

void MainWindow::followScoreList() {
  connect(scoreList_.data(), &ScoreList::closedWithNote, this, [this](const QString& note) {
    // After a win the removal is told once the list has closed; this goes with it.
    if (scoreList_ && scoreList_->isModal()) {
      listNote_ = note.toStdString();
      return;
    }
    QTimer::singleShot(0, this, [this, note] { announcer_->announce(focusedControl(), note); });
  });
}

void MainWindow::openHelp() {
  if (!help_) {
    help_ = new HelpWindow(this);
    // Each item with a key of its own, as the menus show it.
    std::vector<words::ItemKey> keys;
    for (QAction* top : menuBar()->actions())
      for (QAction* item : top->menu()->actions())
        if (!item->shortcut().isEmpty())
          keys.push_back({item->text().toStdString(),
                          item->shortcut().toString(QKeySequence::NativeText).toStdString()});
    help_->describeKeys(keys);
    placeBesideOrOver(help_, this);
  }
  help_->readFromStart();
  bringToFront(help_);
}

void MainWindow::endProgram() {
  // Ends at once with every window; nothing is saved.
  QApplication::closeAllWindows();
  QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QApplication::quit();
}

// ---- GameView ---------------------------------------------------------------

void MainWindow::showBlock(int index, const Text& expression, BlockSide side) {
  block(index)->setVisible(true);
  block(index)->showExpression(toQString(expression), side);
}

void MainWindow::hideBlock(int index) {
  // Hidden with the focus, it would hand the focus to its neighbour in the
  // tab order, and the screen reader would read that one out of turn.
  if (block(index)->hasFocus()) announcer_->holdFocus();
  block(index)->setVisible(false);
}

void MainWindow::moveBlockFocus(int index, int columnStep, int rowStep) {
  const int target = blockToward(game_, index, columnStep, rowStep);
  if (target != kNoBlock)
    block(target)->takeFocusByStep(words::placeSaidAfterStep(index, target));
  else  // at an edge the focus stays, and the block says so
    announcer_->announce(block(index), toQString(words::edgeNote(columnStep, rowStep)));
}

void MainWindow::markWaitingPick(int index, bool on) { block(index)->setWaitingPick(on); }
void MainWindow::markHint(int index, bool on) { block(index)->setHint(on); }

void MainWindow::focusBlockNear(int index) { blockNear(index)->setFocus(Qt::OtherFocusReason); }

QWidget* MainWindow::blockNear(int index) const {
  const int nearest = polkano::blockNear(game_, index);
  if (nearest != kNoBlock) return block(nearest);
  return startButton_;
}
void MainWindow::setFormCaption(const Text& caption) {
  formButton_->setText(toQString(caption));
  // A screen reader reads the form in words, not "~" by its name.
  formButton_->setAccessibleName(toQString(words::spokenExpression(formButton_->text().toStdString())));
  fitCaption(formButton_, scale_.font(kButtonPoints).pointSizeF());
}
void MainWindow::showElapsed(int32_t seconds) {
  // Five ticks a second show the same second: repaint only on a change.
  const QString text = toQString(words::clockText(seconds));
  if (clockButton_->text() == text) return;
  clockButton_->setText(text);
  clockButton_->setAccessibleName(toQString(words::clockButtonName(seconds)));
  fitCaption(clockButton_, scale_.font(kButtonPoints).pointSizeF());
}

void MainWindow::setClockRunning(bool running) {
  if (!running) {
    clockTimer_->stop();
    return;
  }
  if (!clockTimer_->isActive() || clockTimer_->interval() != kClockInterval)
    clockTimer_->start(kClockInterval);
}

// The box opens on the removal that ended the game; its button, which the
// screen reader reads with the box, tells that removal and a win's time.
void MainWindow::showEndMessage(const words::Message& message, const std::string& okWords) {
  // Both carry the exclamation mark, the warning icon.
  showMessageBox(this, QMessageBox::Warning, toQString(message.title), toQString(message.text),
                 QMessageBox::Ok, QMessageBox::NoButton, toQString(okWords));
}

// The core only tells the end; pickBlock shows it once the press is done.
void MainWindow::gameWon(const MoveRecord&, const WonGame& win) { endingWin_ = win; }
void MainWindow::deadEnd(const MoveRecord&) { endingWin_.reset(); }

// A win shows its box and, at a ranked level, the score list that enters the
// time; a dead end its box, while its clock runs. Both are modal: the game
// goes on (a dead end's clock stops) when the player has closed them.
void MainWindow::showEnd(const MoveRecord& removal) {
  if (endingWin_) {
    const WonGame win = *endingWin_;
    endingWin_.reset();
    showEndMessage(words::winMessage(), words::winOkWords(removal, game_.blocksLeft(), win.seconds));
    // The practice level keeps no times.
    if (isRankedCategory(win.category)) openScoreListModal(win);
  } else {
    showEndMessage(words::deadEndMessage(), words::deadEndOkWords(removal, game_.blocksLeft()));
  }
  game_.endShown();
}

void MainWindow::openScoreListModal(const WonGame& win) {
  // A list left open to look at is closed (it holds no new entry), so that
  // the list loads again and enters the time just won.
  if (scoreList_) {
    scoreList_->close();
    delete scoreList_.data();
  }
  scoreList_ = new ScoreList(values_, makeRecordFile_(), win, this);
  followScoreList();
  scoreList_->setWindowModality(Qt::ApplicationModal);
  QEventLoop untilClosed;
  connect(scoreList_.data(), &QObject::destroyed, &untilClosed, &QEventLoop::quit);
  scoreList_->show();
  untilClosed.exec(QEventLoop::DialogExec);
}

}  // namespace polkano
