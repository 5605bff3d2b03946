#!/usr/bin/env bash
# zemedit's contract: exit status 0 / 1 (with a failure code) / 2, and for
# every edition sample -> resave (with and without --all) -> decrypt gives the
# sample's decrypted bytes.
set -u
zemedit=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zemedit-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect() {  # expect STATUS DESCRIPTION -- command...
  local want=$1 what=$2; shift 3
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || { fail "$what: exit $got, wanted $want"; cat err.txt; }
  if [ "$want" -eq 1 ] && ! grep -q "failure code [0-9]" err.txt; then fail "$what: no failure code on stderr"; fi
}

for e in 16 17 18 19 20 21; do
  expect 0 "sample $e" -- "$zemedit" sample --edition "$e" "s$e" --teams 4 --seed "$e"
  expect 0 "resave --all $e" -- "$zemedit" resave --edition "$e" "s$e" "all$e" --all
  expect 0 "resave $e" -- "$zemedit" resave --edition "$e" "s$e" "none$e"
  for f in s all none; do
    expect 0 "decrypt $f$e" -- "$zemedit" decrypt --edition "$e" "$f$e" "$f$e.dec"
  done
  cmp -s "s$e.dec" "all$e.dec" || fail "edition $e: resave --all changed the decrypted bytes"
  cmp -s "s$e.dec" "none$e.dec" || fail "edition $e: resave changed the decrypted bytes"
  expect 0 "encrypt $e" -- "$zemedit" encrypt --edition "$e" "s$e.dec" "enc$e"
  expect 0 "decrypt enc$e" -- "$zemedit" decrypt --edition "$e" "enc$e" "enc$e.dec"
  cmp -s "s$e.dec" "enc$e.dec" || fail "edition $e: encrypt/decrypt changed the bytes"
  expect 0 "info $e" -- "$zemedit" info --edition "$e" "s$e"
  grep -q "^players " out.txt || fail "info $e prints no player count"
  expect 0 "dump $e" -- "$zemedit" dump --edition "$e" "s$e"
  grep -q "\"edition\": $e" out.txt || fail "dump $e: no edition"
  if command -v python3 >/dev/null; then
    python3 - "$e" out.txt <<'PY' || fail "dump $e: JSON does not hold the records"
import json, sys
d = json.load(open(sys.argv[2], encoding="utf-8"))
assert d["edition"] == int(sys.argv[1])
p, t = d["players"][0], d["teams"][0]
assert len(p["positions"]) == 13 and len(p["com_styles"]) == 7 and len(p["skills"]) == 41
for k in ("player_id", "changed", "listed", "team_index", "slot", "name", "shirt_name", "eye_color"):
    assert k in p, k
assert len(t["player_ids"]) == 40 and len(t["shirt_numbers"]) == 40
for k in ("team_id", "manager_id", "stadium_id", "name", "abbr", "player_count", "captain", "color2_g", "listed"):
    assert k in t, k
assert any(not q["listed"] for q in d["players"]), "a sample has unlisted players"
PY
  fi
done

# check: every listed team of a sample, as text and as JSON; the random
# sample players break rules, so the status is 3.
for e in 16 17 18 19 20 21; do
  expect 3 "check $e" -- "$zemedit" check --edition "$e" "s$e"
  mv out.txt "check$e.txt"
  expect 3 "check --json $e" -- "$zemedit" check --edition "$e" "s$e" --json
  mv out.txt "check$e.json"
  expect 0 "dump for check $e" -- "$zemedit" dump --edition "$e" "s$e"
  if command -v python3 >/dev/null; then
    python3 - "$e" "s$e" "check$e.txt" "check$e.json" out.txt <<'PY' || fail "check $e: text and JSON do not agree with the file"
