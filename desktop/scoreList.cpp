#include "desktop/scoreList.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "records/recordFormat.h"
#include "words/listWords.h"
#include "words/spoken.h"
#include "words/timeText.h"
#include "words/utf8.h"
#include "desktop/buttons.h"
#include "desktop/design.h"
#include "desktop/lineEditAccessible.h"
#include "desktop/messageBox.h"
#include "desktop/placement.h"
#include "desktop/toQString.h"
#include "desktop/twips.h"

namespace polkano {

namespace {

const layout::Window& kDesign = layout::scoreList();

QString timeLabel(int seconds) { return toQString(words::timeText(seconds)); }

// The window's horizontal rules, its controls of the kind Line.
class ListLines final : public QWidget {
 public:
  ListLines(QWidget* parent, const WindowScale& scale) : QWidget(parent), scale_(scale) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const layout::Control& line : kDesign.controls) {
      if (line.kind != layout::Kind::Line) continue;
      const layout::Rect& at = line.place;
      painter.drawLine(scale_.px(at.left), scale_.px(at.top), scale_.px(at.left + at.width),
                       scale_.px(at.top + at.height));
    }
  }

 private:
  WindowScale scale_;
};

}  // namespace

ScoreList::ScoreList(ProgramValues& values, std::unique_ptr<RecordFile> recordFile,
             std::optional<WonGame> win, QWidget* parent)
    : QWidget(parent, kDialogWindow),
      values_(values),
      recordFile_(std::move(recordFile)),
      win_(win) {
  setObjectName(toQString(kDesign.name));
  setAttribute(Qt::WA_DeleteOnClose);
  keepRestored(this);
  scale_ = scaleToFit(QSize(px(kDesign.width), px(kDesign.height)), parent);
  installLineEditAccessibility();  // before the name box is asked anything
  buildControls();
  // Placed before it loads, so that a message of the load stands over it.
  if (parent) placeBesideOrOver(this, parent);
  load();
}

ScoreList::~ScoreList() = default;

void ScoreList::buildControls() {
  setFixedSize(scale_.px(kDesign.width), scale_.px(kDesign.height));
  paintBackground(this, kDesign);
  (new ListLines(this, scale_))->setGeometry(rect());

  // A label as designed; the later elements of an array start without text.
  auto makeLabel = [this](std::string_view name, int element = 0) {
    const layout::Control& design = layout::control(kDesign, name);
    auto* label = new QLabel(element == 0 ? toQString(design.caption) : QString(), this);
    applyDesign(label, design, scale_, element);
    label->setTextFormat(Qt::PlainText);  // names from the file or the name box are never markup
    label->setAlignment(horizontalAlignment(design) | Qt::AlignVCenter);
    return label;
  };
  auto makeButton = [this](std::string_view name) {
    return polkano::makeButton(layout::control(kDesign, name), scale_, this);
  };

  makeLabel("Label1");
  clearButton_ = makeButton("Command2");
  clearButton_->setAccessibleDescription(utterance(words::clearButtonWords()));

  levelLabel_ = makeLabel("kyub");
  formLabel_ = makeLabel("enz0");
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const auto n = static_cast<size_t>(i);
    rankLabels_[n] = makeLabel("jyun", i);
    nameLabels_[n] = makeLabel("namae", i);
    timeLabels_[n] = makeLabel("jikan", i);
  }

  makeLabel("Label3");
  for (int i = 0; i < kOwnBestRanks; ++i) {
    const auto n = static_cast<size_t>(i);
    ownRankLabels_[n] = makeLabel("jyun1", i);
    ownTimeLabels_[n] = makeLabel("jikan1", i);
  }

  makeLabel("Label2");
  thisTimeLabel_ = makeLabel("jikan9");
  promptLabel_ = makeLabel("Label6");

  nameBox_ = new QLineEdit(this);
  applyDesign(nameBox_, layout::control(kDesign, "Text1"), scale_);
  // No limit of its own (the file keeps 10 characters): a line edit takes
  // 32767 characters unless told otherwise. Telling it so anyway would move
  // its caret while the list loads, and a screen reader would take that for
  // the focus before the window has opened.

  backButton_ = makeButton("Command1");
  pressOnEnter(backButton_);
  pressOnEscape(backButton_);

  setTabOrder(nameBox_, backButton_);
  setTabOrder(backButton_, clearButton_);
  // Its own boxes block the list as well: a press that reached it then
  // (an accessibility action does) would close it under the open box.
  auto whenFree = [this](void (ScoreList::*handler)()) {
    return [this, handler] {
      if (!blockedByModal(this)) (this->*handler)();
    };
  };
  connect(backButton_, &QPushButton::clicked, this, whenFree(&ScoreList::back));
  connect(clearButton_, &QPushButton::clicked, this, whenFree(&ScoreList::clear));
  connect(nameBox_, &QLineEdit::returnPressed, this, whenFree(&ScoreList::back));
  connect(nameBox_, &QLineEdit::textChanged, this, [this](const QString& name) {
    if (!entrySlot_) return;
    const int rank = *entrySlot_ % kRanksPerCategory;
    nameLabels_[static_cast<size_t>(rank)]->setText(name);
    // "ここです！" no longer stands there: the reading says the name typed.
    topFive_[static_cast<size_t>(rank)].name = name.toStdString();
    nameRow(rank);
    describeForScreenReader();
  });
}

