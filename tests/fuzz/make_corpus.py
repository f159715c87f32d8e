#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/.

The seeds are small: the sample job and captures of tests/fixtures, and hand-made examples of
each layout. Run it again after changing it; it replaces the seed files it writes and leaves any
other file of a corpus folder alone.
"""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "fixtures")
CORPUS = os.path.join(HERE, "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def fixture(*parts):
    with open(os.path.join(FIXTURES, *parts), "rb") as f:
        return f.read()


def hex_capture(name):
    """A .hex capture of tests/fixtures as bytes: two hex digits per byte, '#' starts a comment."""
    out = bytearray()
    for line in fixture(name).decode("utf-8").splitlines():
        line = line.split("#", 1)[0]
        out += bytes.fromhex(line)
    return bytes(out)


def rec_records(name):
    """The records of a veltran-sim .rec file: (header, payload), payload filled with NUL."""
    lengths = {0xAA: 32, 0xAF: 51, 0x06: 53, 0xA0: 56, 0xA1: 47, 0xA2: 39, 0xA3: 56, 0xA8: 42}
    records = []
    for line in fixture("link", name).decode("utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        header = int(line[:2], 16)
        payload = bytearray()
        for quoted, hexbytes in re.findall(r'"([^"]*)"|([0-9A-Fa-f]{2})', line[2:]):
            payload += quoted.encode("latin-1") if quoted else bytes([int(hexbytes, 16)])
        payload += bytes(lengths[header] - len(payload))
        records.append((header, bytes(payload)))
    return records


def framed(header, payload, good=True):
    total = sum(payload) & 0xFF
    return bytes([header]) + payload + bytes([total if good else total ^ 0x5A])


def job_line(name, code, n, e, z):
    return name.ljust(9) + code.ljust(9) + n.ljust(12) + e.ljust(12) + z.ljust(12)


def packed(value):
    """A coordinate text as the 5 packed bytes (value already with 3 decimals)."""
    text = "%.3f" % value
    whole, frac = text.split(".")
    digits = whole.rjust(7, "0") + frac
    out = bytearray()
    for i in range(0, 10, 2):
        a, b = digits[i], digits[i + 1]
        if a == "-":
            out.append(0xF0 + int(b))
        elif b == "-":
            out.append(0x0F)
        else:
            out.append(int(a) * 16 + int(b))
    return bytes(out)


CHARSET = {c: i for i, c in enumerate("0123456789")}
CHARSET["."] = 0x0A
CHARSET.update({c: 0x0B + i for i, c in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ")})
CHARSET.update({c: 0x25 + i for i, c in enumerate("abcdefghijklmnopqrstuvwxyz")})
CHARSET.update({"-": 0x3F, "#": 0x4A, " ": 0xFF})


def name_field(text):
    return bytes(CHARSET.get(c, 0x4A) for c in text[:8]).ljust(8, b"\xff")


def binary_coordinate(name, code, n, e, z):
    return name_field(name) + name_field(code) + packed(n) + packed(e) + packed(z) + b"\xff"


def text_coordinate(text):
    return text.encode("latin-1").ljust(53, b"\0")


SAMPLE = [
    ("A1", "ROAD", "1000.000", "2000.000", "50.000"),
    ("P2", "", "-12.5", "0.005", "9999999.999"),
    ("KZ12345", "TREE", "3456032.166", "512165.550", "-999999.999"),
]


def exports(records):
    """The sample records in every layout the export writes."""
    crlf = "\r\n"
    pts = "".join("%s,%s,%s,%s,%s\r\n" % (a, e, n, z, c) for a, c, n, e, z in records)
    sv300 = "".join("%d,%s,%s,%s,%s,%s\r\n" % (i + 1, *r) for i, r in enumerate(records))
    cass = "".join("%s,%s,%s,%s,%s\r\n" % (a, c, e, n, z) for a, c, n, e, z in records)
    csv = "".join(",".join(r) + crlf for r in records)
    scs = str(len(records)) + crlf + "".join(crlf.join(r) + crlf for r in records)
    scs = scs[:-2] + "\r\nE"
    return {"pts": pts, "sv300": sv300, "cass": cass, "csv": csv, "scs2002": scs}


def numbers():
    for i, text in enumerate(["1.5", "-0.0005", "1.9995", "99.9996", "  +12e3x", ".5e-3",
                              "10000000", "-1000000.0005", "1e308", "4.9e-324", "0x1A",
                              "123456789012345678", "12.340", "-", "1.2.3"]):
        write("numbers", "text%02d" % i, text)
    for i, value in enumerate([0.0005, 2.5, -2.5, 1e15, 1e-5, 9999999.9995, 123.456]):
        write("numbers", "double%02d" % i, struct.pack("<d", value))


def comma_scan():
    lines = ["A1,ROAD,1000.000,2000.000,50.000", "7,A1,ROAD,1,2,3", "A1", "",
             "ABCDEFGHIJ,C,10 00.5,2,3 4", "P,C,10000000,-1000000,10000000",
             "P,C,1234567890123,1,-1000000", "P1,1e9,2,3,CODE", " a , b , 1 , 2 , 3 "]
    for i, line in enumerate(lines):
        write("comma_scan", "line%02d" % i, line)


def import_():
    for name, text in exports(SAMPLE).items():
        write("import", name, text + "\0")
    write("import", "scs2002-refused", "01\r\nA1\r\nROAD\r\n1000\r\n2000\r\n50\r\ne\0")
    write("import", "sv300-no-comma", "1,A,B,1,2,3\r\nno comma here\r\n\0")
    write("import", "repeated", "A1,ROAD,1,2,3\r\n\x07")
    write("import", "scs2002-grown", exports(SAMPLE)["scs2002"] + "\x06")


def job_open():
    write("job_open", "SURVEY.BDT", fixture("SURVEY.BDT"))
    write("job_open", "points.BDT", fixture("link", "points.BDT"))
    lines = [job_line(*r) for r in SAMPLE] + ["", "short", job_line("X", "Y", "1", "", "3"),
                                             "NAME,WITH COMMA 1,2         3           4"]
    write("job_open", "mixed.BDT", "\r\n".join(lines) + "\n\r")
    # The last bytes choose (read from the end) the layout 0 1 2 3 4, a sequence number, the
    # repetition and the English edition.
    write("job_open", "repeated.BDT", job_line("A1", "C", "1.000", "2.000", "3.000") + "\r\n" +
          "\x01\x07\x01\x04\x03\x02\x01\x00")


def capture_replay():
    write("capture_replay", "job_capture", hex_capture("decode_job_capture.hex"))
    write("capture_replay", "listing_capture", hex_capture("decode_listing_capture.hex"))
    records = b"".join(framed(h, p) for h, p in rec_records("observations.rec"))
    write("capture_replay", "observations", records + b"\xee")
    write("capture_replay", "raw", b"".join(framed(h, p) for h, p in rec_records("raw.rec")) + b"\xee")
    unit = bytes([0x83, 1, 2, 0, 0, 0, 68, 0x0B, 0xB0, 0, 5, 0xFD, 1]) + struct.pack(">f", 1.0)
    crd = bytes([0x00]) + b"P1".ljust(9, b"\0") + b"TREE".ljust(9, b"\0") + struct.pack(">f", 1.5) + \
        struct.pack(">ih", 100, 0) + struct.pack(">ih", -12, -340) + struct.pack(">ih", 0, -5)
    write("capture_replay", "raw_units", framed(0xA8, unit.ljust(42, b"\0")) +
          framed(0xA8, crd.ljust(42, b"\0")) + b"\xee")
    mixed = framed(0xAA, binary_coordinate("P1", "TREE", 100, 200, 10)) + b"\x42" + \
        framed(0x06, text_coordinate("P2,ROAD,1,2,3"), good=False) + \
        framed(0x06, text_coordinate("P2,ROAD,1,2,3")) + b"\xee\x01\x02"
    write("capture_replay", "mixed", mixed)
    write("capture_replay", "cut", framed(0xAA, binary_coordinate("P1", "", 1, 2, 3))[:20])


def main():
    numbers()
    comma_scan()
    import_()
    job_open()
    capture_replay()


if __name__ == "__main__":
    main()
