#!/usr/bin/env python3
"""Helpers of the window end-to-end test, with the standard library only.

  window_tools.py png SHOT.xwd OUT.png
      an X window dump (xwd) as an RGB PNG, to look at
  window_tools.py chart SHOT.xwd EXPORT.png
      checks that the window shows the exported chart, each pixel a square
      of the window's whole scale factor (the window is the picture's size
      times it, or larger with black around the centred picture)
  window_tools.py colour SHOT.xwd X Y
      prints the colour at picture pixel (X, Y) as RRGGBB
  window_tools.py close WINDOW
      asks the window to close as a window manager's close button does
      (a WM_DELETE_WINDOW message), on the X display in DISPLAY
"""
import ctypes
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask,
     green_mask, blue_mask, _bits_per_rgb, _map_entries, ncolors) = fields[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        sys.exit('unexpected xwd format %d/%d' % (pixmap_format, bits_per_pixel))
    size = bits_per_pixel // 8
    start = header_size + 12 * ncolors
    order = 'little' if byte_order == 0 else 'big'

    def shift(mask):
        s = 0
        while mask and not mask & 1:
            mask >>= 1
            s += 1
        return s

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + size * width]
        values = [int.from_bytes(line[i:i + size], order) for i in range(0, len(line), size)]
        rows.append([((v >> rs) & 255, (v >> gs) & 255, (v >> bs) & 255) for v in values])
    return width, height, rows


def read_png(path):
    """A non-interlaced 8-bit palette or RGB PNG as rows of RGB triples."""
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, palette = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    assert interlace == 0
    if colour == 3:
        bits, channels = depth, 1
    else:
        assert colour == 2 and depth == 8
        bits, channels = 8, 3
    stride = (width * bits * channels + 7) // 8
    bpp = max(1, bits * channels // 8)
    raw = zlib.decompress(idat)
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if colour == 3:
            per_byte = 8 // bits
            indices = [(line[x // per_byte] >> (8 - bits * (x % per_byte + 1))) & ((1 << bits) - 1)
                       for x in range(width)]
            rows.append([palette[i] for i in indices])
        else:
            rows.append([tuple(line[3 * x:3 * x + 3]) for x in range(width)])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw)))
        out.write(chunk(b'IEND', b''))


def placement(width, height, picture_width=640, picture_height=350):
    scale = max(1, min(width // picture_width, height // picture_height))
    return scale, (width - picture_width * scale) // 2, (height - picture_height * scale) // 2


def check_chart(shot_path, export_path):
    width, height, shot = read_xwd(shot_path)
    ew, eh, chart = read_png(export_path)
    scale, left, top = placement(width, height, ew, eh)
    wrong = 0
    first = None
    for y in range(height):
        for x in range(width):
            px, py = (x - left), (y - top)
            inside = 0 <= px < ew * scale and 0 <= py < eh * scale
            want = chart[py // scale][px // scale] if inside else (0, 0, 0)
            if shot[y][x] != want:
                wrong += 1
                if first is None:
                    first = (x, y, shot[y][x], want)
    if wrong:
        sys.exit('%d window pixels differ from the export at scale %d; first at %s' %
                 (wrong, scale, first))
    print('the window shows the exported chart at scale %d (%dx%d)' % (scale, width, height))


def close_window(window):
    x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong),
                    ('send_event', ctypes.c_int), ('display', ctypes.c_void_p),
                    ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                    ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit('cannot open the X display')
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b'WM_PROTOCOLS', 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def main():
    if sys.argv[1] == 'png':
        w, h, rows = read_xwd(sys.argv[2])
        write_png(sys.argv[3], w, h, rows)
    elif sys.argv[1] == 'chart':
        check_chart(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == 'colour':
        w, h, rows = read_xwd(sys.argv[2])
        scale, left, top = placement(w, h)
        x, y = int(sys.argv[3]), int(sys.argv[4])
        print('%02X%02X%02X' % rows[top + y * scale][left + x * scale])
    elif sys.argv[1] == 'close':
        close_window(int(sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
