"""Writes libreoffice_chart.pdf with LibreOffice Calc and libreoffice_chart.truth with the data
it plots: an XY (scatter) chart of three series, one drawn as a line alone, one as markers alone,
one as markers on a line, with a legend, on a sheet of its own; the data stand on the first
sheet, which is not printed.
Run from this folder with LibreOffice and its Python scripting (Debian: libreoffice-calc-nogui,
libreoffice-script-provider-python): /usr/bin/python3 libreoffice_chart.py
The script copies itself into a fresh LibreOffice profile and runs there as a macro."""
import os
import shutil
import subprocess
import sys
import tempfile

x = [0.5, 1.25, 2.0, 2.75, 3.5, 4.25, 5.0, 5.75, 6.5, 7.25, 8.0, 8.75]
line = [1.125, 2.5, 2.25, 3.75, 3.5, 4.875, 4.5, 6.25, 5.875, 7.5, 7.125, 8.625]
markers = [10.25, 11.5, 11.0, 12.625, 12.25, 13.875, 13.5, 15.125, 14.75, 16.5, 16.0, 17.25]
joined = [19.5, 20.75, 20.125, 22.25, 21.5, 23.375, 22.875, 24.5, 24.125, 25.75, 25.25, 26.875]


def make_chart(*args):
    """Run inside LibreOffice: builds the chart and writes the PDF into TARLEN_CHART_FOLDER."""
    import uno
    from com.sun.star.awt import Rectangle
    from com.sun.star.beans import PropertyValue
    from com.sun.star.table import CellRangeAddress

    def prop(name, value):
        p = PropertyValue()
        p.Name = name
        p.Value = value
        return p

    folder = os.environ["TARLEN_CHART_FOLDER"]
    desktop = XSCRIPTCONTEXT.getDesktop()
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                       (prop("Hidden", True),))
    sheets = doc.getSheets()
    data = sheets.getByIndex(0)
    for column, name in enumerate(("x", "line", "markers", "joined")):
        data.getCellByPosition(column, 0).setString(name)
    for row, values in enumerate(zip(x, line, markers, joined)):
        for column, value in enumerate(values):
            data.getCellByPosition(column, row + 1).setValue(value)
    sheets.insertNewByName("chart", 1)
    chart_sheet = sheets.getByName("chart")
    area = CellRangeAddress(0, 0, 0, 3, len(x))
    chart_sheet.getCharts().addNewByName("xy", Rectangle(500, 500, 15000, 10500), (area,), True,
                                         False)
    chart = chart_sheet.getCharts().getByName("xy").getEmbeddedObject()
    chart.setDiagram(chart.createInstance("com.sun.star.chart.XYDiagram"))
    chart.HasLegend = True
    diagram = chart.getDiagram()
    # The first series draws no symbol, the second no line, the third both.
    diagram.getDataRowProperties(1).setPropertyValue("SymbolType", -3)
    diagram.getDataRowProperties(2).setPropertyValue(
        "LineStyle", uno.Enum("com.sun.star.drawing.LineStyle", "NONE"))
    data.setPrintAreas(())
    doc.storeToURL(uno.systemPathToFileUrl(os.path.join(folder, "libreoffice_chart.pdf")),
                   (prop("FilterName", "calc_pdf_Export"),))
    doc.close(True)


g_exportedScripts = (make_chart,)

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    profile = tempfile.mkdtemp(prefix="tarlen_chart_")
    scripts = os.path.join(profile, "user", "Scripts", "python")
    os.makedirs(scripts)
    shutil.copy(os.path.abspath(__file__), scripts)
    subprocess.run(["soffice", "--headless", "--norestore",
                    "-env:UserInstallation=file://" + profile,
                    "vnd.sun.star.script:libreoffice_chart.py$make_chart"
                    "?language=Python&location=user"],
                   env=dict(os.environ, TARLEN_CHART_FOLDER=here), check=True, timeout=300)
    shutil.rmtree(profile)
    if not os.path.exists(os.path.join(here, "libreoffice_chart.pdf")):
        sys.exit("LibreOffice wrote no PDF")
    with open(os.path.join(here, "libreoffice_chart.truth"), "w") as truth:
        for name, kind, ys in (("line", "line", line), ("markers", "markers", markers),
                               ("joined", "markers", joined), ("joined", "line", joined)):
            truth.write(f"series 1 {name} {kind} 0 0\n")
            for a, b in zip(x, ys):
                truth.write(f"{a!r} {b!r}\n")
            truth.write("end\n")
