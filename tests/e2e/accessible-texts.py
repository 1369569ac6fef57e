#!/usr/bin/python3
# Prints, as JSON, the role, name and check mark of every accessible object under the program's
# window named argv[1], read over AT-SPI the way a screen reader reads them, each with its depth
# below that window. Prints [] while no such window is there.
import json
import sys

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402


def walk(node, out, depth=0):
    if node is None or depth > 40:
        return
    checked = node.get_state_set().contains(Atspi.StateType.CHECKED)
    out.append({'role': node.get_role_name(), 'name': node.get_name(), 'checked': checked, 'depth': depth})
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), out, depth + 1)


def main():
    title = sys.argv[1]
    found = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name().lower() != 'lumikin':
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_name() == title:
                walk(window, found)
    print(json.dumps(found, ensure_ascii=False))


main()