void ScoreList::load() {
  setWindowTitle(toQString(kDesign.caption));
  category_ = category(values_.level, values_.exprForm);
  RecordSlots records = readRecords();  // only needed while loading: saving re-reads the file
  enterNewTime(records);
  showPrompt();
  levelLabel_->setText(toQString(levelName(values_.level)));
  formLabel_->setText(toQString(formLabel(values_.exprForm)));
  // Read in words, as the reading and the menus say it, never "~" by its name.
  formLabel_->setAccessibleName(
      toQString(words::spokenExpression(words::utf8(formLabel(values_.exprForm)))));
  showTopFive(records);
  showOwnBest();
  describeForScreenReader();
  timeToKeep_ = asksName();
  if (asksName())
    nameBox_->setFocus(Qt::OtherFocusReason);
  else
    backButton_->setFocus(Qt::OtherFocusReason);
}

// The labels stand in columns that a screen reader reads out of order, so
// the control that has the focus on opening reads the whole list, a row at
// a time, from the same data the labels show; the name box is named by its
// prompt in words, so that the rank comes first (not labelled by the prompt
// itself, which a reader would read with its marks).
void ScoreList::describeForScreenReader() {
  std::vector<int16_t> own;
  for (int i = 0; i < kOwnBestRanks; ++i) own.push_back(ownBestShown(i));
  const std::string list =
      words::listReading(values_.level, values_.exprForm, topFive_, own, thisTime(), kFreeTime);
  nameBox_->setAccessibleDescription(utterance(words::nameBoxWords(list)));
  backButton_->setAccessibleDescription(utterance(words::backButtonWords(asksName(), list)));
}

bool ScoreList::isRanked() const { return isRankedCategory(category_); }

int16_t ScoreList::thisTime() const { return win_ ? win_->recordedTime() : 0; }

bool ScoreList::asksName() const { return entrySlot_ && recordFile_->isWritable(); }

RecordSlots ScoreList::readRecords() {
  // The practice level keeps no records: its list shows free places only.
  if (!isRanked()) return RecordSlots{};
  RecordSlots records = recordFile_->loadRecords();
  tellWhichFile();
  return records;
}

// When the file beside the program is not used, the player learns in one
// line why and which file the list shows instead, so that a class's list
// never vanishes unseen.
void ScoreList::tellWhichFile() {
  // The system's bytes of a path, as the player reads it.
  auto readable = [](const std::string& path) {
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path)))
        .toStdString();
  };
  const std::string shownIn = recordFile_->isOpen() ? readable(recordFile_->filePath()) : std::string();
  const std::string sharedPath = readable(recordFile_->sharedFilePath());
  switch (recordFile_->notice()) {
    case FileNotice::LinkNotFollowed:
      warn(words::linkNotFollowedWarning(kRecordFileName, shownIn));
      break;
    case FileNotice::NotAFile:
      warn(words::notAFileWarning(kRecordFileName, shownIn));
      break;
    case FileNotice::NoneBeside:
      warn(words::noneBesideWarning(kRecordFileName, shownIn));
      break;
    case FileNotice::Busy:
      warn(words::busyWarning(kRecordFileName, sharedPath, shownIn));
      break;
    case FileNotice::OtherNames:
      warn(words::otherNamesWarning());
      break;
    case FileNotice::SharedUnusable:
      warn(words::sharedUnusableWarning(sharedPath, shownIn));
      break;
    case FileNotice::SharedReadOnly:
      warn(words::sharedReadOnlyWarning());
      break;
    case FileNotice::None:
      if (!recordFile_->isOpen()) warn(words::notOpenWarning());
      break;
  }
}

void ScoreList::enterNewTime(RecordSlots& records) {
  thisTimeLabel_->setText(timeLabel(thisTime()));
  thisTimeLabel_->setAccessibleName(toQString(words::listTimeWords(thisTime(), 0)));
  // Without a file no name can be kept, but this run's own best still counts.
  if (win_)
    entrySlot_ = insertNewTime(*win_, values_.ownBest, recordFile_->isOpen() ? &records : nullptr);
  // A file that may only be read still shows where the time would stand; the
  // player is told at once that it cannot be kept, not asked for a name.
  if (entrySlot_ && !recordFile_->isWritable() && recordFile_->notice() != FileNotice::OtherNames &&
      recordFile_->notice() != FileNotice::SharedReadOnly)
    warn(words::readOnlyWarning());
}

