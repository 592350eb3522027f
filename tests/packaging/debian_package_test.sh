#!/usr/bin/env bash
# Builds the Debian package with scripts/make-deb.sh and checks its control fields and contents:
# name, version, maintainer, section, the runtime packages the programs load, the English and
# Japanese description, the programs, samples, menu entry, icon, metainfo and docs, and sample
# settings that name the packaged samples.
# Usage: debian_package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -u
top=$1
build=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

deb=$("$top/scripts/make-deb.sh" "$build" "$work") || { echo "make-deb.sh failed"; exit 1; }
[ "$deb" = "$work/srm-84_${version}_$(dpkg --print-architecture).deb" ] || fail "package file $deb"
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = srm-84 ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *\<*@*\> ]] || fail "Maintainer: $(field Maintainer)"
# What the programs load: Qt (its X11 plugin included) and its Japanese texts, GStreamer with its decoders and outputs, the MIDI
# soundfont, espeak-ng and its data, MeCab and its dictionary, the fonts, libzint and libzip.
depends=$(field Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-translations-l10n libgstreamer1.0-0 \
  libgstreamer-plugins-base1.0-0 gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  gstreamer1.0-plugins-bad gstreamer1.0-alsa timgm6mb-soundfont libespeak-ng1 espeak-ng-data \
  libmecab2 mecab-ipadic-utf8 xfonts-shinonome fonts-ipafont-gothic fonts-ipafont-mincho \
  'libzint2\.[0-9]+' libzip4 libfreetype6; do
  grep -Eq "(^|[ ,|])$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "Japanese bus fare display simulator" ] ||
  fail "Description summary: $(head -n 1 <<<"$description")"
grep -q "運賃表示器" <<<"$description" || fail "Description has no Japanese line"

dpkg-deb --contents "$deb" | awk '{print $NF}' > "$work/contents"
for path in ./usr/bin/SRM-84 ./usr/bin/faretool ./usr/libexec/srm-84/srm-midi-render \
  ./usr/lib/srm-84/libsrm_sound_gstreamer.so \
  ./usr/share/applications/srm-84.desktop \
  ./usr/share/icons/hicolor/scalable/apps/srm-84.svg \
  ./usr/share/metainfo/org.srm84.simulator.metainfo.xml ./usr/share/doc/srm-84/README.md \
  ./usr/share/doc/srm-84/control-panel.md ./usr/share/doc/srm-84/changelog.gz \
  ./usr/share/srm-84/samples/12.hy3 \
  ./usr/share/srm-84/samples/12tp.csv ./usr/share/srm-84/samples/sounds/terminus.mid \
  ./usr/share/srm-84/samples/tickets/seiriken.4SP ./usr/share/srm-84/samples/SRM-84.in4; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
# Nothing of the build tree or of a developer's own files goes in.
grep -E '/build|21\.hy3|\.git' "$work/contents" && fail "the package holds files it should not"

dpkg-deb --extract "$deb" "$work/root"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/org.srm84.simulator.metainfo.xml" ||
  fail "the metainfo has no release $version"
"$build/tools/faretool/faretool" settings "$work/root/usr/share/srm-84/samples/SRM-84.in4" |
  grep -qx 'FareDataDir = "/usr/share/srm-84/samples"' ||
  fail "the packaged sample settings do not name the packaged samples"

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb") checked"
