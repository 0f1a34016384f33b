#!/usr/bin/python3
"""Reads the program's accessibility tree over AT-SPI for the end-to-end checks.

    atspi_tree.py clocks          one line per clock window: name, tab, description, tab, the
                                  names of its children joined by tabs
    atspi_tree.py unnamed TITLE   the controls of the window titled TITLE that have no name, one
                                  a line (role and path); exit 1 when the window is not found
    atspi_tree.py dump            the whole tree of the program, indented

Run with Debian's /usr/bin/python3, which has pyatspi. Exit 2 when the program is not on the bus.
"""
import sys

import pyatspi

# Roles a user operates: each needs a name a reader can say.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER, pyatspi.ROLE_GROUPING,
}


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower() == "velmora":
            return app
    sys.exit(2)


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def clocks(app):
    for window in children(app):
        if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW) or not showing(window):
            continue
        parts = [window.name, window.description] + [child.name for child in children(window)]
        print("\t".join(parts))


def unnamed(app, title):
    """Every control of the window, on every page (hidden ones too), needs a name."""
    for window in children(app):
        if window.name == title and showing(window):
            break
    else:
        sys.exit(1)
    count = 0

    def walk(node, path):
        nonlocal count
        for child in children(node):
            role = child.getRole()
            here = path + "/" + child.getRoleName() + (f" {child.name!r}" if child.name else "")
            # The item list of a drop-down list belongs to the list, which is named.
            if role in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM) and node.getRole() == pyatspi.ROLE_COMBO_BOX:
                continue
            count += 1
            if role in CONTROL_ROLES and not child.name.strip():
                # A panel or filler that only holds named controls is layout; one that holds none is
                # a control without a name.
                if role not in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER, pyatspi.ROLE_LAYERED_PANE) or \
                        child.childCount == 0:
                    print(here)
            if role != pyatspi.ROLE_LIST:
                walk(child, here)

    walk(window, title)
    print(f"{title}: {count} objects checked", file=sys.stderr)


def dump(node, depth=0):
    for child in children(node):
        print("  " * depth + f"{child.getRoleName()} {child.name!r} {child.description!r} showing={showing(child)}")
        dump(child, depth + 1)


def main():
    app = program()
    what = sys.argv[1] if len(sys.argv) > 1 else "dump"
    if what == "clocks":
        clocks(app)
    elif what == "unnamed":
        unnamed(app, sys.argv[2])
    else:
        dump(app)


main()
