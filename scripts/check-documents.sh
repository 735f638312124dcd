#!/usr/bin/env bash
# Real-client check of the documents the program writes: LibreOffice converts
# the sample RTF and the selection report to PDF, and poppler's tools check
# their texts, page numbers and pictures; the program's own PDFs are checked
# the same way. Calc opens the material list of a unit with options and
# writes it as CSV, which must hold every article, quantity and description
# in its own cell.
# The reports' pages are looked at as well: header, body and footer apart,
# every word on the page, every number with its unit (scripts/check-pages.py).
# Usage: scripts/check-documents.sh [build folder with src/cli/airwright-cli]
set -euo pipefail
cd "$(dirname "$0")/.."
# Leaks are the test suite's to find; here a sanitizer build writes documents,
# and LeakSanitizer's stop of the report writer's threads can fail now and then
# ("does not work under ptrace"), which would fail a document that is right.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
build="${1:-build-test}"
cli="$build/src/cli/airwright-cli"
[ -x "$cli" ] || cmake --build "$build" -j2 --target airwright-cli

packages=(libreoffice-writer-nogui libreoffice-calc-nogui poppler-utils fonts-droid-fallback)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
mkdir -p "$HOME"
failures=0
fail() { echo "check-documents: $*" >&2; failures=$((failures + 1)); }

"$cli" document sample --out "$work/sample.rtf" >/dev/null
"$cli" document sample --out "$work/own.pdf" >/dev/null
timeout 180 soffice --headless --convert-to pdf --outdir "$work/lo" "$work/sample.rtf" >/dev/null 2>&1 \
  || fail "LibreOffice could not convert sample.rtf"

# Texts in reading order, each after the one before.
expected=("Airwright" "Sample document" "Airwright sample document" "Text and pictures"
  "é ł 日本 ✔ { } \\" "A table with spans" "Supply and exhaust" "m³/h" "One cell over three columns"
  "Korvath ventilation" "Page 1" "Second page" "End of the sample document." "Page 2")
check_pdf() {
  local pdf="$1" name="$2" text rest
  [ -f "$pdf" ] || { fail "$name: no PDF"; return; }
  [ "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')" = 2 ] || fail "$name: not two pages"
  text="$(pdftotext "$pdf" -)"
  rest="$text"
  for piece in "${expected[@]}"; do
    case "$rest" in
      *"$piece"*) rest="${rest#*"$piece"}" ;;
      *) fail "$name: \"$piece\" missing or out of order" ;;
    esac
  done
  case "$text" in *'$1'* | *"Page 11"*) fail "$name: page caption not filled in" ;; esac
}
check_pdf "$work/lo/sample.pdf" "LibreOffice PDF of sample.rtf"
check_pdf "$work/own.pdf" "airwright PDF"

# The picture: present in LibreOffice's PDF and no wider than the page.
if [ -f "$work/lo/sample.pdf" ]; then
  page_width="$(pdfinfo "$work/lo/sample.pdf" | awk '/^Page size:/ {print $3}')"
  images="$(pdfimages -list "$work/lo/sample.pdf" | awk 'NR > 2 && $3 == "image"')"
  [ -n "$images" ] || fail "LibreOffice PDF: no picture"
  echo "$images" | awk -v w="$page_width" '$13 > 0 && $4 / $13 * 72 > w {bad = 1} END {exit bad}' \
    || fail "LibreOffice PDF: picture wider than the page"
fi

# The selection report: LibreOffice converts the RTF, and both PDFs show the
# sections in order with the unit, its key results, the pictures and the page numbers.
"$cli" report --family brisa --out "$work/report.rtf" >/dev/null || fail "airwright-cli report (RTF) failed"
"$cli" report --family brisa --out "$work/report.pdf" >/dev/null || fail "airwright-cli report (PDF) failed"
timeout 180 soffice --headless --convert-to pdf --outdir "$work/lo" "$work/report.rtf" >/dev/null 2>&1 \
  || fail "LibreOffice could not convert report.rtf"
picked="$("$cli" select --family brisa --json | python3 -c '
import json, sys
p = json.load(sys.stdin)["picked"]
print(p["name"])
print("%.1f%%" % p["cooling"]["temperatureEfficiency_pct"])')"
unit="$(sed -n 1p <<<"$picked")"
efficiency="$(sed -n 2p <<<"$picked")"
report_expected=("Specification Data" "Selected ventilation device: $unit" "Room Airflow Conditions" "Cooling" "Heating"
  "Selection Data" "$efficiency" "Page 1" "Selected option data" "KRC-10" "Commissioning parameters" "Technical data"
  "Psychrometric Points" "Psychrometric Diagram" "Fan Characteristics" "Efficiency Data" "Corrected Efficiency Data"
  "Configuration Data")
