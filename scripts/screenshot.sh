#!/usr/bin/env bash
# Takes a screenshot of each page of the window under a virtual X server, with the demo bench
# connected and a board read, and of its tool windows (the records window on a few sample
# records, the calibration trend), into screenshots/ (or the folder given as the first
# argument); then the tool windows and the main and service pages again in English (*-en*.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$(mkdir -p "${1:-$root/screenshots}" && cd "${1:-$root/screenshots}" && pwd)
program="$build/apps/vantor/vantor"
[ -x "$program" ] || { echo "screenshot: build the program first ($program)" >&2; exit 1; }

# Picking skins remembers the last one beside the program: keep the user's choice.
choice="$(dirname "$program")/pifu.csv"
saved=$(mktemp)
had_choice=0
[ -f "$choice" ] && cp "$choice" "$saved" && had_choice=1
script=$(mktemp)
english=$(mktemp)
records=$(mktemp -d)
trap 'rm -f "$script" "$english"; rm -rf "$records"; if [ $had_choice = 1 ]; then cp "$saved" "$choice"; else rm -f "$choice"; fi; rm -f "$saved"' EXIT
# A week of a bench's calibration records, for the records window.
sample="$build/tests/records_ui/records_sample"
[ -x "$sample" ] || { echo "screenshot: build the records sample first ($sample)" >&2; exit 1; }
"$sample" "$records/records.sqlite"

cat >"$script" <<SCRIPT
# No window manager runs under the virtual server: size the window as maximised.
resize 1920 1080
wait 300
click Command1_find_com
click Command_read_all
wait 700
tab 1
wait 200
shot $out/main.png
tab 0
wait 300
shot $out/service.png
type ComboBox_pifu TARVO
click Command_A_READ
wait 200
shot $out/service-unlocked.png
tab 2
wait 200
shot $out/raw.png
shot $out/bench.png BenchWindow
# The configuration file window with a comparison, and a changed field marked on the main page.
tab 1
click Command_config
type Text_config_file $out/board.json
click Command_config_save
type Text_lvbo 9
click Command_config_compare_fields
wait 200
shot $out/config.png ConfigWindow
# The verification window after an as-found run on the demo bench.
click Command_verify
type Text_verify_settle 0.5
click Command_verify_as_found
wait 200
shot $out/verification.png VerificationWindow
# The records window with the sample records, the newest opened.
click Command_records
wait 1000
click Command_record_open
wait 200
shot $out/records.png RecordsWindow
# Calibration mode with its trend: an as-found run moves the demo bench's input meanwhile.
tab 1
click Command_jz_en
wait 3000
click Command_verify_as_found
wait 3000
shot $out/calibration.png
shot $out/trend.png TrendWindow
click Command_jz_en
SCRIPT
# A temperature board: the range's units and the standard values' PT100 resistances.
cat >>"$script" <<SCRIPT
tab 1
pick ComboBox_type 温度类型
wait 200
shot $out/main-temperature.png
SCRIPT
# The window on 4:3 and 5:4 screens: every value must still read whole.
for size in 1024x768 1280x1024; do
    cat >>"$script" <<SHOTS
resize ${size%x*} ${size#*x}
wait 300
tab 1
wait 200
shot $out/main-$size.png
tab 0
wait 200
shot $out/service-$size.png
SHOTS
done
echo 'resize 1920 1080' >>"$script"
for skin in china vista qq2009 0020 aero; do
    printf 'tab 0\npick ComboBox_pifu %s.she\ntab 1\nwait 300\nshot %s/skin-%s.png\n' \
        "$skin" "$out" "$skin" >>"$script"
done
echo quit >>"$script"

xvfb-run -a -s "-screen 0 1920x1080x24" "$program" --demo --service \
    --records "$records/records.sqlite" --script "$script"

# The tool windows in English, on a 1366 × 768 screen.
cat >"$english" <<SCRIPT
resize 1366 768
wait 300
click Command1_find_com
click Command_read_all
wait 700
tab 1
click Command_config
type Text_config_file $out/board-en.json
click Command_config_save
type Text_lvbo 9
click Command_config_compare_fields
wait 200
shot $out/config-en.png ConfigWindow
click Command_verify
type Text_verify_settle 0.5
click Command_verify_as_found
wait 200
shot $out/verification-en.png VerificationWindow
click Command_records
wait 1000
click Command_record_open
wait 200
shot $out/records-en.png RecordsWindow
shot $out/bench-en.png BenchWindow
quit
SCRIPT
xvfb-run -a -s "-screen 0 1366x768x24" "$program" --demo --lang en \
    --records "$records/records.sqlite" --script "$english"

# The window in English (for this run only), connected and read, on the common screen sizes.
# On a temperature board: the range's units and the standard values' resistances show too.
printf 'resize 1920 1080\nwait 300\nclick Command1_find_com\nclick Command_read_all\nwait 700\ntab 1\npick ComboBox_type Temperature\nwait 300\n' >"$english"
for size in 1024x768 1366x768 1920x1080; do
    cat >>"$english" <<SHOTS
resize ${size%x*} ${size#*x}
wait 300
tab 1
wait 200
shot $out/main-en-$size.png
tab 0
wait 200
shot $out/service-en-$size.png
SHOTS
done
echo quit >>"$english"
xvfb-run -a -s "-screen 0 1920x1080x24" "$program" --demo --lang en \
    --records "$records/records.sqlite" --script "$english"
ls "$out"
