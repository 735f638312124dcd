#!/usr/bin/env bash
# Builds a Release tree (build-rel), runs every benchmark and the command
# line's whole-process figures, and prints one table: what is measured, the
# goal, the figure (CPU time, median of the runs) and, where the benchmark
# has an anchor, the ratio against it from the same run.
#
#   scripts/bench.sh [RUNS]     # RUNS: repetitions per figure, default 7
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
build=build-rel
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target airwright airwright-cli bench_engine bench_air bench_lzss bench_db bench_chart >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Random interleaving puts the repetitions of a figure and of its anchor side by
# side in time, so that the machine's load weighs on both alike.
for name in engine air lzss db chart; do
  "$build/bench/bench_$name" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true --benchmark_format=json >"$out/$name.json" 2>/dev/null
done

python3 - "$build/src/cli/airwright-cli" "$out" "$runs" "$build/src/app/airwright" <<'EOF'
import json, os, re, statistics, subprocess, sys, time

cli, folder, runs, window = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]

def medians(name):
    with open(os.path.join(folder, name + ".json")) as f:
        rows = json.load(f)["benchmarks"]
    return {r["run_name"]: r for r in rows if r.get("aggregate_name") == "median"}

def cpu_ms(row):  # the benchmark's CPU time per iteration in ms
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[row["time_unit"]]
    return row["cpu_time"] * scale

def process(args):
    """Median CPU (user + sys, ms) and wall (ms) of the command as a child process."""
    cpus, walls = [], []
    with open(os.devnull, "wb") as null:
        for _ in range(runs):
            start = time.perf_counter()
            child = subprocess.Popen(args, stdout=null, stderr=null)
            _, _, usage = os.wait4(child.pid, 0)
            walls.append((time.perf_counter() - start) * 1e3)
            cpus.append((usage.ru_utime + usage.ru_stime) * 1e3)
    return statistics.median(cpus), statistics.median(walls)

rows = []
def row(what, goal, figure, anchor="—"):
    rows.append((what, goal, figure, anchor))

engine = medians("engine")
names = {0: "Brisa", 1: "Dorsa", 2: "Pelmar-MF"}
for per, goal, unit in ((5, "≤ 30 µs", "µs"), (500, "≤ 1 ms", "ms")):
    for family, label in names.items():
        r = engine.get(f"BM_InputChange/perFamily:{per}/family:{family}")
        if r:
            value = cpu_ms(r) * (1e3 if unit == "µs" else 1)
            row(f"Engine per input change, {3 * per:,} units, {label}", goal, f"{value:.3g} {unit}")

project = os.path.join(folder, "room.awr")
subprocess.run([cli, "select", "--save-project", project], stdout=subprocess.DEVNULL, check=True)
for command in (["select", "--json"], ["materials", "--out", os.path.join(folder, "list.xml")],
                ["project", "show", project, "--json"], ["air", "--dbt", "25", "--rh", "50"], ["catalogue", "info"]):
    cpu, _ = process([cli] + command)
    shown = " ".join(os.path.basename(a) if a.startswith(folder) else a for a in command)
    row(f"`airwright-cli {shown}`, whole process", "≤ 6 ms CPU", f"{cpu:.1f} ms CPU")
chart = medians("chart")
ours, qt = chart.get("BM_ReportChartPng/0"), chart.get("BM_ReportChartPng/1")
png = f"a chart's PNG {cpu_ms(ours):.0f} ms, {cpu_ms(qt) / cpu_ms(ours):.1f}× faster than Qt's writer" if ours and qt else "—"
cpu, wall = process([cli, "report", "--out", os.path.join(folder, "r.rtf")])
row("`report --out r.rtf`, whole process", "≤ 200 ms CPU, ≤ 150 ms wall", f"{cpu:.0f} ms CPU, {wall:.0f} ms wall", png)
cpu, wall = process([cli, "report", "--out", os.path.join(folder, "r.pdf")])
row("`report --out r.pdf`, whole process", "no slower than the RTF", f"{cpu:.0f} ms CPU, {wall:.0f} ms wall")

def startup():
    """Median CPU (ms) the window's process has used when its first selection is
    shown, without a display and with a settled user folder (the first run
    answers the first-start questions)."""
    home = os.path.join(folder, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_RUNTIME_DIR=folder, QT_QPA_PLATFORM="offscreen")
    figures = []
    for run in range(runs + 1):
        shown = subprocess.run([window, "--exit-when-shown"], env=env, capture_output=True, text=True).stdout
        found = re.search(r"after ([0-9.]+) ms CPU", shown)
        if run > 0 and found:
            figures.append(float(found.group(1)))
    return statistics.median(figures) if figures else None

shown = startup()
if shown is not None:
    row("Window start-up to the first selection shown", "≤ 50 ms CPU", f"{shown:.0f} ms CPU")

air = medians("air")
wet, anchor = air.get("BM_WetBulb100k"), air.get("BM_WetBulbPsychroLib100k")
if wet:
    row("1e5 wet bulbs", "≥ 13× a reference library", f"{cpu_ms(wet):.2f} ms",
        f"{cpu_ms(anchor) / cpu_ms(wet):.1f}× PsychroLib (C)" if anchor else "—")

lzss = medians("lzss")
for label, key, goal, anchor_name in (
        ("LZSS expand, text", "Expand/Text", "≥ 2× a reference decoder", "the book's decoder"),
        ("LZSS compress, text", "Compress/Text", "≥ 4× a reference coder", "the book's coder")):
    r, anchor = lzss.get(key), lzss.get("Reference" + key)
    if r:
        row(label, goal, f"{r['bytes_per_second'] / 1e6:.0f} MB/s",
            f"{r['bytes_per_second'] / anchor['bytes_per_second']:.2f}× {anchor_name} (C)" if anchor else "—")

db = medians("db")
r = db.get("BM_LoadPlain")
if r:
    row("Catalogue load, plain text", "≥ 200 MB/s, peak heap ≤ 2× text",
        f"{r['bytes_per_second'] / 1e6:.0f} MB/s, peak heap {r.get('peak_heap_per_text', 0):.1f}× text")

print(f"Medians of {runs} runs (CPU time unless marked wall).\n")
print("| Figure | Goal | Now | Anchor |")
print("|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
EOF
