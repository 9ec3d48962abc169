#!/usr/bin/env python3
"""Helper of jalv-shows-parameter-values.sh.

  lv2_parameter_values.py state URI
      prints an LV2 state file (Turtle) that restores the plug-in with the
      values of RESTORED below, in the plug-in's own state block.
  lv2_parameter_values.py check fresh|restored LOG SECONDS
      waits up to SECONDS for jalv's dump (-d) in LOG to show a patch:Set
      from the plug-in for every parameter, then checks the last value of
      each against the defaults (fresh) or RESTORED (restored).
"""
import re
import struct
import sys
import time

PARAMETERS = ["frequency", "allPassQ", "chnl", "bandSelect", "monoListen", "corrThreshold", "bpassdelay"]
DEFAULTS = {"frequency": 80.0, "allPassQ": 0.71, "chnl": 0.0, "bandSelect": 0.0,
            "monoListen": 0.0, "corrThreshold": 1.0, "bpassdelay": 0.0}
# Values on each parameter's step grid; three of them equal the defaults, so
# that a value the restore left alone must be announced as well.
RESTORED = {"frequency": 123.4, "allPassQ": 2.5, "chnl": 1.0, "bandSelect": 0.0,
            "monoListen": 0.0, "corrThreshold": 0.5, "bpassdelay": 0.0}


def juce_base64(data):
    """The framework's MemoryBlock::toBase64Encoding: the size, a dot, then
    6-bit groups read from the least significant bit up, in its own table."""
    table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    bits = int.from_bytes(data, "little")
    count = ((len(data) << 3) + 5) // 6
    return str(len(data)) + "." + "".join(table[(bits >> (6 * i)) & 63] for i in range(count))


def state_file(uri):
    children = "".join('<PARAM id="%s" value="%r"/>' % (name, RESTORED[name]) for name in sorted(PARAMETERS))
    xml = ('<?xml version="1.0" encoding="UTF-8"?> <Tandro>%s</Tandro>' % children).encode()
    block = b"VC2!" + struct.pack("<I", len(xml)) + xml + b"\0"
    return ("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
            "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
            "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
            "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <%s> ;\n"
            "\tstate:state [\n\t\t<%s:StateString> \"%s\"\n\t] .\n" % (uri, uri, juce_base64(block)))


SET = re.compile(r"## Plugin => UI \(\d+ bytes\) ##\s*\[\]\s*a patch:Set ;\s*"
                 r"patch:property <[^>]*:(\w+)> ;\s*patch:value \"([^\"]+)\"")


def announced(log):
    values = {}
    with open(log, errors="replace") as f:
        for name, value in SET.findall(f.read()):
            values[name] = float(value)
    return values


def check(case, log, seconds):
    expected = DEFAULTS if case == "fresh" else RESTORED
    deadline = time.monotonic() + seconds
    values = announced(log)
    while any(name not in values for name in PARAMETERS) and time.monotonic() < deadline:
        time.sleep(0.2)
        values = announced(log)

    failures = []
    for name in PARAMETERS:
        if name not in values:
            failures.append("%s: no value announced" % name)
        elif abs(values[name] - expected[name]) > 1e-4:
            failures.append("%s: announced %g, expected %g" % (name, values[name], expected[name]))

    print("%s instance announced: %s" % (case, ", ".join("%s=%g" % item for item in sorted(values.items()))))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "state":
        sys.stdout.write(state_file(sys.argv[2]))
        sys.exit(0)
    if len(sys.argv) == 5 and sys.argv[1] == "check" and sys.argv[2] in ("fresh", "restored"):
        sys.exit(check(sys.argv[2], sys.argv[3], float(sys.argv[4])))
    sys.stderr.write(__doc__)
    sys.exit(2)
