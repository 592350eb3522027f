// The stop-name strip: showing a name, drawing its characters as dots and scrolling long names.
#include "chimei_ctl_a.h"

#include <algorithm>

#include "dot16_glyph.h"
#include "platform/cp932.h"
#include "platform/event_clock.h"
#include "scroll_pacer.h"

namespace stopname {

namespace {

constexpr int kWindowHeight = platform::kStripRect.height();
constexpr QSize kSunkenWindow(kStripWidth, 195);
constexpr QSize kFlatWindow(35, 185);

constexpr double kSpeedDivisor = 200.0;

const QString kBackColorName = QStringLiteral("BackColor");
const QString kForeColorName = QStringLiteral("ForeColor");
const QString kSpeedName = QStringLiteral("Speed");
const QString kScrollStartWaitName = QStringLiteral("ScrollStartWait");
const QString kModeName = QStringLiteral("Mode");
const QString kAppearanceName = QStringLiteral("Appearance");
const QString kFontModeName = QStringLiteral("FontMode");
const QString kFontBoldName = QStringLiteral("FontBold");

}  // namespace

ChimeiCtl_A::ChimeiCtl_A(QWidget* parent)
    : QWidget(parent),
      picture2_(new StripWindow(this)),
      picture1_(new StripPicture(picture2_->ClientArea())) {
  resize(kStripWidth, kWindowHeight);
  picture2_->ResizeDesign(QSize(kStripWidth, kWindowHeight));
  picture1_->SetBackColor(kDefaultBackColor);
  picture1_->SetForeColor(kDefaultForeColor);
  picture2_->SetBackColor(picture1_->BackColor());
  picture2_->SetAppearance(kDefaultAppearance);
}

ChimeiCtl_A::~ChimeiCtl_A() = default;

platform::EventClock& ChimeiCtl_A::clock() const {
  return clock_ != nullptr ? *clock_ : platform::DefaultEventClock();
}

ColorRef ChimeiCtl_A::BackColor() const { return picture1_->BackColor(); }

void ChimeiCtl_A::SetBackColor(ColorRef colorRef) {
  picture1_->SetBackColor(colorRef);
  picture2_->SetBackColor(colorRef);
  dotsDrawn_ = 0;
  emit PropertyChanged(kBackColorName);
}

ColorRef ChimeiCtl_A::ForeColor() const { return picture1_->ForeColor(); }

void ChimeiCtl_A::SetForeColor(ColorRef colorRef) {
  picture1_->SetForeColor(colorRef);
  emit PropertyChanged(kForeColorName);
}

void ChimeiCtl_A::Refresh() { picture1_->update(); }

void ChimeiCtl_A::SetZoom(qreal zoom) {
  if (zoom <= 0 || zoom == zoom_) return;
  zoom_ = zoom;
  resize(QSizeF(QSizeF(kStripWidth, kWindowHeight) * zoom).toSize());
  picture2_->SetZoom(zoom);
  picture1_->SetZoom(zoom);
}

void ChimeiCtl_A::SetSpeed(qint16 speed) {
  speed_ = speed;
  emit PropertyChanged(kSpeedName);
}

void ChimeiCtl_A::SetScrollStartWait(qint32 milliseconds) {
  scrollStartWait_ = milliseconds;
  emit PropertyChanged(kScrollStartWaitName);
}

void ChimeiCtl_A::SetMode(qint16 mode) {
  mode_ = mode;
  emit PropertyChanged(kModeName);
}

qint16 ChimeiCtl_A::Appearance() const { return picture2_->Appearance(); }

void ChimeiCtl_A::SetAppearance(qint16 appearance) {
  picture2_->SetAppearance(appearance);
  picture1_->SetBackColor(picture1_->BackColor());
  dotsDrawn_ = 0;
  picture2_->ResizeDesign(appearance != 0 ? kSunkenWindow : kFlatWindow);
  emit PropertyChanged(kAppearanceName);
}

void ChimeiCtl_A::SetFontMode(qint16 fontMode) {
  fontMode_ = fontMode;
  emit PropertyChanged(kFontModeName);
}

void ChimeiCtl_A::SetFontBold(bool bold) {
  fontBold_ = bold;
  picture3_.SetFontBold(bold);
  emit PropertyChanged(kFontBoldName);
}

void ChimeiCtl_A::ReadProperties(const platform::PropertyBag& bag) {
  const auto read = [&](const QString& name, auto fallback) {
    const QVariant value = bag.ReadProperty(name, QVariant());
    return value.isValid() ? value.value<decltype(fallback)>() : fallback;
  };
  picture1_->SetBackColor(read(kBackColorName, kDefaultBackColor));
  picture2_->SetBackColor(picture1_->BackColor());
  picture1_->SetForeColor(read(kForeColorName, kDefaultForeColor));
  speed_ = read(kSpeedName, kDefaultSpeed);
  scrollStartWait_ = read(kScrollStartWaitName, kDefaultScrollStartWait);
  mode_ = read(kModeName, qint16(0));
  // The border only: a loaded control keeps the size its holder gave it.
  picture2_->SetAppearance(read(kAppearanceName, kDefaultAppearance));
  fontMode_ = read(kFontModeName, qint16(0));
  fontBold_ = read(kFontBoldName, false);
  picture3_.SetFontBold(fontBold_);
}

void ChimeiCtl_A::WriteProperties(platform::PropertyBag& bag) const {
  const auto write = [&](const QString& name, auto value, decltype(value) fallback) {
    bag.WriteProperty(name, QVariant::fromValue(value), QVariant::fromValue(fallback));
  };
  write(kBackColorName, BackColor(), kDefaultBackColor);
  write(kForeColorName, ForeColor(), kDefaultForeColor);
  write(kSpeedName, speed_, kDefaultSpeed);
  write(kScrollStartWaitName, scrollStartWait_, kDefaultScrollStartWait);
  write(kModeName, mode_, qint16(0));
  write(kAppearanceName, Appearance(), kDefaultAppearance);
  write(kFontModeName, fontMode_, qint16(0));
  write(kFontBoldName, fontBold_, false);
}

void ChimeiCtl_A::DrawDot16(qint32 x, qint32 y, const QString& text) {
  DrawPiece(x, y, cp932::Encode(text));
}

void ChimeiCtl_A::DrawDot16(qint32 x, qint32 y, QString& text) {
  const QByteArray piece = cp932::Encode(text);
  const QByteArray drawn = DrawPiece(x, y, piece);
  if (drawn != piece) text = cp932::Decode(drawn);
}

QByteArray ChimeiCtl_A::DrawPiece(qint32 x, qint32 y, const QByteArray& piece) {
  picture3_.Clear();
  if (piece.isEmpty()) return piece;
  const GlyphPlacement placement = PlaceGlyph(piece, fontMode_);
  picture3_.SetFace(ChooseChimeiFace(fontMode_, ChimeiCharCode(placement.bytes)));
  picture3_.SetFontBold(fontBold_);
  picture3_.SetCurrentPosition(placement.offsetX, placement.offsetY);
  picture3_.PrintCp932(placement.bytes);

  constexpr QRgb kBlack = 0x000000;
  for (int gx = 0; gx < GlyphCanvas::kSize; ++gx) {
    for (int gy = 0; gy < GlyphCanvas::kSize; ++gy) {
      if (picture3_.Point(gx, gy) != kBlack) continue;
      const bool drawn = placement.transposed ? picture1_->PSet(x + 2 * gy, y + 2 * gx)
                                              : picture1_->PSet(x + 2 * gx, y + 2 * gy);
      if (drawn) ++dotsDrawn_;
    }
  }
  picture1_->update();
  return placement.bytes;
}

void ChimeiCtl_A::ClearStrip() {
  picture1_->Cls();
  picture2_->SetBackColor(picture1_->BackColor());
  dotsDrawn_ = 0;
}

ChimeiLayout ChimeiCtl_A::DrawChimei(const QString& text) {
  ClearStrip();
  if (text.isEmpty()) return {};
  picture1_->SetTop(0);
  const ChimeiLayout layout = LayoutChimei(text, mode_);
  picture1_->SetStripHeight(layout.height);
  picture1_->Present();
  for (const ChimeiPiece& piece : layout.pieces) DrawPiece(piece.x, piece.y, piece.bytes);
  return layout;
}

void ChimeiCtl_A::SetChimei(const QString& strText) {
  const quint64 call = ++callsStarted_;
  clock().ProcessPendingEvents();
  // A name asked for by a handler during the event pass above is newer than this one and has
  // been shown already; drawing this one now would put an older name over it.
  if (callsStarted_ != call) return;
  if (strText.isEmpty()) {
    // The strip keeps its top and height, and a running scroll goes on over it.
    ClearStrip();
    ++clears_;
    return;
  }
  const ChimeiLayout layout = DrawChimei(strText);
  const quint64 shown = ++namesShown_;
  const quint64 clears = clears_;
  clock().ProcessPendingEvents();
  // A name shown by a handler during the event pass above has replaced this one and has already
  // told the scroll what to do.
  if (namesShown_ != shown) return;
  stopScroll_ = true;
  // Cleared during that pass (the display switched off): there is no name left to scroll.
  if (!layout.scrolls || clears_ != clears) return;
  stopScroll_ = false;
  if (scrolling_) {
    // One scroll at a time: the running one restarts with this name instead of nesting a new one.
    takeOverPending_ = true;
    return;
  }
  ScrollChimei();
}

ChimeiCtl_A::Interruption ChimeiCtl_A::PendingInterruption() const {
  if (stopScroll_) return Interruption::Stop;
  if (takeOverPending_) return Interruption::TakeOver;
  return Interruption::None;
}

void ChimeiCtl_A::ScrollChimei() {
  scrolling_ = true;
  double scrollPos = 0.0;
  qint64 passSteps = 0;
  stopname::ScrollPacer pacer;
  stopname::MoveLookAhead lookAhead;
  bool startPass = true;
  Interruption interruption = Interruption::None;

  // Each wake runs the steps that are due back to back, places the strip once, and sleeps until
  // the strip's whole-pixel top next changes or an event arrives; every wake's event pass is
  // followed by the check of StopScroll and of a newer name.
  while (interruption != Interruption::Stop) {
    if (interruption == Interruption::TakeOver || startPass) {
      takeOverPending_ = false;
      startPass = false;
      picture1_->SetTop(0);
      picture1_->Present();
      picture2_->update();
      clock().Sleep(scrollStartWait_);
      if (speed_ == 0) SetSpeed(1);
      scrollPos = 0.0;
      passSteps = 0;
      lookAhead.Forget();
      pacer.Restart(clock().MonotonicNanoseconds());
      interruption = PendingInterruption();
      continue;
    }

    const qint64 due = pacer.TakeDueSteps(clock().MonotonicNanoseconds());
    // Nothing runs between the steps of one wake, so the speed and the heights hold for all of
    // them and the strip is placed once, after the last.
    const double step = speed_ / kSpeedDivisor;
    const float stripHeight = float(picture1_->StripHeight());
    const float windowHeight = float(picture2_->DesignSize().height());
    bool passComplete = false;
    for (qint64 n = 0; n < due; ++n) {
      scrollPos -= step;
      ++passSteps;
      // The pass ends when the strip's bottom has risen a whole window height above its top.
      if (float(StripPicture::WholePixels(scrollPos)) + stripHeight <= -windowHeight) {
        picture1_->SetTop(0);
        picture1_->Present();
        scrollPos = 0.0;
        lastPassSteps_ = passSteps;
        ++passesCompleted_;
        passSteps = 0;
        passComplete = true;
        break;
      }
    }
    if (passComplete) {
      lookAhead.Forget();
      clock().ProcessPendingEvents();
      if ((interruption = PendingInterruption()) != Interruption::None) continue;
      clock().Sleep(scrollStartWait_);
      pacer.Restart(clock().MonotonicNanoseconds());
      interruption = PendingInterruption();
      continue;
    }

    picture1_->SetTop(scrollPos);
    picture1_->Present();
    const qint64 stepsToMove = lookAhead.StepsLeft(scrollPos, speed_, due);
    clock().WaitForEvents(pacer.MillisecondsUntil(clock().MonotonicNanoseconds(), stepsToMove));
    interruption = PendingInterruption();
  }

  picture1_->SetTop(0);
  picture1_->Present();
  takeOverPending_ = false;
  scrolling_ = false;
}

}  // namespace stopname