import json, sys
edition, path, text_path, json_path, dump_path = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
dump = json.load(open(dump_path, encoding="utf-8"))
lines = open(json_path, encoding="utf-8").read().splitlines()
assert len(lines) == 1, "one JSON object per file"
d = json.loads(lines[0])
assert d["file"] == path and d["edition"] == edition
listed = [i for i, t in enumerate(dump["teams"]) if t["listed"]]
assert [t["index"] for t in d["teams"]] == listed, "every listed team in file order"
total = 0
for t in d["teams"]:
    team = dump["teams"][t["index"]]
    assert t["team_id"] == team["team_id"] and t["name"] == team["name"]
    report = t["report"]
    assert report.startswith("Team: " + team["name"] + "\r\n") and report.endswith("Errors: %d\r\n" % t["errors"])
    assert "\n" not in report.replace("\r\n", ""), "CRLF line breaks kept"
    findings = [f for p in t["players"] for f in p["findings"]] + t["team_findings"]
    assert t["errors"] == len(findings) > 0
    assert t["caption"] == "PRESS ALL THE BUTTONS"
    for p in t["players"]:
        assert team["player_ids"][p["slot"]] == p["player_id"]
        line = "\u2022 Checking " + p["name"] + "\r\n"
        if p["findings"]:
            line += "\t" + "".join(p["findings"]) + "\r\n"
        assert line in report, line
    assert len(t["players"]) == report.count("\u2022 Checking ")
    total += t["errors"]
assert d["errors"] == total
# The text output: the path, then each report with LF line breaks and an empty line after it.
want = path + "\n" + "".join(t["report"].replace("\r\n", "\n") + "\n" for t in d["teams"])
assert open(text_path, encoding="utf-8", newline="").read() == want, "text output"
PY
  fi
done
# --team picks teams by index, in the order given, listed or not.
expect 3 "check --team" -- "$zemedit" check --edition 19 s19 --team 2 --team 0 --json
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; d=json.loads(open(sys.argv[1]).read()); assert [t["index"] for t in d["teams"]] == [2, 0]' out.txt \
    || fail "check --team: not the teams asked for"
fi
# A team whose first squad slot is empty is not listed: checked only when --team names it.
expect 0 "info for an unlisted team" -- "$zemedit" info --edition 19 s19
squads=$(awk '$1 == "squads" {print $2 + $3 + 4}' out.txt)   # slot 0 of the second squad entry
cp s19.dec unlisted.dec
printf '\0\0\0\0' | dd of=unlisted.dec bs=1 seek="$squads" conv=notrunc status=none
expect 0 "encrypt an unlisted team" -- "$zemedit" encrypt --edition 19 unlisted.dec unlisted
expect 3 "check skips the unlisted team" -- "$zemedit" check --edition 19 unlisted --json
mv out.txt unlisted.json
expect 3 "check --team names the unlisted team" -- "$zemedit" check --edition 19 unlisted --json --team 1
mv out.txt unlisted1.json
expect 0 "dump of an unlisted team" -- "$zemedit" dump --edition 19 unlisted
if command -v python3 >/dev/null; then
  python3 - unlisted.json unlisted1.json out.txt <<'PY' || fail "check of a file with an unlisted team"
import json, sys
every, one, dump = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:4])
assert not dump["teams"][1]["listed"] and all(t["listed"] for i, t in enumerate(dump["teams"]) if i != 1)
assert [t["index"] for t in every["teams"]] == [i for i in range(len(dump["teams"])) if i != 1]
assert [t["index"] for t in one["teams"]] == [1] and one["teams"][0]["name"] == dump["teams"][1]["name"]
PY
fi
# No finding: status 0 (a file without teams has none).
expect 0 "sample without teams" -- "$zemedit" sample --edition 20 noteams --teams 0
expect 0 "check a file without teams" -- "$zemedit" check --edition 20 noteams
[ "$(cat out.txt)" = "noteams" ] || fail "check of a file without teams prints more than its path"
# Several files in one call, one of them broken: the others are still checked, status 1.
head -c 100000 s21 >cut21
cp s21 copy21
expect 1 "check with a broken file" -- "$zemedit" check --edition 21 s21 cut21 copy21 --json
if command -v python3 >/dev/null; then
  python3 - out.txt <<'PY' || fail "check with a broken file: wrong objects"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8").read().splitlines()]
