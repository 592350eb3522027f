#!/usr/bin/env python3
"""Writes a short Standard MIDI File (format 0): a vibraphone melody played at the terminus."""
import struct
import sys

TICKS = 480  # per quarter note


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def track(events):
    data = b"".join(variable_length(delta) + body for delta, body in events)
    data += variable_length(0) + b"\xff\x2f\x00"  # end of track
    return b"MTrk" + struct.pack(">I", len(data)) + data


def main(path):
    events = [
        (0, b"\xff\x51\x03" + (500000).to_bytes(3, "big")),  # 120 beats a minute
        (0, bytes([0xC0, 11])),                               # vibraphone
    ]
    melody = [(72, 1), (76, 1), (79, 1), (84, 2), (79, 1), (84, 3)]  # C E G C' G C'
    for note, eighths in melody:
        events.append((0, bytes([0x90, note, 100])))
        events.append((eighths * TICKS // 2, bytes([0x80, note, 0])))
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS)
    with open(path, "wb") as f:
        f.write(header + track(events))


if __name__ == "__main__":
    main(sys.argv[1])
