#include "windows/scoreList.h"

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
#include "windows/timeText.h"
#include "windows/buttons.h"
#include "windows/design.h"
#include "windows/lineEditAccessible.h"
#include "windows/messageBox.h"
#include "windows/placement.h"
#include "windows/toQString.h"
#include "windows/spokenWords.h"
#include "windows/twips.h"

namespace polkano {

namespace {

const layout::Window& kDesign = layout::scoreList();

QString timeLabel(int seconds) { return toQString(timeText(seconds)); }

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
  setObjectName(fromUtf8(kDesign.name));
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
    auto* label = new QLabel(element == 0 ? fromUtf8(design.caption) : QString(), this);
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
  clearButton_->setAccessibleDescription(
      QStringLiteral("すべてのレベルと式の形の成績一覧を消去します。"));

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
    if (entrySlot_)
      nameLabels_[static_cast<size_t>(*entrySlot_ % kRanksPerCategory)]->setText(name);
  });
}

void ScoreList::load() {
  setWindowTitle(fromUtf8(kDesign.caption));
  category_ = category(values_.level, values_.exprForm);
  RecordSlots records = readRecords();  // only needed while loading: saving re-reads the file
  enterNewTime(records);
  showPrompt();
  levelLabel_->setText(toQString(levelName(values_.level)));
  formLabel_->setText(toQString(formLabel(values_.exprForm)));
  showTopFive(records);
  showOwnBest();
  describeForScreenReader(records);
  if (asksName())
    nameBox_->setFocus(Qt::OtherFocusReason);
  else
    backButton_->setFocus(Qt::OtherFocusReason);
}

// The labels stand in columns that a screen reader reads out of order, so
// the control that has the focus on opening reads the whole list, a row at
// a time, from the same data the labels show; the name box is named by its
// prompt, so that the rank comes first.
void ScoreList::describeForScreenReader(const RecordSlots& records) {
  QStringList rows;
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const RecordSlot shown = shownSlot(records, i);
    // The file pads a name with blanks, which are not read.
    const QString name = toQString(shown.name).trimmed();
    if (name.isEmpty() && shown.time == kFreeTime) {
      rows << QStringLiteral("%1位 なし").arg(i + 1);
      continue;
    }
    // A row without a name reads its rank and time.
    QStringList row = {QStringLiteral("%1位").arg(i + 1), name, spokenTime(shown.time)};
    row.removeAll(QString());
    rows << row.join(QLatin1Char(' '));
  }
  QStringList own;
  for (int i = 0; i < kOwnBestRanks; ++i) {
    const int16_t time = ownBestShown(i);
    own << (time == kFreeTime ? QStringLiteral("%1位 なし").arg(i + 1)
                              : QStringLiteral("%1位 %2").arg(i + 1).arg(spokenTime(time)));
  }
  // Rows are parted by blanks: a comma would be read out as its name.
  // Opened to look, there is no game of this time to speak of.
  const QString thisGame =
      thisTime() > 0 ? QStringLiteral("今回の記録 %1。").arg(spokenTime(thisTime())) : QString();
  const QString list =
      thisGame +
      QStringLiteral("%1 %2 の成績一覧：").arg(levelLabel_->text(), spokenExpression(formLabel_->text())) +
      rows.join(QLatin1Char(' ')) + QStringLiteral("。あなたの記録：") +
      own.join(QLatin1Char(' ')) + QStringLiteral("。");
  promptLabel_->setBuddy(nameBox_);
  nameBox_->setAccessibleName(promptLabel_->text());
  // The file keeps 10 bytes of a name in code page 932.
  nameBox_->setAccessibleDescription(
      QStringLiteral("名前は全角5文字（半角10文字）まで残ります。残せない文字は「?」になります。") + list);
  backButton_->setAccessibleDescription(asksName() ? QStringLiteral("名前を残して閉じます。") : list);
}

bool ScoreList::isRanked() const { return isRankedCategory(category_); }

int16_t ScoreList::thisTime() const { return win_ ? win_->recordedTime() : 0; }

bool ScoreList::asksName() const { return entrySlot_ && recordFile_->isWritable(); }

RecordSlots ScoreList::readRecords() {
  // The practice level keeps no records: its list shows free places only.
  if (!isRanked()) return RecordSlots{};
  RecordSlots records = recordFile_->loadRecords();
  // When the file beside the program is not used, the player learns where
  // the records go instead, so that a class's list does not vanish unseen.
  const QString besideName =
      QStringLiteral("プログラムのフォルダーにある %1 は").arg(QLatin1String(kRecordFileName));
  const QString keptElsewhere =
      recordFile_->isWritable()
          ? QStringLiteral("記録は次のファイルに保存されます。\n") +
                QDir::toNativeSeparators(QFile::decodeName(recordFile_->filePath()))
          : QStringLiteral("記録は保存されません。");
  switch (recordFile_->notice()) {
    case FileNotice::LinkNotFollowed:
      warn(besideName + QStringLiteral("、たどってよいリンクではないため、成績ファイルとして使いません。") +
           keptElsewhere);
      break;
    case FileNotice::NotAFile:
      warn(besideName + QStringLiteral("、ふつうのファイルではないため、成績ファイルとして使えません。") +
           keptElsewhere);
      break;
    case FileNotice::OtherNames:
      warn(QStringLiteral("成績ファイルにはほかの名前（ハードリンク）がついているため、"
                          "一覧を表示するだけで、記録は保存されません。"));
      break;
    case FileNotice::SharedUnusable:
      warn(QStringLiteral("共有の成績ファイル %1 を使えません。")
               .arg(QFile::decodeName(recordFile_->sharedFilePath())) +
           keptElsewhere);
      break;
    case FileNotice::SharedReadOnly:
      warn(QStringLiteral("記録を保存するには、グループ games に入っている必要があります。"));
      break;
    case FileNotice::None:
      if (!recordFile_->isOpen())
        warn(QStringLiteral("成績ファイルを開けません。記録は保存されません。"));
      break;
  }
  return records;
}

