#!/usr/bin/env bash
# The names CTest lists must stay the same from build to build, so that
# `ctest -R <name>` and CTest's own timings carry over, and each must say
# what it tests. Fails on:
# - a name with "GetParam" (how a parameter prints, appended to the name);
# - a parameterised case named by digits alone (its number, or a bare value);
# - a name longer than 120 characters, or the same name twice;
# - a parameter that GoogleTest prints as raw bytes ("40-byte object <...>",
#   addresses among them): its case type needs a PrintTo.
# Usage: test_names.sh build-folder test-program...
set -uo pipefail
build=$1
shift

failures=0
# Reports the lines found, if any, under a heading.
report() {
  local heading=$1 found=$2
  [ -z "$found" ] && return
  echo "FAIL: $heading"
  sed 's/^/    /' <<< "$found" | head -n 20
  failures=$((failures + 1))
}

if ! listing=$(cd "$build" && ctest -N); then
  echo "FAIL: ctest -N in $build"
  exit 1
fi
names=$(sed -n 's/^ *Test *#[0-9]*: //p' <<< "$listing")
[ -n "$names" ] || { echo "FAIL: ctest -N lists no test in $build"; exit 1; }

report "names that carry how their parameter prints" "$(grep 'GetParam' <<< "$names")"
# Suite.Test/case, behind an instantiation's prefix: the case is after the last '/'.
report "cases named by digits alone (give the instantiation a name generator)" \
  "$(grep -E '\.[^ ]*/[0-9]+$' <<< "$names")"
report "names longer than 120 characters" "$(awk 'length > 120' <<< "$names")"
report "names listed twice" "$(sort <<< "$names" | uniq -d)"

for program in "$@"; do
  list=$("$program" --gtest_list_tests)
  status=$?
  if [ "$status" -ne 0 ]; then
    report "$program does not list its tests" "exit status $status"
    continue
  fi
  report "$(basename "$program"): parameters printed as raw bytes (give the case type a PrintTo)" \
    "$(awk '/^[^ ]/ { suite = $1 } /-byte object </ { sub(/^ +/, ""); print suite $0 }' <<< "$list")"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every name stays put"
