"""The job file's fixed columns, for the test scripts that write a job and read one back."""


def job_line(name: str, code: str, n: str, e: str, z: str) -> bytes:
    """One job line: name and code in GBK, each field padded to its column."""
    return (name.encode("gbk").ljust(9) + code.encode("gbk").ljust(9) + n.encode().ljust(12)
            + e.encode().ljust(12) + z.encode().ljust(12))


def columns(line: bytes):
    """(name, code, N, E, Z) of a job line, as text without the padding."""
    return tuple(part.strip().decode("gbk") for part in
                 (line[0:8], line[9:17], line[18:29], line[30:41], line[42:53]))
