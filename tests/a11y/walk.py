#!/usr/bin/python3
"""Walks the accessibility tree of the running Lexorin as a screen reader
reads it (AT-SPI) and prints every control a learner can reach or read that
has no name. Exits 1 when there is one, or when the word, the transcription
or the window cannot be found.

    walk.py LANGUAGE    (ru or en: the names expected are in that language)
"""
import sys
import time

import pyatspi

LANGUAGE = sys.argv[1] if len(sys.argv) > 1 else "ru"
READ_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_IMAGE,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_PARAGRAPH, pyatspi.ROLE_DOCUMENT_TEXT,
}


def find_app():
    for _ in range(300):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name and "lexorin" in app.name.lower():
                return app
        time.sleep(0.2)
    return None


def walk(node, depth, out):
    if node is None or depth > 40:
        return
    try:
        states = node.getState()
        role = node.getRole()
    except Exception:
        return
    showing = states.contains(pyatspi.STATE_SHOWING)
    if showing:
        reachable = states.contains(pyatspi.STATE_FOCUSABLE) or role in READ_ROLES
        label_with_text = role == pyatspi.ROLE_LABEL and node.name
        # An empty table cell holds nothing to read.
        empty_cell = role == pyatspi.ROLE_TABLE_CELL and not text_of(node).strip()
        if reachable and not label_with_text and not empty_cell:
            out.append(node)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, out)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return ""


def main():
    app = find_app()
    if app is None:
        print("FAILED: no Lexorin application on the accessibility bus")
        return 1
    nodes = []
    for i in range(app.childCount):
        walk(app.getChildAtIndex(i), 0, nodes)
    nameless = [n for n in nodes if not (n.name or "").strip()]
    print("%d controls read, %d without a name" % (len(nodes), len(nameless)))
    for n in nameless:
        parent = n.parent
        print("  no name: role %s, description %r, in %s %r" % (
            n.getRoleName(), n.description, parent.getRoleName() if parent else "-",
            parent.name if parent else ""))
    by_name = {n.name: n for n in nodes}
    word_name = "Показанное слово" if LANGUAGE == "ru" else "Word shown"
    word = by_name.get(word_name)
    ok = not nameless
    if word is None:
        print("FAILED: no control named %r (the word window)" % word_name)
        ok = False
    elif not text_of(word).strip():
        print("FAILED: the word window exposes no text")
        ok = False
    else:
        print("word window reads: %r" % text_of(word).strip())
    # The transcription picture: named by the transcription itself in IPA
    # (a one-syllable word such as "wreck" reads "rek", with no stress mark),
    # never by the codes the picture is drawn from (' for stress, : for length).
    described = "Транскрипция слова" if LANGUAGE == "ru" else "Transcription of the word"
    placeholder = "Транскрипция" if LANGUAGE == "ru" else "Transcription"
    boxes = [n for n in nodes if (n.description or "") == described]
    if not boxes:
        print("FAILED: no control described as %r (the transcription)" % described)
        ok = False
    else:
        name = (boxes[0].name or "").strip()
        if not name or name == placeholder:
            print("FAILED: the transcription reads %r, not the word's transcription" % name)
            ok = False
        elif any(c in name for c in "':0123456789"):
            print("FAILED: the transcription reads its codes, not IPA: %r" % name)
            ok = False
        else:
            print("transcription reads: %r" % name)
    return 0 if ok else 1


sys.exit(main())
