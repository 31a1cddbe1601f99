#!/bin/sh
# Runs scripts/run from another folder, with set-up, build and program replaced by stand-ins,
# and checks the program starts in the caller's folder with the picture name as given.
#   check_run_script.sh SOURCE_DIR
set -eu
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

root="$scratch/repo"
mkdir -p "$root/scripts" "$root/build/app" "$scratch/bin" "$scratch/caller folder/sub"
cp "$source_dir/scripts/run" "$root/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/cmake"
# The stand-in program prints its folder and its arguments, one to a line.
printf '#!/bin/sh\npwd\nfor a in "$@"; do printf "%%s\\n" "$a"; done\n' >"$root/build/app/tarlen"
chmod +x "$root/scripts/run" "$root/scripts/setup" "$scratch/bin/cmake" "$root/build/app/tarlen"

caller="$scratch/caller folder"
failures=0
# case | arguments | expected output after the folder line
check() {
  name="$1"
  shift
  expected="$(printf '%s\n' "$caller" "$@")"
  actual="$(cd "$caller" && PATH="$scratch/bin:$PATH" "$root/scripts/run" "$@")"
  if [ "$actual" != "$expected" ]; then
    echo "$name: expected '$expected', got '$actual'"
    failures=$((failures + 1))
  fi
}
check "no picture"
check "relative picture" grafik.png
check "relative picture in a subfolder" "sub/grafik 2.png"
check "picture with a page option" --page 2 belge.pdf
[ "$failures" -eq 0 ]
