#include "desktop/helpWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <algorithm>

#include "desktop/buttons.h"
#include "desktop/design.h"
#include "desktop/fonts.h"
#include "desktop/placement.h"
#include "desktop/toQString.h"
#include "desktop/twips.h"

namespace polkano {

namespace {

const layout::Window& kDesign = layout::helpWindow();

// The smallest size a text of the help shrinks to in a face that draws it
// larger than the design's.
constexpr qreal kSmallestPoints = 6;

// A label that wraps its text within its width. In the design's face its
// lines stand one em apart, the pitch the texts were set for (the face's
// own line spacing is larger and would push the last lines out of the
// label). Another face may draw taller glyphs: its lines stand as far apart
// as its ink is high, so that they never overlap, and its font shrinks
// until the paragraph fits its label.
class ParagraphLabel final : public QLabel {
 public:
  using QLabel::QLabel;

  // Fits the text into the room down to the next text, which may be less
  // than the label's own height.
  void fitText(int room) {
    if (hasDesignMetrics(font())) return;
    resize(width(), room);
    QFont f = font();
    while (f.pointSizeF() > kSmallestPoints && wrappedLines(text(), f, width()) * pitch(f) > room)
      f.setPointSizeF(f.pointSizeF() - 0.25);
    setFont(f);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const qreal linePitch = pitch(font());
    const bool design = hasDesignMetrics(font());
    const QRectF ink = QFontMetricsF(font()).tightBoundingRect(text());
    QTextLayout layout(text(), font(), this);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int row = 0;; ++row) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width());
      // The design's line boxes are centred on their pitch; another face's
      // ink fills its pitch from the top.
      line.setPosition(QPointF(
          0, design ? row * linePitch - (line.ascent() + line.descent() - linePitch) / 2
                    : row * linePitch - ink.top() - line.ascent()));
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
  }

 private:
  qreal pitch(const QFont& f) const {
    const qreal em = f.pointSizeF() * logicalDpiY() / 72.0;
    if (hasDesignMetrics(f)) return em;
    return std::max(em, QFontMetricsF(f).tightBoundingRect(text()).height());
  }
};

// A line of text (the title) in a face other than the design's, which may
// stand it lower: its label reaches down to the next text, and its font is
// smaller until the ink fits there.
void fitLine(QLabel* label, int room) {
  QFont f = label->font();
  if (hasDesignMetrics(f)) return;
  label->resize(label->width(), room);
  auto fits = [&] {
    const QFontMetricsF metrics(f);
    return metrics.horizontalAdvance(label->text()) <= label->width() &&
           metrics.ascent() + metrics.tightBoundingRect(label->text()).bottom() <= room;
  };
  while (f.pointSizeF() > kSmallestPoints && !fits()) f.setPointSizeF(f.pointSizeF() - 0.25);
  label->setFont(f);
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, kDialogWindow) {
  setObjectName(toQString(kDesign.name));
  setAttribute(Qt::WA_DeleteOnClose);
  keepRestored(this);
  setWindowTitle(toQString(kDesign.caption));
  const WindowScale scale = scaleToFit(QSize(px(kDesign.width), px(kDesign.height)), parent);
  setFixedSize(scale.px(kDesign.width), scale.px(kDesign.height));
  paintBackground(this, kDesign);

  auto makeLabel = [this, &scale](const layout::Control& design) {
    const QString text = toQString(design.caption);
    QLabel* label = design.wraps ? new ParagraphLabel(text, this) : new QLabel(text, this);
    applyDesign(label, design, scale);
    label->setAlignment(horizontalAlignment(design) | Qt::AlignTop);
    if (design.wraps) label->setWordWrap(true);
    if (design.sizedToText) label->adjustSize();
    return label;
  };
  // Another face than the design's may take the room down to the next text:
  // the next paragraph, or 戻る below the last.
  auto roomDownTo = [&scale](const layout::Control& design, std::string_view next) {
    return scale.px(std::min(design.place.height,
                             layout::control(kDesign, next).place.top - design.place.top));
  };
  // Label1 the title, Label2..4 the paragraphs, Label5 the credit, Command1 "戻る".
  const layout::Control& titleDesign = layout::control(kDesign, "Label1");
  fitLine(makeLabel(titleDesign),
          scale.px(layout::control(kDesign, "Label2").place.top - titleDesign.place.top));
  const char* const paragraphNames[] = {"Label2", "Label3", "Label4", "Command1"};
  // The paragraphs take the focus (a label draws no focus frame), so that a
  // screen reader reads them in order with Tab, and after them the keys.
  QWidget* previous = nullptr;
  for (int i = 0; i < 3; ++i) {
    const layout::Control& design = layout::control(kDesign, paragraphNames[i]);
    auto* paragraph = static_cast<ParagraphLabel*>(makeLabel(design));
    paragraph->fitText(roomDownTo(design, paragraphNames[i + 1]));
    paragraph->setFocusPolicy(Qt::TabFocus);
    if (previous) setTabOrder(previous, paragraph);
    previous = paragraph;
    paragraphs_[static_cast<size_t>(i)] = paragraph;
  }
  // The keys: a part that shows nothing (one transparent pixel in the
  // corner), only read.
  keyWords_ = new QLabel(this);
  keyWords_->setObjectName(QStringLiteral("keyWords"));
  keyWords_->setGeometry(0, 0, 1, 1);
  keyWords_->setFocusPolicy(Qt::TabFocus);
  // What the texts leave to the eye: how the game is played by keyboard and
  // heard, and what "~" means. A screen reader reads no description of a
  // label, so these words are the name of an added part of their own.
  keyWords_->setAccessibleName(toQString(words::helpKeyboardWords()));
  setTabOrder(previous, keyWords_);
  previous = keyWords_;
  makeLabel(layout::control(kDesign, "Label5"));

  QPushButton* back = makeButton(layout::control(kDesign, "Command1"), scale, this);
  connect(back, &QPushButton::clicked, this, &QWidget::hide);
  pressOnEnter(back);
  pressOnEscape(back);
  setTabOrder(previous, back);
  readFromStart();
}

void HelpWindow::readFromStart() { paragraphs_[0]->setFocus(Qt::OtherFocusReason); }

void HelpWindow::describeKeys(const std::vector<words::ItemKey>& keys) {
  keyWords_->setAccessibleName(toQString(words::helpKeyboardWords(keys)));
}

}  // namespace polkano
