// The sound player mdlSndAPI: one sound at a time on each of the channels "S1" to "S4", every
// action one command string sent to the multimedia command layer.
#pragma once

#include <QString>
#include <QtGlobal>

#include "fare/fare_ports.h"
#include "platform/event_clock.h"
#include "sound/gstreamer/mci.h"

namespace sound {

// The device type text of a file name, chosen from its last three characters (upper-cased, blanks
// removed): " type waveaudio alias ", " type mpegvideo alias ", " type sequencer alias ", or
// empty for any other ending.
QString DeviceTypeText(const QString& fileName);

class SndAPI final : public fare::SoundPort {
 public:
  // `modelName` is the program's executable name without extension; the device aliases are it
  // followed by the short alias ("SRM-84" + "S1").
  SndAPI(gstreamer::MciPort& mci, QString modelName, platform::EventClock& clock)
      : mci_(mci), modelName_(std::move(modelName)), clock_(clock) {}

  // Plays `fileName` on the channel `alias` ("S1" to "S4"); `sync` nonzero plays to the end and
  // then pauses `waitMs`. Nothing is sent for an empty or missing file; a name holding a double
  // quote, which would end the quoted name inside the command early, only closes the channel.
  void SndPlay(const QString& fileName, const QString& alias, qint16 sync, qint16 waitMs) override;

  // Closes the devices of all four channels.
  void SndCloseAll();

 private:
  gstreamer::MciPort& mci_;
  QString modelName_;
  platform::EventClock& clock_;
};

}  // namespace sound
