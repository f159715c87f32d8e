#!/usr/bin/python3
"""`veltran-cli export --format landxml` writes a file that Python's own XML parser reads as
LandXML 1.2, every point northing first with its name and code as typed; `import --format
landxml` of that file gives the job back.

usage: landxml_cli_check.py VELTRAN_CLI
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from job_lines import columns, job_line  # noqa: E402

NS = "{http://www.landxml.org/schema/LandXML-1.2}"

# (name, code, N, E, Z)
RECORDS = [
    ("控制点1", "导线", "3456789.012", "512345.678", "45.120"),
    ("A&B<1>", "RO\"AD", "1000.000", "2000.000", "50.000"),
    ("树2", "", "-999999.999", "9999999.999", "-12.5"),
]


def main() -> int:
    cli = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="veltran-landxml-") as tmp:
        job = os.path.join(tmp, "job.BDT")
        xml = os.path.join(tmp, "job.xml")
        back = os.path.join(tmp, "back.BDT")
        with open(job, "wb") as f:
            for r in RECORDS:
                f.write(job_line(*r) + b"\r\n")
        subprocess.run([cli, "export", "--format", "landxml", "--crs", "EPSG:4547", job, xml],
                       check=True)

        root = ET.parse(xml).getroot()
        if root.tag != NS + "LandXML" or root.get("version") != "1.2":
            failures.append(f"root {root.tag} version {root.get('version')}")
        for required in ("date", "time"):
            if not root.get(required):
                failures.append(f"no {required} on the root")
        if root.find(NS + "Units/" + NS + "Metric") is None:
            failures.append("no Units/Metric")
        system = root.find(NS + "CoordinateSystem")
        if system is None or system.get("epsgCode") != "4547":
            failures.append("no CoordinateSystem with epsgCode 4547")
        points = root.findall(NS + "CgPoints/" + NS + "CgPoint")
        got = [(p.get("name"), p.get("code") or "", *p.text.split()) for p in points]
        if got != RECORDS:
            failures.append(f"points {got} != {RECORDS}")

        subprocess.run([cli, "import", "--format", "landxml", xml, back], check=True,
                       stdout=subprocess.DEVNULL)
        with open(back, "rb") as f:
            lines = [line for line in f.read().split(b"\r\n") if line]
        got = [columns(line) for line in lines]
        if got != RECORDS:
            failures.append(f"imported {got} != {RECORDS}")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print(f"LandXML of {len(RECORDS)} points read by Python and imported back")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
