#!/usr/bin/python3
"""The GIS formats of `veltran-cli` checked by programs of other makes: GDAL's Python binding reads
what `export` writes, PROJ's cs2cs transforms the points independently, and GDAL's ogr2ogr makes
a GeoPackage for `import`.

usage: gis_cli_check.py VELTRAN_CLI
"""
import json
import os
import subprocess
import sys
import tempfile

from osgeo import ogr, osr

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from job_lines import columns, job_line  # noqa: E402

ogr.UseExceptions()
osr.UseExceptions()

# (name, code, N, E, Z) in CGCS2000 / 3-degree Gauss-Kruger CM 114E (EPSG:4547).
RECORDS = [
    ("控制点1", "导线", "3456789.012", "512345.678", "45.120"),
    ("KZ2", "KZ", "3455906.468", "512358.066", "44.485"),
    ("树2", "", "3400000.000", "480000.500", "-12.500"),
    ("A,B", "RO\"AD", "3500123.456", "520000.001", "0.000"),
]

failures = []


def check(condition: bool, what: str) -> None:
    if not condition:
        failures.append(what)


def job_records(path: str):
    with open(path, "rb") as f:
        return [columns(line) for line in f.read().split(b"\r\n") if line.strip()]


def cs2cs(source: str, target: str, pairs):
    """Each (a, b) pair in the authority's axis order of `source`, out in that of `target`."""
    text = "".join(f"{a} {b}\n" for a, b in pairs)
    done = subprocess.run(["cs2cs", "-f", "%.12f", source, target], input=text,
                          capture_output=True, text=True, check=True)
    return [tuple(float(v) for v in line.split()[:2]) for line in done.stdout.splitlines()]


def run(cli, *args):
    return subprocess.run([cli, *args], capture_output=True, text=True)


def features(path: str):
    """(fields, geometry) of every feature of every layer, and the first layer's system as
    (authority, code, name), or None."""
    source = ogr.Open(path)
    layer = source.GetLayer(0)
    reference = layer.GetSpatialRef()
    system = None if reference is None else (reference.GetAuthorityName(None),
                                             reference.GetAuthorityCode(None),
                                             reference.GetName())
    out = []
    for index in range(source.GetLayerCount()):
        for feature in source.GetLayer(index):
            fields = {k.lower(): v for k, v in feature.items().items()}
            geometry = feature.GetGeometryRef()
            out.append((fields, (geometry.GetX(), geometry.GetY(), geometry.GetZ())))
    return out, system


def check_grid_file(path: str, fmt: str, system_code):
    got, system = features(path)
    check(len(got) == len(RECORDS), f"{fmt}: {len(got)} features, not {len(RECORDS)}")
    for (fields, (x, y, z)), (name, code, n, e, h) in zip(got, RECORDS):
        check(fields.get("name") == name, f"{fmt}: name {fields.get('name')!r} is not {name!r}")
        check((fields.get("code") or "") == code, f"{fmt}: code of {name} is {fields.get('code')!r}")
        for field, value in (("n", n), ("e", e), ("z", h)):
            check(abs(fields.get(field) - float(value)) < 0.0005,
                  f"{fmt}: field {field} of {name} is {fields.get(field)}, not {value}")
        check(abs(x - float(e)) < 0.0005 and abs(y - float(n)) < 0.0005 and
              abs(z - float(h)) < 0.0005, f"{fmt}: {name} placed at {x} {y} {z}, not E {e} N {n}")
    if system_code:
        check(system is not None and system[:2] == ("EPSG", system_code),
              f"{fmt}: the layer's system is {system}, not EPSG:{system_code}")
    else:
        # A GeoPackage names its "undefined cartesian" system where none is known.
        check(system is None or (system[1] is None and "undefined" in system[2].lower()),
              f"{fmt}: a layer written without a system has one: {system}")


def check_longitude_latitude(path: str, fmt: str, expected):
    got, system = features(path)
    check(len(got) == len(RECORDS), f"{fmt}: {len(got)} features, not {len(RECORDS)}")
    # WGS 84 (with heights, 3D, as GDAL reads RFC 7946's), in longitude, latitude order.
    check(system is not None and system[:2] in (("EPSG", "4326"), ("EPSG", "4979"),
                                                ("OGC", "CRS84")),
          f"{fmt}: the layer's system is {system}, not WGS 84")
    for (fields, (lon, lat, z)), (lat_ref, lon_ref), record in zip(got, expected, RECORDS):
        check(fields.get("name") == record[0], f"{fmt}: name {fields.get('name')!r}")
        check(abs(lon - lon_ref) <= 1e-8 and abs(lat - lat_ref) <= 1e-8,
              f"{fmt}: {record[0]} at lon {lon} lat {lat}, PROJ says lon {lon_ref} lat {lat_ref}")
        check(abs(z - float(record[4])) < 0.0005, f"{fmt}: height of {record[0]} is {z}")


