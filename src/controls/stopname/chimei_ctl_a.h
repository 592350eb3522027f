// The stop-name strip control: properties, the layout of a name, its 16-dot characters, its scroll.
#pragma once

#include <QString>
#include <QWidget>

#include "chimei_layout.h"
#include "glyph_canvas.h"
#include "platform/property_bag.h"
#include "strip_surfaces.h"

namespace platform {
class EventClock;
}

namespace stopname {

class ChimeiCtl_A : public QWidget {
  Q_OBJECT
 public:
  static constexpr ColorRef kDefaultBackColor = kDefaultStripBackColor;
  static constexpr ColorRef kDefaultForeColor = kDefaultStripForeColor;
  static constexpr qint16 kDefaultSpeed = 5;
  static constexpr qint32 kDefaultScrollStartWait = 1500;
  static constexpr qint16 kDefaultAppearance = 1;

  explicit ChimeiCtl_A(QWidget* parent = nullptr);
  ~ChimeiCtl_A() override;

  // Colours are 0x00BBGGRR. Setting the background erases the strip; dots already drawn keep
  // their colour when the foreground changes.
  ColorRef BackColor() const;
  void SetBackColor(ColorRef colorRef);
  ColorRef ForeColor() const;
  void SetForeColor(ColorRef colorRef);

  // Repaints the strip from its image.
  void Refresh();

  // The control drawn `zoom` times its size: window, border and dots; the layout, the scroll's
  // steps and its timing stay those of the designed size.
  qreal Zoom() const { return zoom_; }
  void SetZoom(qreal zoom);

  // Scroll step in 1/200 pixel; taken at the next step.
  qint16 Speed() const { return speed_; }
  void SetSpeed(qint16 speed);
  // Pause in milliseconds before a scroll and after every pass; taken at the next pause.
  qint32 ScrollStartWait() const { return scrollStartWait_; }
  void SetScrollStartWait(qint32 milliseconds);

  // Draws one character cell with its top-left at (x, y) of the strip; "ー" in `text` is
  // replaced by the standing "丨" that is drawn.
  void DrawDot16(qint32 x, qint32 y, QString& text);
  void DrawDot16(qint32 x, qint32 y, const QString& text);

  // Shows a stop name. Returns once it is drawn, and for a name of seven or more cells once the
  // scroll it started has ended. A long name shown while another scrolls takes that scroll over
  // (its own start pause, then it moves) and returns at once; any shorter name ends the scroll.
  // "" clears the strip and leaves a running scroll running; a long name cleared before its
  // scroll starts does not scroll.
  void SetChimei(const QString& strText);

  // Layout: 2 sets a two-character name closer together.
  qint16 Mode() const { return mode_; }
  void SetMode(qint16 mode);
  // 1 sunken border (window 37 × 195), 0 flat (35 × 185); erases the strip.
  qint16 Appearance() const;
  void SetAppearance(qint16 appearance);
  // Face choice per character, 0..4, used from the next character drawn.
  qint16 FontMode() const { return fontMode_; }
  void SetFontMode(qint16 fontMode);
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool bold);

  // The saved properties, written in their order and only when they differ from the default.
  void ReadProperties(const platform::PropertyBag& bag);
  void WriteProperties(platform::PropertyBag& bag) const;

  // Clears the strip and draws a name without processing events or scrolling (for tools).
  ChimeiLayout DrawChimei(const QString& text);
  // Dots that landed on the strip since it was last cleared.
  int DotsDrawn() const { return dotsDrawn_; }

  // The clock of event passes, pauses and frame waits; nullptr returns to the default clock.
  void SetEventClock(platform::EventClock* clock) { clock_ = clock; }

  bool StopScroll() const { return stopScroll_; }
  bool IsScrolling() const { return scrolling_; }
  // Steps of the last completed pass of a scroll.
  qint64 LastPassSteps() const { return lastPassSteps_; }
  // Passes completed by every scroll so far, so that a watcher can tell one more has ended.
  qint64 PassesCompleted() const { return passesCompleted_; }

  // The strip: the picture the dots are drawn on, moved up and down inside Picture2 to scroll.
  StripPicture* Picture1() const { return picture1_; }
  // The bordered window through which the strip is seen.
  StripWindow* Picture2() const { return picture2_; }
  // The hidden 16 x 16 canvas on which each character is drawn before it becomes dots.
  const GlyphCanvas& Picture3() const { return picture3_; }

 signals:
  // A saved property was set; the holder writes the properties again.
  void PropertyChanged(const QString& name);

 private:
  enum class Interruption { None, Stop, TakeOver };

  platform::EventClock& clock() const;
  void ClearStrip();
  void ScrollChimei();
  Interruption PendingInterruption() const;
  // Draws one piece already in code page 932; returns the bytes drawn (a long mark stands up).
  QByteArray DrawPiece(qint32 x, qint32 y, const QByteArray& piece);

  StripWindow* picture2_;
  StripPicture* picture1_;
  GlyphCanvas picture3_;

  bool fontBold_ = false;
  qint16 fontMode_ = 0;
  qint16 mode_ = 0;
  qint32 scrollStartWait_ = kDefaultScrollStartWait;
  qint16 speed_ = kDefaultSpeed;
  bool stopScroll_ = false;

  bool scrolling_ = false;
  bool takeOverPending_ = false;
  quint64 callsStarted_ = 0;  // calls of SetChimei, so that one can tell a newer one ran inside it
  quint64 namesShown_ = 0;
  quint64 clears_ = 0;  // empty texts shown, so a name cleared before its scroll starts stays still
  qint64 lastPassSteps_ = 0;
  qint64 passesCompleted_ = 0;
  int dotsDrawn_ = 0;
  qreal zoom_ = 1.0;
  platform::EventClock* clock_ = nullptr;
};

}  // namespace stopname