void ScoreList::enterNewTime(RecordSlots& records) {
  thisTimeLabel_->setText(timeLabel(thisTime()));
  // Without a file no name can be kept, but this run's own best still counts.
  if (win_)
    entrySlot_ = insertNewTime(*win_, values_.ownBest, recordFile_->isOpen() ? &records : nullptr);
  // A file that may only be read still shows where the time would stand; the
  // player is told at once that it cannot be kept, not asked for a name.
  if (entrySlot_ && !recordFile_->isWritable() && recordFile_->notice() != FileNotice::OtherNames &&
      recordFile_->notice() != FileNotice::SharedReadOnly)
    warn(QStringLiteral("成績ファイルに書き込めないため、今回の記録は保存されません。"));
}

void ScoreList::showPrompt() {
  promptLabel_->setVisible(asksName());
  nameBox_->setVisible(asksName());
  const int rank = entrySlot_ ? *entrySlot_ % kRanksPerCategory + 1 : 1;
  promptLabel_->setText(QStringLiteral(" %1番です。名前を入力して下さい。").arg(rank));
}

// The practice level has no list of its own: it shows free places.
RecordSlot ScoreList::shownSlot(const RecordSlots& records, int rank) const {
  return isRanked() ? records[static_cast<size_t>(firstSlot(category_) + rank)] : RecordSlot{};
}

int16_t ScoreList::ownBestShown(int rank) const {
  return isRanked() ? values_.ownBest[static_cast<size_t>(category_)][static_cast<size_t>(rank)]
                    : kFreeTime;
}

void ScoreList::showTopFive(const RecordSlots& records) {
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const auto n = static_cast<size_t>(i);
    const RecordSlot shown = shownSlot(records, i);
    rankLabels_[n]->setText(QStringLiteral(" %1").arg(i + 1));
    nameLabels_[n]->setText(toQString(shown.name));
    timeLabels_[n]->setText(timeLabel(shown.time));
  }
}

void ScoreList::showOwnBest() {
  for (int i = 0; i < kOwnBestRanks; ++i) {
    const auto n = static_cast<size_t>(i);
    // The first rank keeps its design text, a full-width "１".
    if (i > 0) ownRankLabels_[n]->setText(QStringLiteral(" %1").arg(i + 1));
    ownTimeLabels_[n]->setText(timeLabel(ownBestShown(i)));
  }
}

void ScoreList::back() {
  // Only a time that entered the top five at this opening is written, and
  // the player hears of every save that did not write it.
  const QPointer<ScoreList> alive(this);
  if (asksName()) {
    const std::u32string name = nameBox_->text().toStdU32String();
    switch (recordFile_->saveRecords(category_, thisTime(), name)) {
      case SaveResult::Saved: {
        // As the file keeps it: cut to its bytes, "?" for what it cannot hold.
        QString kept = QString::fromStdU32String(decodeName(encodeName(name)));
        while (kept.endsWith(QLatin1Char(' '))) kept.chop(1);  // the field's padding
        emit closedWithNote(kept.isEmpty() ? QStringLiteral("名前なしで記録しました。")
                                           : QStringLiteral("「%1」で記録しました。").arg(kept));
        break;
      }
      case SaveResult::NotInTopFive:
        warn(QStringLiteral(
            "ほかの記録が先に保存されたため、今回の記録は５位までに入りませんでした。"
            "名前と時間は記録されていません。"));
        break;
      case SaveResult::ReadOnly:
      case SaveResult::Failed:
        warn(QStringLiteral("成績を保存できませんでした。名前と時間は記録されていません。"));
        break;
    }
  }
  if (!alive) return;  // gone with the main window while its message was open
  recordFile_->close();
  close();
}

void ScoreList::clear() {
  const QPointer<ScoreList> alive(this);
  const auto answer = showMessageBox(this, QMessageBox::Question, QStringLiteral("確認"),
                                     QStringLiteral("成績一覧の名前と時間を消去しますか？"),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  if (!alive) return;  // gone while it asked: nothing is cleared
  if (answer == QMessageBox::Ok) {
    if (!recordFile_->isOpen()) recordFile_->loadRecords();  // not opened at the practice level
    if (recordFile_->clearRecords())
      emit closedWithNote(QStringLiteral("成績一覧を消去しました。すべてのレベルと式の形の記録が消えました。"));
    else
      warn(QStringLiteral("成績一覧を消去できませんでした。"));
    if (!alive) return;
  }
  recordFile_->close();
  close();
}

void ScoreList::warn(const QString& text) {
  showMessageBox(this, QMessageBox::Warning, QStringLiteral("結果一覧"), text);
}

void ScoreList::closeEvent(QCloseEvent* event) {
  // Whatever closes the window closes the file; the close box writes nothing.
  recordFile_->close();
  event->accept();
}

}  // namespace polkano
