#!/usr/bin/env bash
# Runs one Windows test program under Wine, for at most VARNEL_WINE_LIMIT seconds. When
# the time is up, every process of the Wine prefix goes: a hung program, or Wine's
# debugger holding a crashed one, would otherwise keep the test run's output open and
# outlive the test's own timeout.
limit=${VARNEL_WINE_LIMIT:-270}
# GoogleTest's report (GTEST_OUTPUT=xml:PATH): a Windows program takes a path without a
# drive as relative to its working folder, so a Unix path gets Wine's drive for the root.
case ${GTEST_OUTPUT-} in
xml:/*) export GTEST_OUTPUT="xml:Z:${GTEST_OUTPUT#xml:}" ;;
esac
status=0
timeout --kill-after=10 "$limit" wine "$@" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "wine-run: $1 still ran after $limit s; Wine's processes stopped" >&2
  wineserver -k
fi
exit "$status"
