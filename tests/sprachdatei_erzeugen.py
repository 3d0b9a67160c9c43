#!/usr/bin/env python3
"""Checks that data/make_kolvenix_txt.py still makes the committed
data/kolvenix.txt byte for byte, so that the table and the shipped file
cannot drift apart.

The generator runs as it stands, but the file it writes goes to a temporary
folder: a test leaves the source tree as it found it.

Usage: sprachdatei_erzeugen.py SOURCE_FOLDER
"""

import pathlib
import runpy
import sys
import tempfile


def main():
    quellen = pathlib.Path(sys.argv[1]).resolve()
    erzeuger = quellen / "data" / "make_kolvenix_txt.py"
    mitgeliefert = quellen / "data" / "kolvenix.txt"

    with tempfile.TemporaryDirectory(prefix="kolvenix-txt-") as ordner:
        ziel = pathlib.Path(ordner) / "kolvenix.txt"
        gewollt = []
        schreiben = pathlib.Path.write_bytes

        def umgeleitet(pfad, daten):
            gewollt.append(pathlib.Path(pfad).resolve())
            return schreiben(ziel, daten)

        pathlib.Path.write_bytes = umgeleitet
        try:
            runpy.run_path(str(erzeuger), run_name="__main__")
        finally:
            pathlib.Path.write_bytes = schreiben

        if gewollt != [mitgeliefert]:
            print(f"the generator wrote {gewollt}, not once {mitgeliefert}")
            return 1
        neu = ziel.read_bytes()

    alt = mitgeliefert.read_bytes()
    if neu == alt:
        return 0
    neue_zeilen = neu.split(b"\r\n")
    alte_zeilen = alt.split(b"\r\n")
    for nummer, (n, a) in enumerate(zip(neue_zeilen, alte_zeilen), 1):
        if n != a:
            print(f"line {nummer} differs:\n  generated: {n!r}\n  committed: {a!r}")
            break
    else:
        print(f"generated {len(neue_zeilen)} lines, committed {len(alte_zeilen)}")
    print("run data/make_kolvenix_txt.py and commit data/kolvenix.txt with the table")
    return 1


if __name__ == "__main__":
    sys.exit(main())
