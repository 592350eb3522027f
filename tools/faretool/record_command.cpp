// faretool record: a video of a route with its sounds and announcements, made by the real
// start-up, route setting and steps on the program's virtual clock, encoded through GStreamer.
#include <unistd.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "panel/control_panel_logic.h"
#include "panel/panel_window.h"
#include "recording_media.h"
#include "route_options.h"
#include "route_recorder.h"
#include "settings/mdl_ini_io.h"
#include "sound/gstreamer/audio_sink.h"

namespace faretool {
namespace {

// Makes a video file of a route from the command line: the options become a RecordingPlan, a
// VideoWriter is opened for the output, RecordRoute fills it, and Finish closes it before the
// result is judged. The options are checked before the writer is opened, so a usage error leaves
// an existing output file alone. A usage error gives exit code 2; a failure to open, record or
// finish gives 1, and in the last two cases the unfinished file is removed.
const QString kCommand = QStringLiteral("record");

void Fail(const QString& message) { PrintCommandError(kCommand, message); }

// Rounds to whole tenths before splitting, so that a carry reaches the minutes: 59.96 seconds
// become 600 tenths and print as "1:00.0", not "0:60.0". Minutes are not folded into hours; 3725
// seconds give "62:05.0".
QString Length(double seconds) {
  const int tenths = int(seconds * 10 + 0.5);
  return QStringLiteral("%1:%2.%3")
      .arg(tenths / 600)
      .arg((tenths / 10) % 60, 2, 10, QLatin1Char('0'))
      .arg(tenths % 10);
}

// From 1024 * 1024 bytes up the size has one decimal, so 1572864 bytes give "1.5 MB". Below that
// it is rounded up to whole KB, so a file of 1 byte shows as "1 KB" and only an empty one as "0
// KB".
QString Size(qint64 bytes) {
  if (bytes >= 1024 * 1024)
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
  return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

}  // namespace

int RunRecord(const QStringList& arguments) {
  // The video's encoders and muxers, and the decoder of any sound, come from installed plugins.
  sound::gstreamer::SetGstreamerPlugins(sound::gstreamer::GstreamerPlugins::Installed);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Records a route as a video: the real start-up, the route setting with its lamp test and\n"
      "every stop, each held --hold seconds or, for a long name, until its scroll has made one\n"
      "pass, with the sounds and the announcements the program would play. WebM (VP8, Vorbis) or\n"
      "MP4 (H.264, AAC) by the file's extension."));
  parser.addHelpOption();
  const RouteOptions routeOptions;
  const QCommandLineOption stopsOption(QStringLiteral("stops"),
                                       QStringLiteral("stops to show, the start stop included"),
                                       QStringLiteral("N"));
  // Read only to refuse it beside --stops. Without --stops, plan.stops keeps the value it is
  // constructed with.
  const QCommandLineOption toEndOption(QStringLiteral("to-end"),
                                       QStringLiteral("every stop to the end (the default)"));
  // Like --fps and --scale it has a default, so value() yields text even when the option is absent
  // and the default passes the same checks as typed input.
  const QCommandLineOption holdOption(QStringLiteral("hold"),
                                      QStringLiteral("seconds each stop is shown at least"),
                                      QStringLiteral("SECONDS"), QStringLiteral("3"));
  const QCommandLineOption fpsOption(QStringLiteral("fps"), QStringLiteral("frames a second"),
                                     QStringLiteral("N"), QStringLiteral("30"));
  const QCommandLineOption scaleOption(QStringLiteral("scale"),
                                       QStringLiteral("the panel 1 to 4 times its size"),
                                       QStringLiteral("1..4"), QStringLiteral("1"));
  const QCommandLineOption noAudioOption(QStringLiteral("no-audio"),
                                         QStringLiteral("a video without a sound track"));
  const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("the video to write"),
                                     QStringLiteral("FILE.webm|FILE.mp4"));
  const QCommandLineOption progressOption(QStringLiteral("progress"),
                                          QStringLiteral("a progress line on stderr"));
  const QCommandLineOption digestOption(
      QStringLiteral("frame-digest"),
      QStringLiteral("also print the SHA-256 of all frames before encoding"));
  parser.addOptions({routeOptions.data, routeOptions.route, routeOptions.section,
                     routeOptions.settings, stopsOption, toEndOption, holdOption, fpsOption,
                     scaleOption, noAudioOption, outOption, progressOption, digestOption});
  if (const int code = ParseCommandWords(
          parser, kCommand,
          QStringLiteral("Usage: faretool record --data DIR --route R --section S --out "
                         "FILE.webm|FILE.mp4 [options]"),
          arguments);
      code >= 0) {
    return code;
  }

  if (!parser.isSet(outOption)) {
    Fail(QStringLiteral("--out is needed (see --help)"));
    return 2;
  }
  // As with ParseCommandWords, a code of 0 or more ends the command and a negative one lets it go
  // on.
  if (const int code = routeOptions.Check(parser, kCommand); code >= 0) return code;
  RecordingPlan plan;
  plan.dataDir = parser.value(routeOptions.data);
  plan.route = parser.value(routeOptions.route);
  plan.section = parser.value(routeOptions.section);
  plan.settingsFile = parser.value(routeOptions.settings);
  if (parser.isSet(stopsOption) && parser.isSet(toEndOption)) {
    Fail(QStringLiteral("--stops and --to-end do not go together"));
    return 2;
  }
  if (parser.isSet(stopsOption)) {
    const std::optional<int> stops =
        ParseBoundedIntOption(kCommand, QStringLiteral("stops"), parser.value(stopsOption), 1, 301);
    if (!stops) return 2;
    plan.stops = *stops;
  }
  bool holdOk = false;
  plan.holdSeconds = parser.value(holdOption).toDouble(&holdOk);
  if (!holdOk || plan.holdSeconds < 0 || plan.holdSeconds > 600) {
    Fail(QStringLiteral("--hold takes 0 to 600 seconds, not '%1'").arg(parser.value(holdOption)));
    return 2;
  }
  const std::optional<int> fps =
      ParseBoundedIntOption(kCommand, QStringLiteral("fps"), parser.value(fpsOption), 1, 60);
  // Looked at only once fps has passed, so two wrong values give one error at a time.
  const std::optional<int> scale = fps ? ParseBoundedIntOption(kCommand, QStringLiteral("scale"),
                                                               parser.value(scaleOption), 1, 4)
                                       : std::nullopt;
  if (!fps || !scale) return 2;
  plan.fps = *fps;
  plan.scale = *scale;
  plan.audio = !parser.isSet(noAudioOption);
  const QString out = parser.value(outOption);
  const std::optional<VideoWriter::Container> container = VideoWriter::ContainerFor(out);
  if (!container) {
    Fail(QStringLiteral("--out '%1' must end in .webm or .mp4").arg(out));
    return 2;
  }

  QString error;
  // The writer is opened for exactly this size and PushFrame refuses a picture of any other, so
  // the pictures must be drawn at the same scale as the plan's.
  const QSize size = panel::kPanelSize * plan.scale;
  const std::unique_ptr<VideoWriter> writer =
      VideoWriter::Open(out, *container, size, plan.fps, plan.audio, &error);
  if (writer == nullptr) {
    Fail(QStringLiteral("cannot write '%1': %2").arg(out, error));
    return 1;
  }
  // On a terminal the progress line shows by itself; --progress is for a stderr that goes to a
  // file or a pipe.
  const bool showProgress = parser.isSet(progressOption) || isatty(STDERR_FILENO) != 0;
  // The carriage return without a newline makes each call write over the line before it. The
  // newline after the recording ends that line, so messages start on a fresh one.
  const RecordingResult result = RecordRoute(plan, writer.get(), [showProgress](double seconds) {
    if (showProgress) std::fprintf(stderr, "\rrecording %s", Length(seconds).toUtf8().constData());
  });
  if (showProgress) std::fputc('\n', stderr);
  for (const QString& message : result.messages) {
    // Messages may hold CR LF breaks; each is flattened to a single error line. replace() changes
    // its string in place, hence the copy of the const one.
    Fail(QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
  }
  // Finish stands first so that it runs even after a failed recording: it stops the pipeline, and
  // the file is removed only after that. When both fail, the recording's own reason is shown, as
  // it came first.
  if (!writer->Finish(&error) || !result.ok) {
    Fail(QStringLiteral("'%1' was not written: %2").arg(out, result.ok ? error : result.error));
    QFile::remove(out);
    return 1;
  }
  // Built after Finish, so the size read from the disk is that of the completed file.
  const QString summary =
      QStringLiteral("%1: %2, %3 frames at %4 fps, %5 × %6, %7 stops, %8 announcements, %9")
          .arg(out, Length(result.seconds))
          .arg(result.frames)
          .arg(plan.fps)
          .arg(size.width())
          .arg(size.height())
          .arg(result.stopsShown)
          .arg(result.announcements)
          .arg(Size(QFileInfo(out).size()));
  std::printf("%s\n", summary.toUtf8().constData());
  if (parser.isSet(digestOption)) std::printf("frames %s\n", result.frameDigest.constData());
  return 0;
}

}  // namespace faretool
