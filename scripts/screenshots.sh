#!/usr/bin/env bash
# Renders the Print Preview program's window (on the sample tasks, and on
# the contacts at page width), the preview window (at 100 %, at page width,
# two pages side by side, with a search hit), the export dialog, the
# progress window and the designer window (on the template and on a dialog
# page) on the sample data into docs/screenshots/, at normal and at double
# scale, on a virtual X display; the first pages of the sample invoices and
# address labels; and, when LibreOffice is installed, the
# sample invoices exported as a workbook, as LibreOffice Calc prints it.
# Usage: scripts/screenshots.sh [BUILD_DIR] [TEMPLATE]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
cmake --build "$build_dir" --target vellum-preview-screenshots quillet-print-screenshots \
  vellum-designer-shots sample-data sample-templates vellum
template="${2:-$build_dir/app/Reports/TaskList/Task List.vlf}"
shots="$build_dir/tools/screenshots/vellum-preview-screenshots"
out=docs/screenshots
mkdir -p "$out"
unset QT_QPA_PLATFORM
# Windows are placed, stacked and framed by a window manager, as users see
# them: each program runs on its virtual display with openbox.
with_wm() {
  local screen="$1"
  shift
  xvfb-run -a -s "-screen 0 $screen" bash -c 'openbox >/dev/null 2>&1 & sleep 1; "$@"' _ "$@"
}
# the display libraries keep some memory to the end; that is no leak of ours
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
with_wm 1600x1200x24 "$shots" "$out" "" "$build_dir/samples/organizer" "$template"
QT_SCALE_FACTOR=2 with_wm 2600x2000x24 \
  "$shots" "$out" "@2x" "$build_dir/samples/organizer" "$template"
program="$build_dir/tools/screenshots/quillet-print-screenshots"
with_wm 1600x1200x24 "$program" "$out" "" "$build_dir/samples/organizer" \
  "$build_dir/app"
QT_SCALE_FACTOR=2 with_wm 2600x2000x24 \
  "$program" "$out" "@2x" "$build_dir/samples/organizer" "$build_dir/app"
designer="$build_dir/tools/screenshots/vellum-designer-shots"
with_wm 1600x1200x24 "$designer" "$out" "" "$template"
QT_SCALE_FACTOR=2 with_wm 2600x2000x24 "$designer" "$out" "@2x" "$template"

# First pages of sample reports as the engine renders them: the invoices
# (with their barcodes and payment codes) and the address labels.
page_dir=$(mktemp -d)
mapfile -t invoice_args < "$build_dir/samples/shop/Invoices.args"
"$build_dir/tools/vellum" build "$build_dir/samples/shop/Invoices.vlf" \
  --database "$build_dir/samples/shop/shop.sqlite" "${invoice_args[@]}" \
  --now '2026-12-01 09:00:00' --locale en_US --png "$page_dir/invoices" --dpi 96
cp "$page_dir/invoices/page-1.png" "$out/sample-invoices.png"
"$build_dir/tools/vellum" build "$build_dir/app/Reports/Contacts/Address Labels.vlf" \
  --organizer "$build_dir/samples/organizer" --now '2026-12-01 09:00:00' --locale en_US \
  --png "$page_dir/labels" --dpi 96
cp "$page_dir/labels/page-1.png" "$out/sample-address-labels.png"
rm -rf "$page_dir"

# The exported workbook as a real spreadsheet program shows it: LibreOffice
# prints it to PDF, whose first page becomes the picture.
if command -v soffice >/dev/null; then
  sheet_dir=$(mktemp -d)
  mapfile -t invoice_args < "$build_dir/samples/shop/Invoices.args"
  "$build_dir/tools/vellum" build "$build_dir/samples/shop/Invoices.vlf" \
    --database "$build_dir/samples/shop/shop.sqlite" "${invoice_args[@]}" \
    --now '2026-12-01 09:00:00' --xlsx "$sheet_dir/Invoices.xlsx"
  HOME="$sheet_dir" soffice --headless --convert-to pdf --outdir "$sheet_dir" \
    "$sheet_dir/Invoices.xlsx" >/dev/null
  pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$sheet_dir/Invoices.pdf" "$out/export-xlsx-in-calc"
  rm -rf "$sheet_dir"
fi
