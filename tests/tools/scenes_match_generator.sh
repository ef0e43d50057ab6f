#!/usr/bin/env bash
# The scene files are written by tools/scenes: run the generator on a copy of the tree and compare what it
# writes with scenes/ as committed, so a hand edit or a generator change without its output is caught.
#   scenes_match_generator.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
cp -r "$source_dir/tools/scenes" "$work/tools/"
cp -r "$source_dir/scenes" "$work/expected"
cp -r "$source_dir/scenes" "$work/scenes"
ln -s "$source_dir/resources" "$work/resources"
python3 "$work/tools/scenes/build_scenes.py" >/dev/null
if ! diff -r "$work/expected" "$work/scenes" >"$work/diff.txt"; then
  echo "scenes/ differs from what tools/scenes/build_scenes.py writes; run it and commit the result:" >&2
  head -40 "$work/diff.txt" >&2
  exit 1
fi
echo "scenes/ matches tools/scenes"
