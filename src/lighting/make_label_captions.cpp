// The build step that draws every caption of the ticket-number labels once and writes their glyph
// coverage into a C++ source the program is built with: the drawing stays the one source of the
// captions, and the program sets up no font for them at start-up.
//   make_label_captions OUT.cpp
#include <QGuiApplication>
#include <cstdio>

#include "generated_source.h"
#include "label_caption.h"
#include "platform/panel_units.h"

namespace {

// A C++ string literal of UTF-16 code units.
QByteArray Utf16Literal(const QString& text) {
  QByteArray literal = "u\"";
  for (QChar c : text)
    literal += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
  return literal + '"';
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_label_captions OUT.cpp\n");
    return 2;
  }
  QByteArray alpha;
  QByteArray entries;
  for (const lighting::SeiriLabel& label : lighting::CaptionsOfAllStyles()) {
    const lighting::MeasuredCoverage coverage =
        lighting::MeasureCaptionCoverage(label, platform::kLabelSize);
    const QRect& box = coverage.box;
    entries += "    {" + Utf16Literal(label.caption) + ", " +
               (label.faceName == lighting::kSeiriWordFace ? "true" : "false") + ", " +
               QByteArray::number(box.left()) + ", " + QByteArray::number(box.top()) + ", " +
               QByteArray::number(box.width()) + ", " + QByteArray::number(box.height()) + ", " +
               (coverage.linearLight ? "true" : "false") + ", kAlpha + " +
               QByteArray::number(alpha.size()) + "},\n";
    alpha += coverage.alpha;
  }
  QByteArray source;
  source += "// Made at build time by make_label_captions from the labels' drawing code.\n";
  source += "#include \"lighting/label_caption.h\"\n\nnamespace lighting {\nnamespace {\n";
  source += "constexpr uchar kAlpha[] = {";
  for (qsizetype i = 0; i < alpha.size(); ++i) {
    source += (i % 24 == 0 ? "\n    " : " ") + QByteArray::number(uchar(alpha[i])) + ",";
  }
  source += "\n};\nconstexpr KeptCaption kCaptions[] = {\n" + entries + "};\n}  // namespace\n\n";
  source += "const std::span<const KeptCaption> kKeptCaptions(kCaptions);\n\n";
  source += "}  // namespace lighting\n";
  return lighting::WriteGeneratedSource(argv[1], source);
}
