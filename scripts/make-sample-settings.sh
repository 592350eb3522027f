#!/usr/bin/env bash
# Writes samples/SRM-84.in4, the settings the simulator starts with on the bundled samples: the
# default file with the folders, sounds and ticket plugin of samples/ set over it.
# Paths are relative to samples/, the folder run.sh starts the program in; given a FOLDER, they
# start from it instead (the installed samples, named in full so any working folder will do).
# The result is committed, and a test checks that this script still makes the same bytes.
# Usage: scripts/make-sample-settings.sh [FARETOOL [OUT.in4 [FOLDER]]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
faretool=${1:-$top/build/tools/faretool/faretool}
out=${2:-$top/samples/SRM-84.in4}
folder=${3:-}
# A path of samples/ as the settings name it.
at() {
  if [ -z "$folder" ]; then
    echo "$1"
  elif [ "$1" = . ]; then
    echo "$folder"
  else
    echo "$folder/$1"
  fi
}

settings=(
  # Fare tables and announcement files beside the settings' working folder.
  FareDataDir="$(at .)"
  TapeDataDir="$(at .)"
  # The strip's font: Gothic.
  ChimeiFontMode=0
  # Route setting and the section lists chime; the keypad and route lists click.
  RouteSetSound="$(at sounds/route-chime.wav)"
  ResetSound="$(at sounds/key-click.wav)"
  # Stepping: the sound by the code in value 100 of each stop (1 ordinary, 2 terminal, 3 transfer),
  # played without holding the panel.
  StepSoundByColumn.Off=0
  StepSoundByColumn.On=-1
  StepSound="$(at sounds/step-chime.wav)"
  StepSoundColumn=99
  StepSoundByValue.1="$(at sounds/step-chime.wav)"
  StepSoundByValue.2="$(at sounds/terminus.mid)"
  StepSoundByValue.3="$(at sounds/route-chime.wav)"
  # Announcements: a chime by the record's sound flag (1 ordinary, 2 transfer, 3 terminus), played
  # to its end before the announcement is spoken.
  TapeSoundByFlag.Off=0
  TapeSoundByFlag.On=-1
  TapeSound="$(at sounds/tape-chime.mp3)"
  TapeSoundByValue.1="$(at sounds/tape-chime.mp3)"
  TapeSoundByValue.2="$(at sounds/route-chime.wav)"
  TapeSoundByValue.3="$(at sounds/terminus.mid)"
  # The ticket preview draws the sample boarding ticket once it is opened with ">>".
  UseSeiriPrev=1
  SeiriPlgFile="$(at tickets/seiriken.4SP)"
  # A fixed date, so that the file is the same on every run; the ticket shows today's date.
  SeiriFixedDate=2026/04/01
  # Long names scroll at the strip's usual pace after a second's pause.
  ScrollSpeed=5
  ScrollWait=1000
  # The panel window at the top left, the control panel below it (positions in twips, 15 a pixel).
  PanelLeft=0
  PanelTop=0
  CtlLeft=0
  CtlTop=4950
)

arguments=(settings --default "$out")
for setting in "${settings[@]}"; do arguments+=(--set "$setting"); done
"$faretool" "${arguments[@]}"
