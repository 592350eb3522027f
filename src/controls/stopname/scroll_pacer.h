// The pacing of the strip's scroll: which steps are due at a moment, and how long to sleep until
// the strip's whole-pixel position next changes.
#pragma once

#include <QtGlobal>

namespace stopname {

// Steps come at a fixed rate, so a scroll is equally fast on every machine; they are run in
// batches when they are due, and the scroll sleeps until a batch would move the strip on screen.
class ScrollPacer {
 public:
  static constexpr qint64 kStepsPerSecond = 5'000;
  static constexpr qint64 kStepNanoseconds = 1'000'000'000 / kStepsPerSecond;
  // Wakes are no closer together than one display frame.
  static constexpr qint64 kFrameNanoseconds = 1'000'000'000 / 60;
  // After a stall (a nested handler, a busy machine) the scroll goes on rather than jumping.
  static constexpr qint64 kMaxCatchUpSteps = 100'000'000 / kStepNanoseconds;
  // How long to sleep when no step will move the strip (it is held still): the next event, or
  // this, whichever comes first.
  static constexpr int kIdleWaitMilliseconds = 250;

  // A pass starts (or starts again after its pause) at `now`: no step is due yet.
  void Restart(qint64 now);

  // The steps whose time has come by `now` that were not handed out before; a wake.
  qint64 TakeDueSteps(qint64 now);

  // Milliseconds from `now` until `stepsAhead` more steps are due, but no earlier than one frame
  // after the last wake; a negative `stepsAhead` (nothing will move) gives the idle wait.
  int MillisecondsUntil(qint64 now, qint64 stepsAhead) const;

 private:
  qint64 origin_ = 0;  // when step 0 was due
  qint64 taken_ = 0;   // steps handed out since then
  qint64 lastWake_ = 0;
};

// Steps of `speed` (1/200 pixel each, from `position`) until the strip's whole-pixel top differs
// from the one at `position`; -1 when it never will within the steps of several seconds.
qint64 StepsUntilTopChanges(double position, qint16 speed);

// The steps left until the strip's whole-pixel top changes, worked out once per move and counted
// down over the wakes in between.
class MoveLookAhead {
 public:
  // A new pass: the next call looks again.
  void Forget() { known_ = false; }
  // After `stepsTaken` more steps of `speed` brought the strip to `position`: what
  // StepsUntilTopChanges(position, speed) gives.
  qint64 StepsLeft(double position, qint16 speed, qint64 stepsTaken);

 private:
  bool known_ = false;
  qint16 speed_ = 0;
  qint64 left_ = 0;
};

}  // namespace stopname
