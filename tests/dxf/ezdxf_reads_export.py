#!/usr/bin/python3
"""A DXF written by `veltran-cli export --format dxf` opens in ezdxf (Debian's python3-ezdxf)
with every point and every name at the exported coordinates.

usage: ezdxf_reads_export.py VELTRAN_CLI
"""
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import recover


def job_line(name: bytes, code: bytes, n: str, e: str, z: str) -> bytes:
    return (name.ljust(9) + code.ljust(9) + n.encode().ljust(12) + e.encode().ljust(12)
            + z.encode().ljust(12))


# (name, code, N, E, Z); the record without a name is dropped by the write-back.
RECORDS = [
    (b"A1", b"ROAD", "1000.000", "2000.000", "50.000"),
    (b"B2", b"", "-999999.999", "9999999.999", "-12.5"),
    ("控制点".encode("gbk"), "特征".encode("gbk"), "3456789.012", "512345.678", "0"),
]
DROPPED = (b"", b"X", "1", "2", "3")


def main() -> int:
    cli = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="veltran-dxf-") as tmp:
        job = os.path.join(tmp, "job.BDT")
        out = os.path.join(tmp, "job.DXF")
        with open(job, "wb") as f:
            for r in RECORDS[:2] + [DROPPED] + RECORDS[2:]:
                f.write(job_line(*r) + b"\r\n")
        subprocess.run([cli, "export", "--format", "dxf", job, out], check=True)

        # The program's texts are GBK; a reader told so shows the Chinese name.
        doc = ezdxf.readfile(out, encoding="gbk")
        _, auditor = recover.readfile(out)
        if auditor.has_errors:
            failures.append(f"audit errors: {[str(e) for e in auditor.errors]}")

        entities = list(doc.modelspace())
        points = [e for e in entities if e.dxftype() == "POINT"]
        texts = [e for e in entities if e.dxftype() == "TEXT"]
        if len(entities) != 2 * len(RECORDS):
            failures.append(f"{len(entities)} entities for {len(RECORDS)} records")
        for i, (name, _code, n, e, z) in enumerate(RECORDS):
            expected = (float(e), float(n), float(z))
            if i >= len(points) or i >= len(texts):
                failures.append(f"record {i} missing")
                continue
            p, t = points[i], texts[i]
            if p.dxf.layer != "point" or tuple(p.dxf.location) != expected:
                failures.append(f"point {i}: {p.dxf.layer} {tuple(p.dxf.location)} != {expected}")
            if t.dxf.layer != "PT#" or tuple(t.dxf.insert) != expected:
                failures.append(f"text {i}: {t.dxf.layer} {tuple(t.dxf.insert)} != {expected}")
            if t.dxf.text != name.decode("gbk") or t.dxf.height != 0.2:
                failures.append(f"text {i}: {t.dxf.text!r} height {t.dxf.height}")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print(f"ezdxf read {len(RECORDS)} records back at their coordinates")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
