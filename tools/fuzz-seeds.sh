#!/usr/bin/env bash
# Gathers every shipped content file as a fuzz seed: tools/fuzz-seeds.sh CONTENT_DIR OUT_DIR.
# Seeds are made at fuzz time so they always match the content; names keep the file's path.
set -euo pipefail
content=${1:?content folder}
out=${2:?seed folder}
rm -rf "$out"
mkdir -p "$out"
find "$content" -type f -name '*.yaml' | while read -r f; do
  rel=${f#"$content"/}
  cp "$f" "$out/${rel//\//_}"
done
# Deep and doubled inputs the mutator would take long to grow on its own.
open=$(printf '%*s' 300 '' | tr ' ' '[')
close=$(printf '%*s' 300 '' | tr ' ' ']')
printf 'objects:\n  - position: %s%s\n' "$open" "$close" > "$out/deep_flow.yaml"
{ echo 'objects:'; for i in $(seq 1 300); do printf '%*sa:\n' "$i" ''; done; } > "$out/deep_block.yaml"
printf 'objects: []\n---\nobjects: []\n' > "$out/two_docs.yaml"
