// faretool speak: the pronunciation the speech engine gives a text, and the speech itself as a wav
// file or through the audio device, with the engine and sound layer of the simulator.
#include <QCommandLineParser>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "sound/speech_engine.h"
#include "sound/wav_file.h"
#include "tape_file/tape_file.h"

namespace faretool {
namespace {

const QString kCommand = QStringLiteral("speak");

void Fail(const QString& message) { PrintCommandError(kCommand, message); }

// Returns true with `value` untouched when the option is absent, so the caller's default stays. On
// a wrong number it prints the message itself and also leaves `value` alone.
bool ParseRange(const QCommandLineParser& parser, const QString& name, int low, int high,
                int& value) {
  if (!parser.isSet(name)) return true;
  bool ok = false;
  const int parsed = parser.value(name).toInt(&ok);
  // Both limits are allowed: with 0 to 100, 100 passes and 101 is refused. Text that is no whole
  // number, such as "1.5" or an empty string, fails through `ok`.
  if (!ok || parsed < low || parsed > high) {
    Fail(QStringLiteral("--%1 needs a whole number from %2 to %3, got '%4'")
             .arg(name)
             .arg(low)
             .arg(high)
             .arg(parser.value(name)));
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace

int RunSpeak(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Speaks announcements as the tape buttons do: prints the katakana the voice is given, or\n"
      "writes the speech to a wav file (- writes standard output)."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("Texts to speak, in order."));
  parser.addOptions({
      {QStringLiteral("reading"),
       QStringLiteral("Print the katakana the voice is given, one line per text.")},
      {QStringLiteral("wav"),
       QStringLiteral("Write the speech of all texts to a wav file (- writes standard output)."),
       QStringLiteral("OUT.wav")},
      {QStringLiteral("tape"),
       QStringLiteral("Take the texts from an announcement file (…tp.csv) as well."),
       QStringLiteral("FILE")},
      {QStringLiteral("readings"),
       QStringLiteral("Correct readings from a reading file (…yomi.csv)."), QStringLiteral("FILE")},
      {QStringLiteral("rate"),
       QStringLiteral("Speed, 80 to 450 (default from the voice settings)."), QStringLiteral("N")},
      {QStringLiteral("pitch"), QStringLiteral("Pitch, 0 to 100."), QStringLiteral("N")},
      {QStringLiteral("volume"), QStringLiteral("Volume, 0 to 200."), QStringLiteral("N")},
  });
  const int parsed = ParseCommandWords(
      parser, kCommand,
      QStringLiteral("Usage: faretool speak TEXT... [--reading] [--wav OUT.wav] [--rate N] "
                     "[--pitch N]"),
      arguments);
  // A negative result means go on; anything else is the exit status to return.
  if (parsed >= 0) return parsed;

  // The saved voice settings are loaded first, so that each option given replaces one value and
  // the rest stay as saved.
  sound::VoiceSettings voice = sound::VoiceSettings::Load(sound::DefaultVoiceSettingsPath());
  using V = sound::VoiceSettings;
  // The checks stop at the first wrong option, so only one message is printed.
  if (!ParseRange(parser, QStringLiteral("rate"), V::kMinRate, V::kMaxRate, voice.rate) ||
      !ParseRange(parser, QStringLiteral("pitch"), V::kMinPitch, V::kMaxPitch, voice.pitch) ||
      !ParseRange(parser, QStringLiteral("volume"), V::kMinVolume, V::kMaxVolume, voice.volume)) {
    return 2;
  }

  QStringList texts = parser.positionalArguments();
  if (parser.isSet(QStringLiteral("tape"))) {
    const tape_file::TapeFileContents tape =
        tape_file::ReadTapeFileAt(parser.value(QStringLiteral("tape")));
    if (!tape.ok()) {
      Fail(tape.ErrorText());
      return 1;
    }
    // Texts from the command line come first, then those of the tape file in record order.
    for (const tape_file::TapeRecord& record : tape.records) texts << record.text;
  }
  // Tested only after the tape file is read, because --tape alone is enough. A tape file without
  // records and no TEXT ends here too.
  if (texts.isEmpty()) {
    Fail(QStringLiteral("give at least one text to speak"));
    return 2;
  }
  // Stays empty without --readings. The same list goes to the printed reading and to the speech,
  // so the two agree.
  QList<tape_file::ReadingOverride> readings;
  if (parser.isSet(QStringLiteral("readings"))) {
    const tape_file::ReadingFileContents file =
        tape_file::ReadReadingFileAt(parser.value(QStringLiteral("readings")));
    if (!file.ok()) {
      Fail(file.ErrorText());
      return 1;
    }
    readings = file.overrides;
  }

  const bool printReading = parser.isSet(QStringLiteral("reading"));
  const QString wavPath = parser.value(QStringLiteral("wav"));
  // Without --reading or --wav the speech goes to the audio device.
  const bool aloud = !printReading && wavPath.isEmpty();
  // The engine only needs the general sink, but the samples are read back through `capture` at the
  // end. It stays null unless a wav file is asked for, so it may be used only under that same
  // condition.
  std::shared_ptr<sound::gstreamer::CaptureSink> capture;
  std::shared_ptr<sound::gstreamer::AudioSink> sink;
  if (!wavPath.isEmpty()) {
    capture = std::make_shared<sound::gstreamer::CaptureSink>(false);
    sink = capture;
  } else {
    // Speech nobody can hear is a failure, not a success.
    if (aloud && sound::gstreamer::SystemAudioOutput() == sound::gstreamer::AudioOutput::Silent) {
      Fail(QStringLiteral("no audio output to speak to (write the speech with --wav OUT.wav)"));
      return 1;
    }
    // With --reading alone nothing is spoken, but creating the engine still takes a sink, so a
    // silent system is no obstacle there.
    sink = sound::gstreamer::SystemAudioSink();
  }
  QString error;
  auto engine = sound::EspeakSpeechEngine::Create(sink, sound::DefaultVoiceSettingsPath(), &error);
  if (!engine) {
    Fail(QStringLiteral("the speech engine cannot start: %1").arg(error));
    return 1;
  }

  for (const QString& text : texts) {
    // The reading is printed before its text is spoken. With both --reading and --wav each text is
    // printed and recorded; with --reading alone the speech step below is skipped.
    if (printReading) std::printf("%s\n", engine->Reading(text, readings).toUtf8().constData());
    if (!wavPath.isEmpty() || aloud) {
      engine->SpeakWith(text, voice, readings);
      // Each text must end before the next one starts. If the wait fails, the command stops before
      // any wav file is written.
      if (!engine->WaitUntilSilent(120000)) {
        Fail(QStringLiteral("the speech did not end"));
        return 1;
      }
    }
  }
  // Pushes the buffered readings out before the wav data is written.
  std::fflush(stdout);

  if (!wavPath.isEmpty()) {
    std::vector<qint16> samples;
    // A quarter of the sample rate is a quarter of a second of silence: at a rate of 24000 it
    // would be 6000 zero samples.
    const std::vector<qint16> pause(sound::gstreamer::CaptureSink::kRate / 4, 0);  // between texts
    for (const auto& piece : capture->Captures()) {
      // The pause goes in front of a piece only when samples are already there, so the file
      // neither starts nor ends with an added one: three spoken pieces get two pauses.
      if (!samples.empty()) samples.insert(samples.end(), pause.begin(), pause.end());
      samples.insert(samples.end(), piece.samples.begin(), piece.samples.end());
    }
    // The samples carry no rate of their own, so the one given here must be the capture's, or the
    // speech would play at the wrong speed and pitch.
    if (!WriteCommandOutput(kCommand, wavPath,
                            sound::EncodeWav(samples, sound::gstreamer::CaptureSink::kRate))) {
      return 1;
    }
  }
  return 0;
}

}  // namespace faretool
