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

# Squad files: export team 0 of every edition's sample, import it onto team 1
# of every edition's sample (the options alone into the oldest and the newest),
# export that team again and compare the blocks.
for e in 16 17 18 19 20 21; do
  expect 0 "squad export $e" -- "$zemedit" squad export --edition "$e" "s$e" --team 0 "sq$e.sqd"
  expect 0 "squad export of the target $e" -- "$zemedit" squad export --edition "$e" "s$e" --team 1 "before$e.sqd"
done
if command -v python3 >/dev/null; then
  for s in 16 17 18 19 20 21; do
    for e in 16 17 18 19 20 21; do
      hows=(all); [ "$e" = 16 ] || [ "$e" = 21 ] && hows+=(no-gameplay no-aesthetic)
      for how in "${hows[@]}"; do
        opt=(); [ "$how" = all ] || opt=(--"$how")
        expect 0 "squad import $s->$e $how" -- "$zemedit" squad import --edition "$e" "s$e" --team 1 "sq$s.sqd" \
          "imp$s-$e" "${opt[@]}"
        expect 0 "squad re-export $s->$e" -- "$zemedit" squad export --edition "$e" "imp$s-$e" --team 1 "re.sqd"
        python3 - "sq$s.sqd" "before$e.sqd" re.sqd "$e" "$how" <<'PY' || fail "squad $s -> $e ($how) did not carry over"
import sys
src, before, after = (open(p, "rb").read() for p in sys.argv[1:4])
e, how = int(sys.argv[4]), sys.argv[5]
B = 356
blocks = lambda f: [f[5 + B * k:5 + B * (k + 1)] for k in range((len(f) - 85) // B)]
shirts = lambda f: [int.from_bytes(f[len(f) - 80 + 2 * i:len(f) - 78 + 2 * i], "little") for i in range(40)]
name = lambda b: b[124:246].decode("utf-16-le").split("\0")[0]
assert after[:3] == b"20a" and after[3:5] == str(e).encode()
assert len(after) == len(before), "the target team keeps its squad"
s_blocks, b_blocks, a_blocks = blocks(src), blocks(before), blocks(after)
for k, a in enumerate(a_blocks):
    got = k < len(s_blocks)
    want_a = s_blocks[k] if got and how != "no-aesthetic" else b_blocks[k]
    want_g = s_blocks[k] if got and how != "no-gameplay" else b_blocks[k]
    assert want_a and name(want_a).startswith(name(a)) and name(a), (k, name(a), name(want_a))
    assert a[4] == want_g[4], ("height", k)            # a gameplay value
    assert a[31] == want_a[31], ("age", k)             # an aesthetic value
want = shirts(src) if how != "no-aesthetic" else shirts(before)
if e < 19:
    want = [min(n, 231) for n in want]
held = 32 if e < 19 or src[3:5] < b"19" else 40
assert shirts(after)[:held] == want[:held], "shirt numbers"
PY
      done
    done
  done
fi
# A refused squad file writes nothing; an import onto an existing file backs it up.
head -c 84 sq21.sqd >short.sqd
expect_refused() {  # DESCRIPTION FILE.sqd
  "$zemedit" squad import --edition 21 s21 --team 1 "$2" refused.out >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq 1 ] || fail "$1: exit $got, wanted 1"
  grep -q "Version Error!" err.txt || fail "$1: no Version Error! on stderr"
  grep -q "Invalid SQD file! Please save a SQD for this team using a 20a-compatible version" err.txt ||
    fail "$1: not the version message"
  [ -e refused.out ] && fail "$1: a refused import wrote its output"
}
expect_refused "a short squad file" short.sqd
{ printf '20b'; tail -c +4 sq21.sqd; } >tag.sqd
expect_refused "tag 20b" tag.sqd
{ cat sq21.sqd; printf 'x'; } >odd.sqd
expect_refused "a length between blocks" odd.sqd
for i in 1 2 3 4 5 6; do cat sq16.sqd sq21.sqd; done >long.sqd
expect_refused "a file longer than 40 players" long.sqd
expect_refused "a missing squad file" no-such.sqd
cp s20 target20
expect 0 "squad import onto an existing file" -- "$zemedit" squad import --edition 20 target20 --team 0 sq19.sqd target20
cmp -s s20 target20.BACKUP || fail "squad import: the existing file was not backed up"
cp s21 guarded21 && cp s21 guarded21.orig && mkdir -p guarded21.BACKUP/in-the-way
expect 1 "squad import whose backup cannot be made" -- "$zemedit" squad import --edition 21 guarded21 --team 0 sq16.sqd guarded21
cmp -s guarded21 guarded21.orig || fail "squad import overwrote a file whose backup failed"
expect 2 "squad export of a team the file does not hold" -- "$zemedit" squad export --edition 18 s18 --team 4 x.sqd
[ -e x.sqd ] && fail "a refused export wrote its output"
expect 2 "squad without a command" -- "$zemedit" squad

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
# A file whose backup cannot be made is not overwritten.
cp s16 guarded && cp s16 guarded.orig && mkdir -p guarded.BACKUP/in-the-way
expect 1 "backup cannot be made" -- "$zemedit" resave --edition 16 s16 guarded --all
grep -q "failure code 24" err.txt || fail "a failed backup is not told with its code"
cmp -s guarded guarded.orig || fail "a file whose backup failed was overwritten"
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
