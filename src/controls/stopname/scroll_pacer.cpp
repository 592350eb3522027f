// Step timing of the scroll and the look-ahead to the strip's next move.
#include "scroll_pacer.h"

#include <algorithm>

#include "strip_surfaces.h"

namespace stopname {

namespace {

constexpr double kSpeedDivisor = 200.0;
// A speed of 1 moves one pixel in 200 steps; beyond this many steps the strip is held still.
constexpr qint64 kLookAheadSteps = 20'000;

}  // namespace

void ScrollPacer::Restart(qint64 now) {
  origin_ = now;
  taken_ = 0;
  lastWake_ = now;
}

qint64 ScrollPacer::TakeDueSteps(qint64 now) {
  lastWake_ = now;
  qint64 due = std::max<qint64>(0, (now - origin_) / kStepNanoseconds - taken_);
  if (due > kMaxCatchUpSteps) {
    // The steps of a stall are dropped, not made up in one jump.
    origin_ += (due - kMaxCatchUpSteps) * kStepNanoseconds;
    due = kMaxCatchUpSteps;
  }
  taken_ += due;
  return due;
}

int ScrollPacer::MillisecondsUntil(qint64 now, qint64 stepsAhead) const {
  if (stepsAhead < 0) return kIdleWaitMilliseconds;
  const qint64 due = origin_ + (taken_ + stepsAhead) * kStepNanoseconds;
  const qint64 wake = std::max(due, lastWake_ + kFrameNanoseconds);
  return int(std::clamp<qint64>((wake - now + 999'999) / 1'000'000, 1, kIdleWaitMilliseconds));
}

qint64 StepsUntilTopChanges(double position, qint16 speed) {
  if (speed == 0) return -1;
  const int top = StripPicture::WholePixels(position);
  // The same sums as the scroll's own, so the step found is the step at which it moves.
  double next = position;
  for (qint64 steps = 1; steps <= kLookAheadSteps; ++steps) {
    next -= speed / kSpeedDivisor;
    if (StripPicture::WholePixels(next) != top) return steps;
  }
  return -1;
}

qint64 MoveLookAhead::StepsLeft(double position, qint16 speed, qint64 stepsTaken) {
  // The scroll adds the same step to its position again and again, so the count found before is
  // still right for the same speed until the strip has moved.
  if (known_ && speed == speed_ && left_ > stepsTaken) {
    left_ -= stepsTaken;
  } else {
    known_ = true;
    speed_ = speed;
    left_ = StepsUntilTopChanges(position, speed);
  }
  return left_;
}

}  // namespace stopname
