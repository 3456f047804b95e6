#!/bin/sh
# Makes the workbooks the import tests read, with LibreOffice Calc itself
# (Debian's libreoffice-calc-nogui) and with xlwt (Debian's python3-xlwt),
# both needed only to make them again, and puts them in the workbook fuzz
# targets' corpora:
#
#   tests/grid/workbooks/make.sh
#
# Each NAME.fods becomes NAME.xls through an .xlsx of LibreOffice's own:
#   soffice --headless --convert-to xlsx NAME.fods
#   (the .xlsx's workbook view given the active sheet, see below)
#   soffice --headless --convert-to 'xls:MS Excel 97' NAME.xlsx
# with a fresh LibreOffice profile that recalculates an .xlsx on loading
# it. A conversion without a window keeps no view of the sheets, so the
# active sheet the .fods names in its view settings ("ActiveTable") would be
# lost; the .xlsx's workbook view carries it instead. LibreOffice saves
# every formula with the result it computed. formulas-1904.xls is
# formulas.fods with its days counted from 1904 (a null date of 1904-01-01).
# The long texts of textos-longos.xls and textos-mistos.xls are too long to
# keep as sources: textos.py writes their .fods, and the same texts into
# NAME-xlwt.xls with xlwt.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile=$work/.config/libreoffice/4/user
mkdir -p "$profile"
cat > "$profile/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
XCU
corpus=../../fuzz/corpus
sed 's|<office:spreadsheet>|&<table:calculation-settings><table:null-date table:date-value="1904-01-01"/></table:calculation-settings>|' \
  formulas.fods > "$work/formulas-1904.fods"
python3 textos.py "$work"
/usr/bin/python3 textos.py . --xlwt
for source in *.fods "$work"/*.fods; do
  name=$(basename "$source" .fods)
  active=$(sed -n 's/.*"ActiveTable" config:type="string">\([^<]*\)<.*/\1/p' "$source")
  HOME="$work" soffice --headless --convert-to xlsx --outdir "$work/xlsx" "$source"
  python3 - "$work/xlsx/$name.xlsx" "$work/$name.xlsx" "$active" <<'PYTHON'
import re, sys, zipfile
source, target, active = sys.argv[1:4]
with zipfile.ZipFile(source) as book, zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as out:
    for item in book.infolist():
        data = book.read(item.filename)
        if item.filename == 'xl/workbook.xml' and active:
            names = re.findall(rb'<sheet name="([^"]*)"', data)
            data = re.sub(rb'activeTab="\d+"', b'activeTab="%d"' % names.index(active.encode()), data)
        out.writestr(item, data)
PYTHON
  HOME="$work" soffice --headless --convert-to 'xls:MS Excel 97' --outdir "$work" "$work/$name.xlsx"
  cp "$work/$name.xls" "$name.xls"
  cp "$name.xls" "$corpus/xlsscan/calc-$name"
  # The import target's first byte is its own (0: fixed cells included).
  { printf '\000'; cat "$name.xls"; } > "$corpus/xlsimport/calc-$name"
done
for book in *-xlwt.xls; do
  name=$(basename "$book" -xlwt.xls)
  cp "$book" "$corpus/xlsscan/xlwt-$name"
  { printf '\000'; cat "$book"; } > "$corpus/xlsimport/xlwt-$name"
done
