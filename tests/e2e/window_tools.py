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
  window_tools.py pixels SHOT.xwd X Y [X Y ...]
      prints the colours at the dump's own pixels (X, Y) as RRGGBB, on one
      line, for windows that are no picture placed in them (a terminal's)
  window_tools.py close WINDOW
      asks the window to close as a window manager's close button does
      (a WM_DELETE_WINDOW message), on the X display in DISPLAY
"""
import ctypes
import sys

from image_files import read_png, read_xwd, write_png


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
    elif sys.argv[1] == 'pixels':
        w, h, rows = read_xwd(sys.argv[2])
        places = [int(n) for n in sys.argv[3:]]
        print(' '.join('%02X%02X%02X' % rows[y][x] for x, y in zip(places[::2], places[1::2])))
    elif sys.argv[1] == 'close':
        close_window(int(sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
