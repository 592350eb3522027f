// faretool record as its users run it: a short route with one long name recorded to WebM and MP4,
// read back with GStreamer's discoverer and decoded; the same input gives the same frames.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <vector>

#include "../support/faretool_run.h"
#include "../support/test_files.h"

namespace {

using testsupport::RunFaretool;
using testsupport::ToolRun;

// Records a small route with the real tool and checks the resulting video from outside. The
// fixture builds the fare file and the settings in a temporary folder, and Record runs the tool on
// them. The tool's summary line gives the frame count, from which the expected length is worked
// out; Discover then reads length, size and number of sound tracks from the file, and DecodedTrack
// with Loudness shows where there is sound. GStreamer has to be initialised before either of those
// two helpers runs, which the suite's setup does.
struct Discovered {
  double seconds = 0;
  int width = 0;
  int height = 0;
  int audioStreams = 0;
};

// Failures are not reported separately: the fields stay at zero, and the caller's checks on size
// and length then fail.
Discovered Discover(const QString& path) {
  Discovered found;
  GError* error = nullptr;
  // The discoverer gives up on a file after 30 seconds, so a broken recording cannot hold up the
  // test for ever.
  GstDiscoverer* discoverer = gst_discoverer_new(30 * GST_SECOND, &error);
  if (discoverer == nullptr) return found;
  const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
  GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
  g_clear_error(&error);
  if (info != nullptr) {
    // GStreamer gives durations in nanoseconds; dividing by GST_SECOND, as a double, keeps the
    // fractions of a second.
    found.seconds = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
    // The list belongs to the caller and is null without a video stream, so its head is tested
    // before use. Width and height come from the first stream.
    GList* videos = gst_discoverer_info_get_video_streams(info);
    if (videos != nullptr) {
      auto* video = GST_DISCOVERER_VIDEO_INFO(videos->data);
      found.width = int(gst_discoverer_video_info_get_width(video));
      found.height = int(gst_discoverer_video_info_get_height(video));
    }
    gst_discoverer_stream_info_list_free(videos);
    GList* audios = gst_discoverer_info_get_audio_streams(info);
    found.audioStreams = int(g_list_length(audios));
    gst_discoverer_stream_info_list_free(audios);
    g_object_unref(info);
  }
  g_object_unref(discoverer);
  return found;
}

// The file's sound track as 8 kHz mono samples; the video stream goes to a fake sink.
std::vector<qint16> DecodedTrack(const QString& path) {
  GError* error = nullptr;
  // The conversion elements bring whatever the file holds to one known form, so the samples can be
  // counted and compared directly. With sync=false the sink takes them as fast as they are decoded
  // instead of at playing speed.
  GstElement* pipeline = gst_parse_launch(
      "uridecodebin name=decode ! audioconvert ! audioresample ! "
      "audio/x-raw,format=S16LE,rate=8000,channels=1 ! appsink name=sink sync=false",
      &error);
  g_clear_error(&error);
  std::vector<qint16> samples;
  if (pipeline == nullptr) return samples;
  GstElement* decode = gst_bin_get_by_name(GST_BIN(pipeline), "decode");
  // Setting the address as a property keeps spaces and quotes in a path away from the parser of
  // the launch text.
  g_object_set(decode, "uri", QUrl::fromLocalFile(path).toEncoded().constData(), "caps",
               gst_caps_from_string("audio/x-raw"), nullptr);
  gst_object_unref(decode);
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  // The call waits for the next sample and returns null at the end of the stream, which ends the
  // loop.
  while (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const auto* data = reinterpret_cast<const qint16*>(map.data);
      // One mono S16 sample takes two bytes, so map.size / 2 is the number of samples. They are
      // copied here because the mapped memory is valid only until the unmap.
      samples.insert(samples.end(), data, data + map.size / 2);
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  }
  // A pipeline must be back in the NULL state before its last reference is dropped. The sink was
  // fetched by name with a reference of its own, so it is released as well.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  return samples;
}

// The loudness of the track between two times, as the root of the mean square.
double Loudness(const std::vector<qint16>& track, double from, double to) {
  // Times become indexes at 8000 samples a second: 0.05 to 0.5 s is samples 400 up to 4000. An end
  // past the track is cut to its length, and -1 marks an empty range, as a real loudness cannot be
  // negative.
  const size_t begin = size_t(from * 8000);
  const size_t end = std::min(track.size(), size_t(to * 8000));
  if (end <= begin) return -1;
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += double(track[i]) * track[i];
  return std::sqrt(sum / double(end - begin));
}

class RecordCommand : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, ahead of the fixture's constructor.
  static void SetUpTestSuite() { gst_init(nullptr, nullptr); }

  RecordCommand() {
    // Three stops, the middle one a name of eight characters, which scrolls.
    testsupport::WriteTestFile(dir.path(), "7.csv",
                               "name,ticket,1,2,3\n"
                               "ソラミネ駅,1,170\n"
                               "ソラミネ市民病院北口,2,200,170\n"
                               "岬口,3,230,200,170\n");
    settings = dir.filePath("SRM-84.in4");
    // The file is named after the route: --route 7 with this folder as --data finds 7.hy3. The
    // checks are EXPECT because gtest's fatal assertions cannot be used in a constructor.
    const ToolRun build = RunFaretool({"build", dir.filePath("7.csv"), dir.filePath("7.hy3")});
    EXPECT_EQ(build.exitCode, 0) << build.err.toStdString();
    // Only the route-setting chime sounds: no key, step or announcement sounds.
    const ToolRun write =
        RunFaretool({"settings", "--default", settings, "--set",
                     "RouteSetSound=" SRM_SOURCE_DIR "/samples/sounds/route-chime.wav"});
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
  }