# $3: the smallest number of pictures at least 600 px wide (the charts and
# graphs are pictures in the RTF; the program's own PDF draws them as vectors).
check_report() {
  local pdf="$1" name="$2" wide="$3" text rest pages
  [ -f "$pdf" ] || { fail "$name: no PDF"; return; }
  text="$(pdftotext "$pdf" - | tr -s ' \n' '  ')"
  rest="$text"
  for piece in "${report_expected[@]}"; do
    case "$rest" in
      *"$piece"*) rest="${rest#*"$piece"}" ;;
      *) fail "$name: \"$piece\" missing or out of order" ;;
    esac
  done
  pages="$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')"
  case "$text" in *"Page $pages"*) ;; *) fail "$name: no \"Page $pages\" on its last page" ;; esac
  case "$text" in *'$1'*) fail "$name: a placeholder was not filled in" ;; esac
  [ "$(pdfimages -list "$pdf" | awk 'NR > 2 && $3 == "image"' | wc -l)" -ge 1 ] || fail "$name: no logo"
  [ "$(pdfimages -list "$pdf" | awk 'NR > 2 && $3 == "image" && $4 >= 600' | wc -l)" -ge "$wide" ] \
    || fail "$name: fewer than $wide charts and graphs"
}
check_report "$work/lo/report.pdf" "LibreOffice PDF of report.rtf" 6
check_report "$work/report.pdf" "airwright report PDF" 0

# The pages as a reader sees them: the report of each family, SI and
# imperial, English and German, as the program's PDF and as LibreOffice's PDF
# of the RTF; check-pages.py finds body words and drawings in the header and
# footer bands, words off the page and numbers parted from their units.
mkdir -p "$work/pages" "$work/pages-lo"
pages=()
for family in brisa dorsa pelmar-mf; do
  for units in si imperial; do
    for language in en de; do
      name="$family-$units-$language"
      for format in rtf pdf; do
        # The family's notices (an input moved into its range) are no fault here.
        "$cli" --units "$units" --language "$language" report --family "$family" --out "$work/pages/$name.$format" \
          >/dev/null 2>"$work/report.err" || fail "airwright-cli report $name.$format failed: $(tail -1 "$work/report.err")"
      done
      pages+=("airwright PDF of $name=$work/pages/$name.pdf" "LibreOffice PDF of $name.rtf=$work/pages-lo/$name.pdf")
    done
  done
