// faretool record's run: the real simulator on a virtual clock that films the panel window at each
// frame time, the sounds and announcements placed on the track at their times, and the route's
// steps made as a user would make them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace faretool {

class VideoWriter;

struct RecordingPlan {
  QString dataDir;
  QString route;
  QString section;
  QString settingsFile;  // "" for none
  int stops = 0;         // stops shown, the start stop included; 0 to the end of the route
  double holdSeconds = 3.0;
  int fps = 30;
  int scale = 1;
  bool audio = true;
};

struct RecordingResult {
  bool ok = false;
  QString error;
  qint64 frames = 0;
  double seconds = 0;
  int stopsShown = 0;
  int announcements = 0;
  // SHA-256 over the SHA-256 of every frame's pixels in order, before encoding: the same input
  // gives the same.
  QByteArray frameDigest;
  QStringList messages;  // message boxes the program would have shown
};

// Runs the plan into `writer` (nullptr: frames are only counted and hashed). `progress` is told
// the seconds recorded so far, now and then.
RecordingResult RecordRoute(const RecordingPlan& plan, VideoWriter* writer,
                            const std::function<void(double seconds)>& progress);

}  // namespace faretool
