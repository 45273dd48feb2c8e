#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Each seed is laid out the way its target reads it with libFuzzer's FuzzedDataProvider: texts
and byte runs from the front, integers from the back. The seeds are real traffic: commands as
the program sends them, replies as the debugger sends them, scrambled with the link tables.
"""
import os
import sys

KEYS = [3, 6, 1, 8, 5]
OFFSETS = [7, 2, 9, 4, 0, 6, 3, 8, 1]


def scramble_command(command: bytes, key: int) -> bytes:
    text = b"}" + command + b"\x01"
    return bytes(c + i + key for i, c in enumerate(text))


def reply_frame(payload: bytes) -> bytes:
    x = 0
    for c in b"{" + payload:
        x ^= c
    return b"{" + payload + b"%02X" % x + b"}"


def scramble_reply(payload: bytes, offset: int) -> bytes:
    return bytes((c - offset - p) & 0xFF for p, c in enumerate(reply_frame(payload)))


class Provider:
    """Builds an input for FuzzedDataProvider, call for call."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order the integers are taken

    def integral(self, lo: int, hi: int, value: int):
        span = hi - lo
        n = 0
        while n < 8 and (span >> (8 * n)) > 0:
            n += 1
        self.back += (value - lo).to_bytes(n, "big") if n else b""
        return self

    def bool(self, value: bool):
        return self.integral(0, 255, int(value))

    def string(self, text: bytes, max_length: int):
        self.front += text.replace(b"\\", b"\\\\")
        if len(text) < max_length:
            self.front += b"\\x"
        return self

    def raw(self, data: bytes):
        self.front += data
        return self

    def data(self) -> bytes:
        return bytes(self.front) + bytes(reversed(self.back))


def frame_seeds():
    for name, command, key in [("ver", b"VER", 3), ("read", b"OWIRA=12N=3", 6),
                               ("write", b"OWIWA=255N=3D=2E=2F=3G=7", 1)]:
        yield name, Provider().raw(command).integral(0, 255, key).data()
        yield name + "-frame", Provider().raw(scramble_command(command, key)).integral(0, 255, 8).data()
    yield "reply", Provider().raw(reply_frame(b"PX27V1.04")).integral(0, 255, 0).data()


def composer_seeds():
    for name, text in [("read", b"OWIR-0C-03"), ("write", b"OWIW-FF-3-2-2-3-7"),
                       ("eighth-field", b"OWIW-FF-3-1-2-3-5-9"), ("plain", b"POWER_OFF!"),
                       ("hex-count", b"OWIR-00-10")]:
        yield name, Provider().bool(False).integral(0, 2**64 - 1, 0xFF).raw(text).data()


def reply_decoder_seeds():
    for name, payload, key, cuts in [("ok", b"OK", 3, []), ("version", b"PX27V1.04", 6, [4]),
                                     ("read", b"0 12 255 7", 1, [1, 9]), ("empty", b"", 8, [])]:
        p = Provider().integral(0, 255, OFFSETS[key]).bool(False).integral(0, 6, len(cuts))
        for c in cuts:
            p.integral(0, 65535, c)
        yield name, p.raw(scramble_reply(payload, OFFSETS[key])).data()
        p = Provider().integral(0, 255, key).bool(True).integral(0, 6, len(cuts))
        for c in cuts:
            p.integral(0, 65535, c)
        yield name + "-payload", p.raw(payload).data()


def read_reply_seeds():
    for name, text in [("bytes", b"0 12 255 7"), ("top", b"255 255 255 255"), ("zeros", b"0 0 0 0"),
                       ("short", b"1 2 3")]:
        p = Provider()
        for b in (0, 12, 255, 7):
            p.integral(0, 255, b)
        yield name, p.raw(text).data()


def number_text_seeds():
    import struct
    for name, text, pattern, single, double in [
        ("decimal", b"12.345", b"0.00", 2.5, 0.125),
        ("exponent", b"1.234568E+07", b"", 12345678.0, 1e-5),
        ("negative", b" -0.0005 ", b"##0.0000", -1e-5, -2.5),
        ("not-a-number", b"ERR", b"0", 1e38, 2147483647.5),
    ]:
        p = Provider()
        p.integral(0, 2**32 - 1, struct.unpack("<I", struct.pack("<f", single))[0])
        p.integral(0, 2**64 - 1, struct.unpack("<Q", struct.pack("<d", double))[0])
        yield name, p.string(pattern, 24).raw(text).data()


def frame_receiver_seeds():
    frames = [scramble_command(c, k) for c, k in [(b"VER", 3), (b"OWIRA=12N=3", 6), (b"A_ADP", 1)]]
    p = Provider().integral(0, 8, 3).string(b"VER", 64)
    for f in frames:
        p.integral(0, 80, 10).integral(0, 48, len(f)).raw(f)
    yield "frames", p.data()
    stream = b"\x00\xff" + frames[0] + b"}" + frames[1]
    p = Provider().integral(0, 8, 5).string(b"OWIRA=0N=3", 64)
    p.integral(0, 80, 0).integral(0, 48, 7).raw(stream[:7])
    p.integral(0, 80, 60).integral(0, 48, len(stream) - 7).raw(stream[7:])
    yield "noise-and-silence", p.data()


def exchange_seeds():
    commands = ["VER", "AVS_MA0", "POWER_OFF!", "OWIR-0C-03", "OWIW-FF-3-2-2-3-7",
                "OWIRA=12N=3", "A_ADP", "W_A_ADL=123.5", "A_V_SAVE!", "OWIR-00-03"]

    def start(draws, exchanges):
        p = Provider().integral(1, 8, len(draws))
        for d in draws:
            p.integral(0, 255, d)
        return p.integral(0, 15, 1).integral(1, 3, exchanges)

    def command(p, name, compose, delay):
        p.bool(compose).bool(True).integral(0, len(commands) - 1, commands.index(name))
        return p.integral(-10, 1000, delay)

    def reply(p, payload, delay_ms, kind=1):
        p.integral(0, 5, kind).string(payload, 40).integral(0, 3, 0).integral(0, delay_ms, 2)

    # The version, then a register read, each answered in one piece.
    p = start([0, 1], 2)
    command(p, "VER", False, 400)
    reply(p, b"PX27V1.04", 400)
    p.bool(False)
    command(p, "OWIR-0C-03", True, 500)
    reply(p, b"0 12 255 7", 500)
    yield "version-and-read", p.raw(b"").bool(False).data()

    # Silence: the exchange times out.
    p = start([2], 1)
    command(p, "POWER_OFF!", True, 800)
    p.integral(0, 5, 0)
    yield "silence", p.bool(False).data()

    # A reply split in two.
    p = start([3], 1)
    command(p, "A_ADP", False, 400)
    p.integral(0, 5, 1).string(b"12.016", 40).integral(0, 3, 1)
    frame_size = len(reply_frame(b"12.016"))
    p.integral(0, frame_size, 5).integral(0, 400, 3).integral(3, 400, 9)
    yield "split-reply", p.bool(False).data()


TARGETS = {
    "frame": frame_seeds,
    "composer": composer_seeds,
    "reply_decoder": reply_decoder_seeds,
    "read_reply": read_reply_seeds,
    "number_text": number_text_seeds,
    "frame_receiver": frame_receiver_seeds,
    "exchange": exchange_seeds,
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    for target, seeds in TARGETS.items():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
