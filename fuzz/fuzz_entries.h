// The entry points of the fuzz targets: each takes one input of bytes and runs it through a reader
// of outside files; the fuzzers and the replay test call the same functions.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzing {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// A fare table file read by route setting on the instant clock, then stepped through.
int FareTableEntry(const std::uint8_t* data, std::size_t size);
// Code page 932 both ways: bytes to text and back, and text to bytes and back.
int Cp932Entry(const std::uint8_t* data, std::size_t size);
// Layout and 16-dot drawing of a stop name on the strip; the first byte picks mode, face and
// decoding.
int StopNameEntry(const std::uint8_t* data, std::size_t size);

// An announcement file and, read the same way, a reading-override file.
int TapeFileEntry(const std::uint8_t* data, std::size_t size);
// A settings file read into the staging records, applied to an options dialog, written again.
int SettingsFileEntry(const std::uint8_t* data, std::size_t size);
// A ticket plugin file: read, written and read again, and its ticket drawn at the size it asks.
int TicketPluginEntry(const std::uint8_t* data, std::size_t size);
// The first bytes of a sound file, told apart as WAV, MPEG audio, MIDI or something else.
int SoundContentEntry(const std::uint8_t* data, std::size_t size);
// One text file of a GTFS feed as a table.
int GtfsCsvEntry(const std::uint8_t* data, std::size_t size);
// A GTFS feed: its text files (zipped inside the entry) or a zip as it is; read, listed, and each
// of its first routes imported in both directions.
int GtfsFeedEntry(const std::uint8_t* data, std::size_t size);
// The files of a feed input, in this order, separated by kFeedFileSeparator.
inline constexpr const char* kFeedFiles[] = {
    "stops.txt",           "routes.txt",     "trips.txt",       "stop_times.txt",
    "fare_attributes.txt", "fare_rules.txt", "translations.txt"};
inline constexpr char kFeedFileSeparator = '\x1E';
// A feed input of the files, the first of kFeedFiles first.
QByteArray FeedInput(const QList<QByteArray>& files);
// A panel picture file loaded as the backlight loads it.
int PanelPictureEntry(const std::uint8_t* data, std::size_t size);
// A ticket plugin file read, written again and read back, and drawn.
int TicketPluginEntry(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // names the fuzzer fuzz_<name> and its seed folder
  Entry entry;
};

inline constexpr Target kTargets[] = {
    {"fare_table", FareTableEntry},        // .hy3
    {"cp932", Cp932Entry},                 // every text of every file
    {"stop_name", StopNameEntry},          // the strip
    {"tape_file", TapeFileEntry},          // tp.csv and yomi.csv
    {"settings_file", SettingsFileEntry},  // .in4
    {"ticket_plugin", TicketPluginEntry},  // .4SP
    {"sound_content", SoundContentEntry},  // .wav, .mp3, .mid
    {"gtfs_csv", GtfsCsvEntry},            // a feed's .txt
    {"gtfs_feed", GtfsFeedEntry},          // a feed's .txt files, zipped, or a .zip
    {"panel_picture", PanelPictureEntry},  // .bmp, .gif, .jpg, .png
};

// One widget for the whole run, made at first use and deleted while the application ends (a
// function-static widget would outlive the application that the replay test destroys first).
template <class Widget, class Make>
Widget& WidgetForTheRun(Make make) {
  static Widget* widget = [&] {
    Widget* made = make();
    qAddPostRoutine([] { delete widget; });
    return made;
  }();
  return *widget;
}

// A broken promise of a reader: reported and aborted, so the fuzzer keeps the input.
[[noreturn]] inline void Violated(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

}  // namespace fuzzing

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzzing::Violated(#condition, __FILE__, __LINE__))
