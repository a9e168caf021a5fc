#!/usr/bin/python3
"""Draws the page image of the self-check's scanned test document, once; the image is kept in
the repository beside this script and the build puts it into "scansione.pdf".

An A4 page scanned at 150 dpi: 1240 x 1754 grey pixels, white, with two lines of black
anti-aliased sans-serif text (DejaVu Sans at 44 pixels, whose capitals are 32 pixels high). Both
lines start at pixel column 154; the capitals of the first line span rows 209 to 240, those of the
second rows 299 to 330. The script checks that layout and that every grey level from 0 to 254
occurs at the glyph edges before it writes the file.

Run with Debian's python3 and python3-pil (fonts-dejavu-core provides the font):
    apps/desktop/data/verifica/genera_scansione.py
"""
import os

from PIL import Image, ImageDraw, ImageFont

QUI = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
LARGHEZZA, ALTEZZA = 1240, 1754
DIMENSIONE = 44
COLONNA = 154
# (text, first row of its capitals); a capital is 32 rows high, so the baseline is 32 rows lower.
RIGHE = [("Velocarta - verifica OCR", 209), ("Numero AVS: 756.1234.5678.97", 299)]
ALTEZZA_MAIUSCOLE = 32


def prima_colonna(immagine):
    pixel = immagine.load()
    for x in range(immagine.width):
        if any(pixel[x, y] < 255 for y in range(immagine.height)):
            return x
    raise SystemExit("no ink")


def righe_maiuscola(font):
    """The rows a capital H inks when its baseline lies on row 100 (round capitals overshoot by a
    row, as in every typeface)."""
    prova = Image.new("L", (LARGHEZZA, 200), 255)
    ImageDraw.Draw(prova).text((0, 100), "H", font=font, fill=0, anchor="ls")
    pixel = prova.load()
    righe = [y for y in range(200) if any(pixel[x, y] < 255 for x in range(LARGHEZZA))]
    return righe[0], righe[-1]


def main():
    font = ImageFont.truetype(FONT, DIMENSIONE)
    pagina = Image.new("L", (LARGHEZZA, ALTEZZA), 255)
    disegno = ImageDraw.Draw(pagina)
    for testo, prima_riga in RIGHE:
        alto, basso = righe_maiuscola(font)
        if basso - alto + 1 != ALTEZZA_MAIUSCOLE:
            raise SystemExit(f"capitals are {basso - alto + 1} rows high")
        base = prima_riga + (100 - alto)
        # Where the line's first glyph inks when drawn from column 0.
        prova = Image.new("L", (LARGHEZZA, 200), 255)
        ImageDraw.Draw(prova).text((0, 100), testo, font=font, fill=0, anchor="ls")
        disegno.text((COLONNA - prima_colonna(prova), base), testo, font=font, fill=0, anchor="ls")

    livelli = set(pagina.getdata())
    mancanti = sorted(set(range(256)) - livelli)
    if mancanti:
        raise SystemExit(f"grey levels missing from the glyph edges: {mancanti}")
    if prima_colonna(pagina) != COLONNA:
        raise SystemExit(f"the text starts at column {prima_colonna(pagina)}")
    pagina.save(os.path.join(QUI, "scansione.png"), optimize=True)


if __name__ == "__main__":
    main()