done
timeout 600 soffice --headless --convert-to pdf --outdir "$work/pages-lo" "$work"/pages/*.rtf >/dev/null 2>&1 \
  || fail "LibreOffice could not convert the reports"
scripts/check-pages.py "${pages[@]}" || fail "the pages of the reports are not as written (see above)"


# The material list: Calc's CSV quotes every text cell, so the quantities of
# the unit and its options, unquoted, were read as numbers.
"$cli" materials --supply-filter F7 --exhaust-filter F7 --section-header 'Lüftung & <Co> "A" 😀' \
  --out "$work/materials.xml" >/dev/null
timeout 180 soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$work/lo" \
  "$work/materials.xml" >/dev/null 2>&1 || fail "Calc could not convert materials.xml"
expected_csv='"Model","Qty","Description"
"Lüftung & <Co> ""A"" 😀","1","All"
"Brisa 500",1,"Brisa 500 [KVB-500]"
"KRC-10",1,"Wired remote controller with weekly timer"
"KFS-F7-500",2,"F7 filter set for Brisa 500"'
if [ -f "$work/lo/materials.csv" ]; then
  [ "$(tr -d '\r' < "$work/lo/materials.csv")" = "$expected_csv" ] \
    || fail "Calc's cells of materials.xml differ: $(cat "$work/lo/materials.csv")"
else
  fail "Calc wrote no CSV of materials.xml"
fi


# The equipment schedule and the summed material list as workbooks: Calc
# converts them to CSV, and every figure of two rooms must be what select
# --json gives for the same inputs (in the schedule's decimals); the material
# list counts each article once per room that uses it.
printf 'Tag,Family,Supply [l/s],Supply filter,Exhaust filter\nA1,brisa,80,F7,F7\nD1,dorsa,90,,\n' > "$work/rooms.csv"
"$cli" schedule run "$work/rooms.csv" --out "$work/schedule.xlsx" --materials "$work/schedule-materials.xlsx" \
  >/dev/null 2>&1 || fail "airwright-cli schedule run failed"
"$cli" select --json --family brisa --supply 80 --supply-filter F7 --exhaust-filter F7 > "$work/A1.json" || true
"$cli" select --json --family dorsa --supply 90 > "$work/D1.json" || true
mkdir -p "$work/calc"
for book in schedule schedule-materials; do
  timeout 180 soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$work/calc" \
    "$work/$book.xlsx" >/dev/null 2>&1 || fail "Calc could not convert $book.xlsx"
done
python3 - "$work" <<'PY' || fail "Calc's cells of the schedule differ from select --json"
import csv, json, sys
work = sys.argv[1]
rows = list(csv.reader(open(f"{work}/calc/schedule.csv", encoding="utf-8")))
header, rooms = rows[0], {r[0]: r for r in rows[1:]}
def cell(tag, caption):
    return rooms[tag][next(i for i, h in enumerate(header) if h == caption or h.startswith(caption + " ["))]
bad = []
for tag in ("A1", "D1"):
    j = json.load(open(f"{work}/{tag}.json"))
    p = j["picked"]
    s = j["solutions"][p["index"] - 1]
    d = p["datasheet"]
    texts = {"Unit": s["unit"], "Supply speed": s["supplySpeed"], "Exhaust speed": s["exhaustSpeed"]}
    numbers = {
        "Required supply": j["requiredAirflow"]["supply_ls"], "Required exhaust": j["requiredAirflow"]["exhaust_ls"],
        "Airflow share": p["airflowShare_pct"],
        "Available supply pressure": p["esp"]["supply"]["available_Pa"],
        "Available exhaust pressure": p["esp"]["exhaust"]["available_Pa"],
        "Cooling temperature efficiency": p["cooling"]["temperatureEfficiency_pct"],
        "Cooling enthalpy efficiency": p["cooling"]["enthalpyEfficiency_pct"],
        "Heating temperature efficiency": p["heating"]["temperatureEfficiency_pct"],
        "Heating enthalpy efficiency": p["heating"]["enthalpyEfficiency_pct"],
        "Power input": p["powerInput_kW"], "SFP": p["specificFanPower_Wm3s"],
        "Width": d["dimensions"]["width_mm"], "Height": d["dimensions"]["height_mm"],
        "Depth": d["dimensions"]["depth_mm"], "Weight": d["dimensions"]["weight_kg"],
        "MCA": d["electrical"]["mca_A"], "MFA": d["electrical"]["mfa_A"], "FLA": d["electrical"]["fla_A"]}
    if j["family"]["code"] == 1:
        numbers["Total cooling capacity"] = p["cooling"]["capacities"]["total_kW"]
        numbers["Heating capacity"] = p["heating"]["capacities"]["heating_kW"]
    for caption, value in texts.items():
        if cell(tag, caption) != value:
            bad.append(f"{tag} {caption}: {cell(tag, caption)!r} != {value!r}")
    for caption, value in numbers.items():
        shown = cell(tag, caption)
        if value in (None, 0) and shown == "":
            continue
        if shown == "" or abs(float(shown) - float(value)) > 0.051 * max(1, abs(float(value)) / 100):
            bad.append(f"{tag} {caption}: {shown!r} != {value!r}")
    if cell(tag, "Status") != "":
        bad.append(f"{tag} Status: {cell(tag, 'Status')!r}")
if rows[-1][0] != "Total" or rows[-1][header.index("Unit")] != "2":
    bad.append(f"totals row: {rows[-1][:4]}")
materials = list(csv.reader(open(f"{work}/calc/schedule-materials.csv", encoding="utf-8")))
units = [json.load(open(f"{work}/{t}.json"))["picked"]["datasheet"]["name"] for t in ("A1", "D1")]
quantities = {r[0]: r[1] for r in materials[1:]}
if materials[0] != ["Model", "Qty", "Description"] or len(quantities) < 2 or any(q in ("", "0") for q in quantities.values()):
    bad.append(f"material list: {materials}")
print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
PY


[ "$failures" -eq 0 ] && echo "check-documents: RTF through LibreOffice, the own PDFs and the material list through Calc are as written"
exit $((failures > 0))