void ScoreList::showPrompt() {
  promptLabel_->setVisible(asksName());
  nameBox_->setVisible(asksName());
  const int rank = entrySlot_ ? *entrySlot_ % kRanksPerCategory + 1 : 1;
  promptLabel_->setText(toQString(words::listPrompt(rank)));
  nameBox_->setAccessibleName(toQString(words::nameBoxName(rank)));
}

// The practice level has no list of its own: it shows free places.
RecordSlot ScoreList::shownSlot(const RecordSlots& records, int rank) const {
  return isRanked() ? records[static_cast<size_t>(firstSlot(category_) + rank)] : RecordSlot{};
}

int16_t ScoreList::ownBestShown(int rank) const {
  return isRanked() ? values_.ownBest[static_cast<size_t>(category_)][static_cast<size_t>(rank)]
                    : kFreeTime;
}

// A screen reader's review of the window reads the labels by their names:
// each as the list's reading says it, a free place's "1:00:00" as none.
void ScoreList::showTopFive(const RecordSlots& records) {
  topFive_.clear();
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const auto n = static_cast<size_t>(i);
    const RecordSlot shown = shownSlot(records, i);
    rankLabels_[n]->setText(toQString(words::numberCaption(i + 1)));
    nameLabels_[n]->setText(toQString(shown.name));
    timeLabels_[n]->setText(timeLabel(shown.time));
    topFive_.push_back({words::utf8(shown.name), shown.time});
    nameRow(i);
  }
}

void ScoreList::nameRow(int rank) {
  const auto n = static_cast<size_t>(rank);
  rankLabels_[n]->setAccessibleName(toQString(words::rankWords(rank + 1)));
  timeLabels_[n]->setAccessibleName(toQString(words::rowTimeWords(topFive_[n], kFreeTime)));
}

void ScoreList::showOwnBest() {
  for (int i = 0; i < kOwnBestRanks; ++i) {
    const auto n = static_cast<size_t>(i);
    // The first rank keeps its design text, a full-width "１".
    if (i > 0) ownRankLabels_[n]->setText(toQString(words::numberCaption(i + 1)));
    ownTimeLabels_[n]->setText(timeLabel(ownBestShown(i)));
    ownRankLabels_[n]->setAccessibleName(toQString(words::rankWords(i + 1)));
    ownTimeLabels_[n]->setAccessibleName(toQString(words::listTimeWords(ownBestShown(i), kFreeTime)));
  }
}

void ScoreList::back() {
  // Only a time that entered the top five at this opening is written, and
  // the player hears of every save that did not write it.
  const QPointer<ScoreList> alive(this);
  if (asksName()) {
    timeToKeep_ = false;  // saved, or the player is told why not
    const std::u32string name = nameBox_->text().toStdU32String();
    switch (recordFile_->saveRecords(category_, thisTime(), name)) {
      case SaveResult::Saved: {
        // The rank shown was the file's at the opening; another copy may
        // have saved a better time since.
        if (recordFile_->savedRank() != *entrySlot_ % kRanksPerCategory + 1)
          warn(words::rankChangedWarning(recordFile_->savedRank()));
        if (!alive) return;
        // As the file keeps it: cut to its bytes, "?" for what it cannot hold.
        emit closedWithNote(toQString(words::savedNote(words::utf8(decodeName(encodeName(name))))));
        break;
      }
      case SaveResult::NotInTopFive:
        warn(words::notInTopFiveWarning());
        break;
      case SaveResult::ReadOnly:
      case SaveResult::Failed:
        warn(words::saveFailedWarning());
        break;
    }
  }
  if (!alive) return;  // gone with the main window while its message was open
  recordFile_->close();
  close();
}

void ScoreList::clear() {
  const QPointer<ScoreList> alive(this);
  const words::Message question = words::clearQuestion();
  const auto answer = showMessageBox(this, QMessageBox::Question, toQString(question.title),
                                     toQString(question.text), QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel);
  if (!alive) return;  // gone while it asked: nothing is cleared
  if (answer == QMessageBox::Ok) {
    timeToKeep_ = false;  // gone with the rest, as the player hears
    // Not opened at the practice level: opened now, and told as at any opening.
    if (!recordFile_->isOpen()) {
      recordFile_->loadRecords();
      tellWhichFile();
      if (!alive) return;
    }
    if (recordFile_->clearRecords())
      emit closedWithNote(toQString(words::clearedNote()));
    else
      warn(words::clearFailedWarning());
    if (!alive) return;
  }
  recordFile_->close();
  close();
}

// The list's messages are titled with its own caption.
void ScoreList::warn(const std::string& text) {
  showMessageBox(this, QMessageBox::Warning, windowTitle(), toQString(text));
}

void ScoreList::closeEvent(QCloseEvent* event) {
  // Whatever closes the window closes the file; the close box (or 初期化
  // declined) writes nothing, and a player by ear hears that the time asked
  // for is lost.
  recordFile_->close();
  if (timeToKeep_) emit closedWithNote(toQString(words::notKeptNote()));
  timeToKeep_ = false;
  event->accept();
}

}  // namespace polkano
