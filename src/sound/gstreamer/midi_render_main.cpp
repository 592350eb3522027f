// srm-midi-render: renders the Standard MIDI File on its standard input through the soundfont
// synthesiser and writes the sound to its standard output as interleaved signed 16-bit stereo
// samples at 44,100 Hz; the sound layer runs it so that the synthesiser never joins the program.
#include <gst/gst.h>

#include <cstdio>

namespace {

void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

GstElement* Make(GstElement* pipeline, const char* factory) {
  GstElement* element = gst_element_factory_make(factory, nullptr);
  if (element) gst_bin_add(GST_BIN(pipeline), element);
  return element;
}

}  // namespace

int main(int argc, char** argv) {
  // The soundfont is the only argument (empty: the synthesiser looks for one itself); the program
  // opens no file of the user's by name.
  if (argc != 2) {
    std::fprintf(stderr, "usage: srm-midi-render SOUNDFONT < MIDI > PCM\n");
    return 2;
  }
  g_log_set_default_handler(Quiet, nullptr);
  if (!gst_init_check(nullptr, nullptr, nullptr)) return 1;
  gst_debug_remove_log_function(gst_debug_log_default);

  GstElement* pipeline = gst_pipeline_new(nullptr);
  GstElement* source = Make(pipeline, "fdsrc");
  GstElement* queue = Make(pipeline, "queue");
  GstElement* parse = Make(pipeline, "midiparse");
  GstElement* synth = Make(pipeline, "fluiddec");
  GstElement* convert = Make(pipeline, "audioconvert");
  GstElement* resample = Make(pipeline, "audioresample");
  GstElement* format = Make(pipeline, "capsfilter");
  GstElement* out = Make(pipeline, "fdsink");
  if (!source || !queue || !parse || !synth || !convert || !resample || !format || !out) return 1;
  g_object_set(source, "fd", 0, nullptr);
  if (argv[1][0] != '\0') g_object_set(synth, "soundfont", argv[1], nullptr);
  g_object_set(synth, "synth-gain", 0.8, nullptr);
  GstCaps* caps =
      gst_caps_from_string("audio/x-raw,format=S16LE,layout=interleaved,rate=44100,channels=2");
  g_object_set(format, "caps", caps, nullptr);
  gst_caps_unref(caps);
  g_object_set(out, "fd", 1, "sync", FALSE, nullptr);
  if (!gst_element_link_many(source, queue, parse, synth, convert, resample, format, out,
                             nullptr) ||
      gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    return 1;
  }
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, GST_CLOCK_TIME_NONE, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message) gst_message_unref(message);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ended ? 0 : 1;
}
