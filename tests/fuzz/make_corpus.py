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


def raw_payloads():
    """Raw records of every sub-type, 42 bytes each."""
    def text(t, width):
        return t.encode("latin-1")[:width].ljust(width, b"\0")
    name, code = text("P1", 9), text("TREE", 9)
    height = struct.pack(">f", 1.5)
    coords = struct.pack(">ih", 100, 0) + struct.pack(">ih", -12, -340) + struct.pack(">ih", 0, -5)
    angles = struct.pack(">I", 163815) + struct.pack(">I", 324000)
    records = [
        b"\x00" + name + code + height + coords,
        b"\x01" + name + code + height + struct.pack(">f", 123.45) + angles,
        b"\x02" + name + text("", 9) + height + struct.pack(">f", 0) + angles,
        b"\x03" + text("STN1", 9) + code + struct.pack(">f", 1.45) + coords,
        b"\x04" + name + text("IGNORED", 9) + coords,
        b"\x05" + name + code + height + struct.pack(">f", 0) + angles,
        b"\x81" + text(" GTS-700", 10) + text("1.2", 4) + text("S1234567", 8),
        b"\x82" + text("  JOB1  ", 8),
        bytes([0x83, 1, 1, 0, 0]) + struct.pack(">hhhbB", 68, 2992, 5, -100, 1) + struct.pack(">f", 1.02),
        bytes([0x83, 0, 2, 5, 3]) + struct.pack(">hhhbB", 31, 760, -7, 99, 7) + struct.pack(">f", 0.97),
        bytes([0x83, 7, 9, 1, 1]) + struct.pack(">hhhbB", 0, 0, 0, 0, 0) + struct.pack(">f", float("nan")),
        b"\x00" + name + code + struct.pack(">f", float("inf")) + coords,
        b"\x06" + name,
    ]
    return [r.ljust(42, b"\0") for r in records]


def raw_records():
    payloads = raw_payloads()
    for edition in range(3):
        write("raw_records", "all_subtypes_%d" % edition, b"".join(payloads) + bytes([edition]))
    for i, payload in enumerate(payloads):
        write("raw_records", "record%02d" % i, payload + b"\x00")
    for h, p in rec_records("raw.rec"):
        write("raw_records", "fixture_%02x" % p[0], p + b"\x01")


def transfer_engine():
    """Event scripts: a setup byte (edition, direction, window kind, pauses, port failure), the
    unit, an upload's lines, then events (see fuzz_transfer_engine.cpp)."""
    def setup(edition, upload=False, listing=False, closing=True, message=True, fails=False):
        return bytes([edition | upload << 2 | listing << 3 | closing << 4 | message << 5 |
                      (0xC0 if fails else 0)])

    def record(type_index, payload, good=True, delivery=0):
        return bytes([3, type_index]) + payload + bytes([(1 if good else 0) | delivery << 1])

    unit = struct.pack(">BBBBBhhhbB", 0x83, 1, 1, 0, 0, 68, 2992, 5, 0, 1) + struct.pack(">f", 1.0)
    binary = binary_coordinate("P1", "TREE", 100, 200, 10)
    text = text_coordinate("P2,ROAD,1,2,3")
    end = b"\x09\x02"
    download = (record(0, binary) + record(2, text, delivery=1) + record(0, binary, good=False) +
                record(0, binary, delivery=2) + record(7, unit.ljust(42, b"\0")) +
                record(1, bytes(51), delivery=3) + b"\x06\x40" + record(2, text) + end)
    for edition in range(3):
        write("transfer_engine", "download_%d" % edition, setup(edition) + b"\x00" + download)
    write("transfer_engine", "download_feet", setup(1, listing=True, closing=False) + b"\x01" +
          record(0, binary) + b"\x00\x03\x01\x02\x03\x04" + b"\x08" + record(2, text) + b"\x09\x00")
    write("transfer_engine", "download_line_error", setup(0) + b"\x00" + record(0, binary) +
          b"\x01\x01\xaa\x02" + b"\x09\x01\x06\xff")

    def ask(text_form):
        return bytes([4, 1 if text_form else 0])

    echo_ok, echo_bad = b"\x05\x00", b"\x05\x01"
    poll = b"\x06\x19"  # 100 ms: the first poll goes out
    three = bytes([3, 0, 1, 7])
    pause = b"\x06\x32"  # 200 ms: past the pauses after an echo
    upload = poll + ask(False) + echo_ok + pause + ask(True) + echo_bad + pause + ask(True) + echo_ok + \
        pause + ask(False) + echo_ok + b"\x06\xff"
    for edition in range(3):
        write("transfer_engine", "upload_%d" % edition, setup(edition, upload=True) + b"\x00" + three + upload)
    write("transfer_engine", "upload_feet", setup(1, upload=True) + b"\x01" + bytes([4, 3, 4, 5, 6]) + upload)
    write("transfer_engine", "upload_refused", setup(2, upload=True, message=False) + b"\x00" +
          bytes([2, 0, 2]) + poll + ask(False) + echo_ok + b"\x06\x19" + ask(False) + b"\x06\xff")
    write("transfer_engine", "upload_cancel", setup(0, upload=True) + b"\x00" + bytes([2, 0, 5]) + poll +
          ask(True) + b"\x08" + echo_ok + b"\x00\x01\xbb\xb7" + b"\x09\x00")
    write("transfer_engine", "port_not_opened", setup(0, fails=True) + b"\x00\x00\x01\xaa")


