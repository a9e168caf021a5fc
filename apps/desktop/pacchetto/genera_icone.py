#!/usr/bin/env python3
"""Draws the application icon (a sheet with lines of text, one of them covered by a black bar)
at the sizes the package ships: icons/32x32.png, icons/128x128.png and icons/icon.png (512).
Run it again only to change the artwork; the PNG files are kept in the repository."""
import pathlib
import struct
import zlib

SFONDO = (0x1F, 0x3A, 0x5F)
FOGLIO = (0xF7, 0xF5, 0xEF)
RIGA = (0x9A, 0xA3, 0xAE)
BARRA = (0x10, 0x10, 0x10)


def dentro_rettangolo_arrotondato(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colore(x, y):
    """The colour at (x, y) in a 1 x 1 square, or None outside the icon."""
    if not dentro_rettangolo_arrotondato(x, y, 0.03, 0.03, 0.97, 0.97, 0.18):
        return None
    if 0.24 <= x <= 0.76 and 0.14 <= y <= 0.86:
        # The folded corner at the top right.
        if x - 0.62 > y - 0.14:
            return SFONDO
        # The second line of text is covered by a bar a little wider and taller than the line.
        if 0.425 <= y <= 0.505 and 0.29 <= x <= 0.73:
            return BARRA
        for y0, lunghezza in [(0.34, 0.40), (0.54, 0.40), (0.64, 0.28)]:
            if y0 <= y <= y0 + 0.045 and 0.31 <= x <= 0.31 + lunghezza:
                return RIGA
        return FOGLIO
    return SFONDO


def disegna(lato, campioni=4):
    righe = []
    for py in range(lato):
        riga = bytearray([0])
        for px in range(lato):
            somma = [0, 0, 0, 0]
            for sy in range(campioni):
                for sx in range(campioni):
                    c = colore((px + (sx + 0.5) / campioni) / lato, (py + (sy + 0.5) / campioni) / lato)
                    if c is not None:
                        for i in range(3):
                            somma[i] += c[i]
                        somma[3] += 255
            n = campioni * campioni
            coperti = somma[3] // 255
            if coperti:
                riga += bytes(somma[i] // coperti for i in range(3)) + bytes([somma[3] // n])
            else:
                riga += bytes(4)
        righe.append(bytes(riga))
    return b"".join(righe)


def png(lato):
    def blocco(tipo, dati):
        return struct.pack(">I", len(dati)) + tipo + dati + struct.pack(">I", zlib.crc32(tipo + dati))

    testa = struct.pack(">IIBBBBB", lato, lato, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + blocco(b"IHDR", testa) +
            blocco(b"IDAT", zlib.compress(disegna(lato), 9)) + blocco(b"IEND", b""))


if __name__ == "__main__":
    cartella = pathlib.Path(__file__).resolve().parent / "icons"
    for nome, lato in [("32x32.png", 32), ("128x128.png", 128), ("icon.png", 512)]:
        (cartella / nome).write_bytes(png(lato))
