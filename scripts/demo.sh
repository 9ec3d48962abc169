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