  // At 15 frames a second unless `more` says otherwise (a later --fps wins).
  ToolRun Record(const QString& out, const QStringList& more = {}) {
    return RunFaretool(QStringList{"record", "--data", dir.path(), "--route", "7", "--section", "1",
                                   "--settings", settings, "--hold", "1", "--fps", "15", "--out",
                                   out, "--frame-digest"} +
                       more);
  }

  QTemporaryDir dir;
  QString settings;
};

TEST_F(RecordCommand, WebmAndMp4OfAShortRouteWithItsChime) {
  QString digest;
  for (const char* name : {"route.webm", "route.mp4"}) {
    SCOPED_TRACE(name);
    const QString out = dir.filePath(name);
    const ToolRun run = Record(out);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // "FILE: 0:12.3, N frames at 15 fps, 938 × 284, 3 stops, 0 announcements, SIZE"
    const QRegularExpressionMatch summary =
        QRegularExpression(
            QStringLiteral(": \\d+:\\d\\d\\.\\d, (\\d+) frames at 15 fps, 938 × 284, "
                           "3 stops, 0 announcements, \\d+ KB\\n"
                           "frames ([0-9a-f]{64})\\n$"))
            .match(run.out);
    ASSERT_TRUE(summary.hasMatch()) << run.out.toStdString();
    // The lower bound below adds up to 8.5 s, which at 15 frames a second means at least 128
    // frames; the upper bound means fewer than 300.
    const double seconds = summary.captured(1).toInt() / 15.0;
    // The lamp test's 3 s, a second at each short name, and the long name's start pause and
    // one whole pass.
    EXPECT_GT(seconds, 3.0 + 1.0 + 1.5 + 2.0 + 1.0);
    EXPECT_LT(seconds, 20.0);
    // The first container's digest is kept and the second must equal it. WebM and MP4 files differ
    // in their bytes, so the digest has to depend on the frames and not on the file.
    if (digest.isEmpty()) {
      digest = summary.captured(2);
    } else {
      EXPECT_EQ(summary.captured(2), digest) << "the same input gives the same frames";
    }

    const Discovered found = Discover(out);
    // The length in the file may differ from the counted frames by one frame, about 0.067 s.
    EXPECT_NEAR(found.seconds, seconds, 1.0 / 15);
    EXPECT_EQ(found.width, 938);
    EXPECT_EQ(found.height, 284);
    EXPECT_EQ(found.audioStreams, 1);

    const std::vector<qint16> track = DecodedTrack(out);
    // The track must last as long as the picture and not end with the chime, so the silence has to
    // be recorded too.
    EXPECT_NEAR(double(track.size()) / 8000, seconds, 0.1);
    // The chime at the route setting, then nothing at all.
    EXPECT_GT(Loudness(track, 0.05, 0.5), 500.0);
    // The window ends 0.2 s early because the track may be up to 0.1 s shorter than the video. The
    // limit is 30 on a scale up to 32767, which leaves room for slight coding noise.
    EXPECT_LT(Loudness(track, 2.5, seconds - 0.2), 30.0);
  }
}

TEST_F(RecordCommand, WithoutAudioAScaledVideoHasTheSameStepsAndNoTrack) {
  const QString out = dir.filePath("scaled.webm");
  // Record already passes --fps 15, and the 5 given here replaces it. Scale 2 turns 938 × 284 into
  // 1876 × 568.
  const ToolRun run = Record(out, {"--scale", "2", "--no-audio", "--stops", "2", "--fps", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("1876 × 568, 2 stops"))) << run.out.toStdString();
  const Discovered found = Discover(out);
  EXPECT_EQ(found.width, 1876);
  EXPECT_EQ(found.audioStreams, 0);
}

TEST_F(RecordCommand, BadOptionsExitTwoWithOneLineAndWriteNothing) {
  const QList<QStringList> cases = {
      {"--out", "route.avi"},
      {"--out", "route.webm", "--scale", "1.5"},
      {"--out", "route.webm", "--fps", "0"},
      {"--out", "route.webm", "--hold", "-1"},
      {"--out", "route.webm", "--stops", "2", "--to-end"},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(u' ').toStdString());
    QStringList words{"record", "--data", dir.path(), "--route", "7", "--section", "1"};
    for (const QString& word : arguments) {
      // Words starting with "route." become paths in the temporary folder, so a file written by
      // mistake would be found by the last check.
      words << (word.startsWith(u"route.") ? dir.filePath(word) : word);
    }
    const ToolRun run = RunFaretool(words);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("faretool record: "))) << run.err.toStdString();
  }
  // The pattern leaves out the fixture's own 7.csv, 7.hy3 and settings file.
  EXPECT_TRUE(QDir(dir.path()).entryList({"route.*"}).isEmpty());
}

}  // namespace
