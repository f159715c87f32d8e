#!/usr/bin/python3
"""A DXF written by `veltran-cli export --format dxf-cad` opens in ezdxf (Debian's python3-ezdxf)
as CAD opens it, in the code page its own header names: every name and code reads back as the
characters typed, each record on the layer of its code, at the exported coordinates.

usage: ezdxf_reads_cad_export.py VELTRAN_CLI CODE_PAGE
"""
import os
import subprocess
import sys
import tempfile

from ezdxf import recover


def job_line(name: str, code: str, n: str, e: str, z: str) -> bytes:
    return (name.encode("gbk").ljust(9) + code.encode("gbk").ljust(9) + n.encode().ljust(12)
            + e.encode().ljust(12) + z.encode().ljust(12))


# (name, code, N, E, Z, layer)
RECORDS = [
    ("控制点1", "导线", "3456789.012", "512345.678", "45.120", "导线"),
    ("A1", "ROAD", "1000.000", "2000.000", "50.000", "ROAD"),
    ("树2", "", "-999999.999", "9999999.999", "-12.5", "0"),
    ("井盖", "road", "10", "20", "0", "ROAD"),
    ("角点", "A/B", "1", "2", "3", "A_B"),
]


def main() -> int:
    cli, code_page = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="veltran-cad-dxf-") as tmp:
        job = os.path.join(tmp, "job.BDT")
        out = os.path.join(tmp, "job.dxf")
        with open(job, "wb") as f:
            for r in RECORDS:
                f.write(job_line(*r[:5]) + b"\r\n")
        subprocess.run([cli, "export", "--format", "dxf-cad", job, out], check=True)

        # No encoding given: the reader takes the one the header names. Its careful reader, like
        # CAD, also reads the \U+XXXX escapes of characters that code page lacks.
        doc, auditor = recover.readfile(out)
        if doc.dxfversion != "AC1009" or doc.encoding != code_page:
            failures.append(f"version {doc.dxfversion}, encoding {doc.encoding}")
        if auditor.has_errors:
            failures.append(f"audit errors: {[str(e) for e in auditor.errors]}")

        # ezdxf adds the layer Defpoints of its own.
        layers = sorted(layer.dxf.name for layer in doc.layers if layer.dxf.name != "Defpoints")
        expected_layers = sorted({"0", "导线", "ROAD", "A_B"})
        if layers != expected_layers:
            failures.append(f"layers {layers} != {expected_layers}")

        entities = list(doc.modelspace())
        points = [e for e in entities if e.dxftype() == "POINT"]
        texts = [e for e in entities if e.dxftype() == "TEXT"]
        if len(points) != len(RECORDS):
            failures.append(f"{len(points)} points for {len(RECORDS)} records")
        for i, (name, code, n, e, z, layer) in enumerate(RECORDS):
            if i >= len(points):
                break
            where = (float(e), float(n), float(z))
            p = points[i]
            if p.dxf.layer != layer or tuple(p.dxf.location) != where:
                failures.append(f"point {i}: {p.dxf.layer} {tuple(p.dxf.location)}")
            mine = [t for t in texts if tuple(t.dxf.insert) == where]
            got = sorted(t.dxf.text for t in mine)
            if got != sorted([name] + ([code] if code else [])):
                failures.append(f"record {i}: texts {got!r}, typed {name!r} {code!r}")
            if any(t.dxf.layer != layer for t in mine):
                failures.append(f"record {i}: texts on {[t.dxf.layer for t in mine]}")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print(f"ezdxf read {len(RECORDS)} records back in {code_page}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
