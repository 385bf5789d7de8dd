#!/bin/sh
# Makes the PBN files the import benchmark reads: random deals from Debian's dealer
# (fixed seed), each completed with an auction with an alert, the play of all 52 cards,
# contract, result and scores, and a comment, so the reader goes through every kind of
# line it meets in files from clubs.
#
#   bench/make_pbn_corpus.sh [OUTPUT_DIR] [COUNT...]
#
# OUTPUT_DIR defaults to build/pbn-corpus (under the build tree, never committed);
# COUNT defaults to 10000 and 100000. Writes deals-COUNT.pbn; an existing file is kept.
# SEED in the environment deals another set of the same sizes, deals-COUNT-sSEED.pbn
# (two files of different deals, for merging).
# A COUNT written plain-COUNT writes plain-COUNT.pbn instead: dealer's own output with
# seed 1, deals only (no auction, play or result), as a user's simulation file is.
set -eu

out=${1:-build/pbn-corpus}
[ $# -gt 0 ] && shift
counts=${*:-10000 100000}
dealer=${DEALER:-/usr/games/dealer}
seed=${SEED:-20261214}
suffix=
[ "$seed" = 20261214 ] || suffix="-s$seed"

if [ ! -x "$dealer" ]; then
  echo "dealer not found at $dealer (Debian package 'dealer')" >&2
  exit 1
fi
mkdir -p "$out"

for count in $counts; do
  case $count in
    plain-*)
      target="$out/$count.pbn"
      [ -s "$target" ] && { echo "$target exists"; continue; }
      # A fixed name: dealer writes the name of its input into every Event tag.
      script="$out/$count.dealer"
      printf 'generate %s\nproduce %s\naction printpbn\n' "${count#plain-}" "${count#plain-}" > "$script"
      "$dealer" -s 1 "$script" | grep -v '^Generated\|^Produced\|^Initial random\|^Time needed' > "$target.tmp"
      mv "$target.tmp" "$target"
      echo "$target: $(wc -c < "$target") bytes"
      continue
      ;;
  esac
  target="$out/deals-$count$suffix.pbn"
  [ -s "$target" ] && { echo "$target exists"; continue; }
  script=$(mktemp)
  printf 'generate %s\nproduce %s\naction printpbn\n' "$count" "$count" > "$script"
  "$dealer" -s "$seed" "$script" | awk '
    BEGIN {
      print "% PBN 2.1"
      print "% EXPORT"
      print "% Made by make_pbn_corpus.sh from dealer output"
      print ""
      seats = "NESW"
      # Auction patterns: calls from the dealer on; contract, declarer offset from the
      # dealer, tricks and the North-South score for a non-vulnerable declarer.
      n = 0
      auc[n] = "1S Pass 2S Pass Pass Pass";            con[n] = "2S";  off[n] = 0; tr[n] = 9;  sc[n] = 140;  n++
      auc[n] = "Pass 1NT Pass 3NT Pass Pass Pass";     con[n] = "3NT"; off[n] = 1; tr[n] = 9;  sc[n] = 400;  n++
      auc[n] = "1H! 2C 4H X Pass Pass Pass";           con[n] = "4HX"; off[n] = 0; tr[n] = 9;  sc[n] = -100; n++
      auc[n] = "Pass Pass Pass Pass";                  con[n] = "Pass"; off[n] = -1; tr[n] = 0; sc[n] = 0;   n++
      auc[n] = "1D 1S 2D 2S 3D Pass Pass Pass";        con[n] = "3D";  off[n] = 0; tr[n] = 10; sc[n] = 130;  n++
      pats = n
    }
    function seatidx(c) { return index(seats, c) - 1 }
    /^\[Event / { print "[Event \"Benchmark Club Pairs\"]"; next }
    /^\[Site / { print "[Site \"Club\"]"; next }
    /^\[Date / { print "[Date \"2024.05.17\"]"; next }
    /^\[Board / { board = $2; gsub(/[^0-9]/, "", board); print; next }
    /^\[West / { print "[West \"West " board % 37 "\"]"; next }
    /^\[North / { print "[North \"North " board % 41 "\"]"; next }
    /^\[East / { print "[East \"East " board % 43 "\"]"; next }
    /^\[South / { print "[South \"South " board % 47 "\"]"; next }
    /^\[Dealer / { dealer = substr($2, 2, 1); print; next }
    /^\[Deal / {
      print
      d = $0; sub(/^\[Deal "/, "", d); sub(/"\]$/, "", d)
      first = seatidx(substr(d, 1, 1)); d = substr(d, 3)
      split(d, hands, " ")
      for (h = 0; h < 4; h++) {
        seat = (first + h) % 4; split(hands[h + 1], suits, ".")
        k = 0
        for (s = 1; s <= 4; s++) for (c = 1; c <= length(suits[s]); c++)
          cards[seat, k++] = substr("SHDC", s, 1) substr(suits[s], c, 1)
      }
      next
    }
    /^\[Declarer / { next }
    /^\[Contract / { next }
    /^\[Result / {
      p = board % pats; ds = seatidx(dealer)
      if (off[p] < 0) {
        print "[Declarer \"\"]"; print "[Contract \"Pass\"]"; print "[Result \"\"]"
        print "[Score \"0\"]"
      } else {
        decl = (ds + off[p]) % 4
        print "[Declarer \"" substr(seats, decl + 1, 1) "\"]"
        print "[Contract \"" con[p] "\"]"
        print "[Result \"" tr[p] "\"]"
        s = sc[p]; if (decl % 2 == 1) s = -s
        print "[Score \"" (s < 0 ? "EW " (-s) : "NS " s) "\"]"
        print "[ScoreMP \"" (board * 7) % 13 "\"]"
      }
      print "[Auction \"" dealer "\"]"
      print auc[p]
      if (p == 2) print "[Note \"1:5+ hearts, 11-15\"]"
      if (off[p] >= 0) {
        lead = (decl + 1) % 4
        print "[Play \"" substr(seats, lead + 1, 1) "\"]"
        for (t = 0; t < 13; t++) {
          line = ""
          for (q = 0; q < 4; q++) line = line (q ? " " : "") cards[(lead + q) % 4, t]
          print line
        }
        print "*"
      }
      print "{Board " board ": a remark on the bidding}"
      print ""
      next
    }
    # dealer closes with statistics lines ("Generated 100000 hands"): not PBN.
    /^\[/ { print }
  ' > "$target.tmp"
  rm -f "$script"
  mv "$target.tmp" "$target"
  echo "$target: $(wc -c < "$target") bytes"
done
