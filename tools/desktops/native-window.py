# A native Wayland window (GTK, GDK_BACKEND=wayland) that prints "click X Y" for every button
# press on it, X and Y in its own pixels, and "shown" once it is up. Usage: native-window.py [fullscreen]
import sys

import gi

gi.require_version('Gtk', '3.0')
from gi.repository import Gdk, Gtk  # noqa: E402

window = Gtk.Window(title='native')
window.set_default_size(420, 300)
area = Gtk.EventBox()
area.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
area.connect('button-press-event', lambda _w, e: print('click', int(e.x), int(e.y), flush=True))
window.add(area)
window.connect('destroy', Gtk.main_quit)
if 'fullscreen' in sys.argv[1:]:
    window.fullscreen()
window.show_all()
print('shown', flush=True)
Gtk.main()