def main() -> int:
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="veltran-gis-") as tmp:
        job = os.path.join(tmp, "job.BDT")
        with open(job, "wb") as f:
            for r in RECORDS:
                f.write(job_line(*r) + b"\r\n")

        # GeoPackage and Shapefile, in the job's grid, with and without the system.
        for fmt, name in (("gpkg", "grid.gpkg"), ("shp", "grid.shp")):
            out = os.path.join(tmp, name)
            done = run(cli, "export", "--format", fmt, "--crs", "EPSG:4547", job, out)
            check(done.returncode == 0, f"export {fmt}: {done.stderr.strip()}")
            check_grid_file(out, fmt, "4547")
            plain = os.path.join(tmp, "plain-" + name)
            done = run(cli, "export", "--format", fmt, job, plain)
            check(done.returncode == 0, f"export {fmt} without a system: {done.stderr.strip()}")
            check_grid_file(plain, fmt + " without a system", None)
        with open(os.path.join(tmp, "grid.cpg")) as f:
            check(f.read().strip().upper() in ("UTF-8", "UTF8"), "the .cpg does not name UTF-8")
        check(os.path.exists(os.path.join(tmp, "grid.prj")), "no .prj beside the Shapefile")
        check(not os.path.exists(os.path.join(tmp, "plain-grid.prj")),
              "a .prj beside a Shapefile without a system")

        # KML and GeoJSON: longitude and latitude as PROJ gives them on its own.
        expected = cs2cs("EPSG:4547", "EPSG:4326", [(r[2], r[3]) for r in RECORDS])
        for fmt in ("kml", "geojson"):
            out = os.path.join(tmp, "wgs." + fmt)
            done = run(cli, "export", "--format", fmt, "--crs", "EPSG:4547", job, out)
            check(done.returncode == 0, f"export {fmt}: {done.stderr.strip()}")
            check_longitude_latitude(out, fmt, expected)
            # Without the job's system there is nothing to write: one line, no file.
            refused = os.path.join(tmp, "refused." + fmt)
            done = run(cli, "export", "--format", fmt, job, refused)
            check(done.returncode != 0 and len(done.stderr.strip().splitlines()) == 1 and
                  fmt in done.stderr, f"export {fmt} without a system: {done.stderr!r}")
            check(not os.path.exists(refused), f"export {fmt} without a system left a file")
        # RFC 7946 as it stands in the file: longitude first, no other system named.
        with open(os.path.join(tmp, "wgs.geojson"), encoding="utf-8") as f:
            document = json.load(f)
        check("crs" not in document, "the GeoJSON names a system (RFC 7946 has none)")
        first = document["features"][0]["geometry"]["coordinates"]
        check(abs(first[0] - expected[0][1]) <= 1e-8 and abs(first[1] - expected[0][0]) <= 1e-8,
              f"GeoJSON coordinates {first} are not longitude, latitude")

        # An unknown system is named and refused.
        done = run(cli, "export", "--format", "gpkg", "--crs", "EPSG:99999", job,
                   os.path.join(tmp, "unknown.gpkg"))
        check(done.returncode == 2 and "EPSG:99999" in done.stderr and
              len(done.stderr.strip().splitlines()) == 1, f"unknown system: {done.stderr!r}")

        # Export, then import: the job comes back, from every format.
        for fmt, name in (("gpkg", "grid.gpkg"), ("shp", "grid.shp"), ("kml", "wgs.kml"),
                          ("geojson", "wgs.geojson")):
            back = os.path.join(tmp, f"back-{fmt}.BDT")
            done = run(cli, "import", "--format", fmt, "--crs", "EPSG:4547",
                       os.path.join(tmp, name), back)
            check(done.returncode == 0, f"import {fmt}: {done.stderr.strip()}")
            if done.returncode == 0:
                got = sorted(job_records(back))
                check(got == sorted(RECORDS), f"import {fmt} gave {got}")

        # A GeoPackage in WGS 84 made by GDAL's own ogr2ogr from a hand-written CSV, imported into
        # the job's grid, agrees with PROJ's transform to the millimetre.
        csv = os.path.join(tmp, "wgs.csv")
        places = [("P1", "TREE", 114.1234567890, 31.2345678901, 12.345),
                  ("P2", "MH", 113.9876543210, 30.9876543210, 0.5)]
        with open(csv, "w", encoding="utf-8") as f:
            f.write("name,code,lon,lat,height\n")
            for name, code, lon, lat, h in places:
                f.write(f"{name},{code},{lon:.10f},{lat:.10f},{h}\n")
        gpkg = os.path.join(tmp, "wgs.gpkg")
        subprocess.run(["ogr2ogr", "-f", "GPKG", gpkg, csv, "-a_srs", "EPSG:4326",
                        "-oo", "X_POSSIBLE_NAMES=lon", "-oo", "Y_POSSIBLE_NAMES=lat",
                        "-oo", "Z_POSSIBLE_NAMES=height", "-nln", "places"],
                       check=True, capture_output=True)
        grid = cs2cs("EPSG:4326", "EPSG:4547", [(lat, lon) for _, _, lon, lat, _ in places])
        back = os.path.join(tmp, "from-wgs.BDT")
        done = run(cli, "import", "--format", "gpkg", "--crs", "EPSG:4547", gpkg, back)
        check(done.returncode == 0, f"import of a WGS 84 GeoPackage: {done.stderr.strip()}")
        if done.returncode == 0:
            got = job_records(back)
            check(len(got) == len(places), f"{len(got)} points from the WGS 84 GeoPackage")
            for (name, code, n, e, z), (n_ref, e_ref), place in zip(got, grid, places):
                check(name == place[0] and code == place[1], f"{name} {code} is not {place[:2]}")
                check(abs(float(n) - n_ref) <= 0.001 and abs(float(e) - e_ref) <= 0.001,
                      f"{name}: N {n} E {e}, PROJ says N {n_ref:.4f} E {e_ref:.4f}")
                check(abs(float(z) - place[4]) <= 0.001, f"{name}: Z {z}, not {place[4]}")
        # --from-crs overrides what the file says: the same points read as if in the grid.
        done = run(cli, "import", "--format", "gpkg", "--from-crs", "EPSG:4547", "--crs",
                   "EPSG:4547", gpkg, back)
        check(done.returncode == 0, f"import --from-crs: {done.stderr.strip()}")
        if done.returncode == 0:
            got = job_records(back)
            # To the tenth of a millimetre where the file has it: 31.2346, 114.1235.
            check(got[0][2:4] == ("31.2346", "114.1235"), f"--from-crs: {got[0]}")

        # The file's system alone transforms nothing: refused rather than ignored.
        done = run(cli, "import", "--format", "gpkg", "--from-crs", "EPSG:4547", gpkg, back)
        check(done.returncode != 0 and len(done.stderr.strip().splitlines()) == 1,
              f"--from-crs without --crs: {done.stderr!r}")

        # Fields chosen by name, a feature that is no point, a point without a name.
        geojson = os.path.join(tmp, "mixed.geojson")
        with open(geojson, "w", encoding="utf-8") as f:
            json.dump({"type": "FeatureCollection", "features": [
                {"type": "Feature", "properties": {"PointID": "井1", "Feature": "MH", "name": "x"},
                 "geometry": {"type": "Point", "coordinates": [114.0, 31.0, 5.0]}},
                {"type": "Feature", "properties": {"PointID": "R1", "Feature": "ROAD"},
                 "geometry": {"type": "LineString", "coordinates": [[114.0, 31.0], [114.1, 31.1]]}},
                {"type": "Feature", "properties": {"Feature": "TREE", "Z": 7.25},
                 "geometry": {"type": "Point", "coordinates": [114.01, 31.01]}},
                {"type": "Feature", "properties": {"PointID": "P4", "Feature": "TREE", "z": 7.25},
                 "geometry": {"type": "Point", "coordinates": [114.02, 31.02]}},
            ]}, f, ensure_ascii=False)
        back = os.path.join(tmp, "mixed.BDT")
        done = run(cli, "import", "--format", "geojson", "--name-field", "pointid",
                   "--code-field", "Feature", "--crs", "EPSG:4547", geojson, back)
        check(done.returncode == 0, f"import with chosen fields: {done.stderr.strip()}")
        said = done.stdout + done.stderr
        if done.returncode == 0:
            got = job_records(back)
            names = [r[0] for r in got]
            check("井1" in names and "P4" in names and "R1" not in names and "x" not in names,
                  f"chosen fields gave {got}")
            p4 = [r for r in got if r[0] == "P4"]
            check(bool(p4) and p4[0][1] == "TREE" and p4[0][4] == "7.250",
                  f"the z field of a 2D point: {p4}")
        lines = said.splitlines()
        check(any(("not points" in line or "不是点" in line) and line.rstrip().endswith(": 2")
                  for line in lines), f"the line string is not named: {said!r}")
        check(any(("without a name" in line or "无点名" in line) and line.rstrip().endswith(": 3")
                  for line in lines), f"the nameless point is not named: {said!r}")
        # A field that is not there is named, with the fields there are.
        done = run(cli, "import", "--format", "geojson", "--name-field", "label", geojson, back)
        check(done.returncode != 0 and "label" in done.stderr and "PointID" in done.stderr,
              f"an unknown field: {done.stderr!r}")
        # The GIS options belong to the GIS formats.
        done = run(cli, "import", "--format", "csv", "--crs", "EPSG:4547", csv, back)
        check(done.returncode == 2 and "--crs" in done.stderr, f"--crs for csv: {done.stderr!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
