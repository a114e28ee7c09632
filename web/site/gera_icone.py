#!/usr/bin/env python3
"""Writes the site's icon: web/site/favicon.svg; web/site/favicon.ico, the same
picture drawn at 32 x 32 pixels as a PNG inside an ICO file (what a browser
asks for at /favicon.ico when a page names no icon, as a manual page does);
and web/site/icone-192.png and web/site/icone-512.png, the sizes a home screen asks
the web app manifest for.
The picture: a queue of three customers before a server, white on the
blue of tracequeue's results. Run once; both files are committed."""
import struct
import zlib
from pathlib import Path

AQUI = Path(__file__).resolve().parent
FUNDO = (0x1F, 0x3A, 0x93)
TINTA = (0xFF, 0xFF, 0xFF)

# The shapes on a 32 x 32 grid: three customers (squares) and the server (a
# circle), in the order a queue is drawn, left to right.
CLIENTES = [(3, 12, 6, 8), (10, 12, 6, 8), (17, 12, 6, 8)]  # x, y, width, height
SERVIDOR = (27.0, 16.0, 4.0)  # centre x, centre y, radius

SVG = f'''<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<title>filas</title>
<rect width="32" height="32" rx="6" fill="#{FUNDO[0]:02x}{FUNDO[1]:02x}{FUNDO[2]:02x}"/>
{''.join(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#fff"/>' for x, y, w, h in CLIENTES)}
<circle cx="{SERVIDOR[0]:g}" cy="{SERVIDOR[1]:g}" r="{SERVIDOR[2]:g}" fill="#fff"/>
</svg>
'''


def cor(x, y, escala=1.0):
    px, py = (x + 0.5) / escala, (y + 0.5) / escala
    for cx, cy, w, h in CLIENTES:
        if cx <= px < cx + w and cy <= py < cy + h:
            return TINTA
    sx, sy, r = SERVIDOR
    if (px - sx) ** 2 + (py - sy) ** 2 <= r * r:
        return TINTA
    return FUNDO


def png(lado):
    escala = lado / 32
    linhas = b''.join(b'\0' + bytes(c for x in range(lado) for c in cor(x, y, escala))
                      for y in range(lado))

    def bloco(tipo, dados):
        return (struct.pack('>I', len(dados)) + tipo + dados +
                struct.pack('>I', zlib.crc32(tipo + dados) & 0xFFFFFFFF))

    return (b'\x89PNG\r\n\x1a\n' + bloco(b'IHDR', struct.pack('>IIBBBBB', lado, lado, 8, 2, 0, 0, 0)) +
            bloco(b'IDAT', zlib.compress(linhas, 9)) + bloco(b'IEND', b''))


def ico(imagem, lado):
    cabecalho = struct.pack('<HHH', 0, 1, 1)
    entrada = struct.pack('<BBBBHHII', lado, lado, 0, 0, 1, 32, len(imagem), 6 + 16)
    return cabecalho + entrada + imagem


(AQUI / 'favicon.svg').write_text(SVG)
(AQUI / 'favicon.ico').write_bytes(ico(png(32), 32))
for lado in (192, 512):
    (AQUI / f'icone-{lado}.png').write_bytes(png(lado))