def commpara():
    """Settings, layout, then the file's text (the settings and layout bytes are read from the
    end of the input by the fuzzer's data provider, so any text works as a seed)."""
    port = "[ComPort1]\r\nPort=ttyUSB0\r\nBaudRate=1200\r\nStopBits=1\r\nDataBits=8\r\n" \
        "Parity=None\r\nFlowControl=None\r\n"
    layout = "\r\n[UserDefFormat1]\r\nDefName=\xd7\xd4\xb6\xa8\xd2\xe51\r\nDefFileExt=dat\r\n" \
        "DefOrderWord=312041\r\n"
    write("commpara", "port_only", port)
    write("commpara", "port_and_layout", port + layout)
    write("commpara", "layout_first", layout + "\r\n" + port + "\r\n\r\n[Other]\nKey=1\rX=2")
    write("commpara", "custom_baud", port.replace("1200", "Custom") + "CustomBaudRate=250000\r\n")
    write("commpara", "stray_keys", "DefName=old\r\n  [ComPort1]  \r\n Port = /dev/pts/3 \r\n\r\n")
    write("commpara", "empty", "")


def record_codecs():
    """A binary and a text coordinate record, then the fields of a line to upload (names end at
    a backslash, the data provider's string end); choices are read from the end of the input."""
    cases = [
        (binary_coordinate("P1", "TREE", 100, 200, 10), text_coordinate("P2,ROAD,1,2,3"), b"p1\\x", b"tree\\x"),
        (binary_coordinate("KZ12345", "", -999999.999, 9999999.999, -0.5), text_coordinate("A,B,1e9,-5,7 7"),
         b"\xb2\xe2\\x", b"+*$\\x"),
        (bytes(range(0x90, 0xB0)), b"\x01\x02,\x03" * 10, b"LONGNAME123\\x", b"\\x"),
    ]
    for i, (binary, text, name, code) in enumerate(cases):
        tail = bytes([i, 1, 0x40, 0x8F, 0x40, 0x00, 0, 0, 0, 0, 2, 1, 3, i])
        write("record_codecs", "case%d" % i, binary + text.ljust(53, b"\0")[:53] + name + code + b"12.3456" + tail)


def main():
    numbers()
    comma_scan()
    import_()
    job_open()
    capture_replay()
    raw_records()
    transfer_engine()
    commpara()
    record_codecs()


if __name__ == "__main__":
    main()