assert [r["file"] for r in rows] == ["s21", "cut21", "copy21"]
assert rows[1]["error"] > 0 and rows[1]["message"] and "teams" not in rows[1]
assert rows[0]["teams"] and rows[0] == dict(rows[2], file="s21")
PY
fi
expect 1 "check with a broken file, text" -- "$zemedit" check --edition 21 cut21 s21
head -n 1 out.txt | grep -qx "s21" || fail "check after a broken file: the next file is not checked"
expect 1 "check another edition's file" -- "$zemedit" check --edition 20 s21 --json
grep -q '"error"' out.txt || fail "check another edition's file: no error object"
expect 2 "check --team beyond the teams" -- "$zemedit" check --edition 21 s21 --team 4
expect 2 "check --team negative" -- "$zemedit" check --edition 21 s21 --team -1
expect 2 "check without a file" -- "$zemedit" check --edition 21
# The check writes nothing: the file is as it was.
cmp -s s21 copy21 || fail "check changed the file"

# Broken input: exit status 1 with a code, never a crash.
expect 1 "wrong edition's key" -- "$zemedit" info --edition 20 s21
head -c 100000 s21 >truncated
expect 1 "truncated file" -- "$zemedit" dump --edition 21 truncated
head -c 5000000 /dev/zero >zeros
expect 1 "file of zeros" -- "$zemedit" info --edition 18 zeros
expect 1 "missing file" -- "$zemedit" info --edition 18 no-such-file
cp s20.dec counts.dec
printf '\xff\xff' | dd of=counts.dec bs=1 seek=96 conv=notrunc status=none   # 65535 players
expect 0 "encrypt bad counts" -- "$zemedit" encrypt --edition 20 counts.dec counts
expect 1 "counts beyond the room" -- "$zemedit" resave --edition 20 counts out-counts
[ -e out-counts ] && fail "a failed open wrote its output"
cp s17.dec teams.dec
printf '\xc8\x00' | dd of=teams.dec bs=1 seek=96 conv=notrunc status=none    # 200 teams
expect 0 "encrypt bad team count" -- "$zemedit" encrypt --edition 17 teams.dec teams
expect 1 "tables beyond the data" -- "$zemedit" dump --edition 17 teams
expect 1 "output folder missing" -- "$zemedit" resave --edition 16 s16 no/such/folder/out
expect 1 "no crypter library" -- "$zemedit" info --edition 16 s16 --crypter ./nothing.so
# A refused file is told once, with the library's reason.
expect 1 "another edition's file" -- "$zemedit" dump --edition 20 s21
grep -q "another edition" err.txt || fail "another edition's file: no reason given"
[ "$(grep -o "could not be decrypted" err.txt | wc -l)" -eq 1 ] || fail "the decrypt failure is told more than once"
expect 1 "decrypting a file cut short" -- "$zemedit" decrypt --edition 21 truncated truncated.dec
grep -q "length does not match" err.txt || fail "a file cut short: no reason given"
[ -e truncated.dec ] && fail "a failed decrypt wrote its output"

# Usage.
expect 2 "no command" -- "$zemedit"
expect 2 "unknown edition" -- "$zemedit" info --edition 15 s16
expect 2 "missing argument" -- "$zemedit" decrypt --edition 16 s16
# Counts beyond a file's room are refused, not cut down without a word.
expect 2 "more players than the room" -- "$zemedit" sample --edition 21 big --players 30001
expect 2 "more teams than the room" -- "$zemedit" sample --edition 21 big --teams 767
[ -e big ] && fail "a refused sample was written"
expect 0 "teams filling the room" -- "$zemedit" sample --edition 17 room17 --teams 667
expect 0 "a file of teams filling the room opens" -- "$zemedit" info --edition 17 room17
grep -q "^teams 667$" out.txt || fail "a sample of 667 teams does not hold them"
expect 0 "help" -- "$zemedit" --help
grep -q "sample" out.txt || fail "help names no commands"

[ "$failures" -eq 0 ] && echo "zemedit: all checks passed"
exit $((failures > 0))
