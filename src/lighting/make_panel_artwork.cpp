// The build step that paints the built-in panel picture once and writes it, as runs of equal
// pixels, into a C++ source the program is built with: the painting stays the one source of the
// picture, and the program does not paint it at every start.
//   make_panel_artwork OUT.cpp
#include <QGuiApplication>
#include <cstdio>

#include "generated_source.h"
#include "panel_artwork.h"
#include "panel_artwork_runs.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_panel_artwork OUT.cpp\n");
    return 2;
  }
  const std::vector<lighting::PixelRun> runs =
      lighting::EncodePixelRuns(lighting::DrawPanelArtwork());
  QByteArray source;
  source += "// Made at build time by make_panel_artwork from the panel's painting code.\n";
  source += "#include \"lighting/panel_artwork_runs.h\"\n\nnamespace lighting {\nnamespace {\n";
  source += "constexpr PixelRun kRuns[] = {\n";
  for (const lighting::PixelRun& run : runs) {
    source += "    {" + QByteArray::number(run.length) + ", 0x" +
              QByteArray::number(run.color, 16).toUpper() + "},\n";
  }
  source +=
      "};\n}  // namespace\n\nconst std::span<const PixelRun> kBuiltInPictureRuns(kRuns);\n\n";
  source += "}  // namespace lighting\n";
  return lighting::WriteGeneratedSource(argv[1], source);
}
