#!/usr/bin/env bash
# Builds every format, installs the plug-ins into the user's folders and runs
# the demo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh

artefacts=build/Tandro_artefacts/Release
mkdir -p ~/.vst3 ~/.lv2
rm -rf ~/.vst3/Tandro.vst3 ~/.lv2/Tandro.lv2
cp -r "$artefacts/VST3/Tandro.vst3" ~/.vst3/
cp -r "$artefacts/LV2/Tandro.lv2" ~/.lv2/
echo "Installed ~/.vst3/Tandro.vst3 and ~/.lv2/Tandro.lv2; standalone at $artefacts/Standalone/Tandro"

# The main job: the demo signal, whose right channel's bass is phase-turned
# against the left, rendered through the built VST3 by the headless host.
demo=build/demo
mkdir -p "$demo"
echo
build/tools/demo/TandroDemo generate "$demo/input.wav"
host_output=$(build/tools/host/TandroHost "$artefacts/VST3/Tandro.vst3" --info --in "$demo/input.wav" --out "$demo/output.wav")
echo "$host_output"
latency=$(sed -n 's/^latency: \([0-9]*\) samples$/\1/p' <<< "$host_output")
echo
build/tools/demo/TandroDemo report "$demo/input.wav" "$demo/output.wav" --latency "$latency"
