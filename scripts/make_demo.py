#!/usr/bin/env python3
"""Builds the bundled demo tail "demo" (the story "Огонь на мысу", a lighthouse on a cape).

Writes, relative to the repository root:
  demo/demo.lxw            the package (Windows-1251, CR LF)
  demo/demo/nov.htm        the novella          (KOI8-R HTML, LF)
  demo/demo/os.htm         main vocabulary
  demo/demo/ds.htm         additional vocabulary (sections, idioms, special kinds)
  demo/demo/cct.htm        the conspect table
  demo/demo/cos.htm        main vocabulary of the conspect
  demo/demo/cds.htm        additional vocabulary of the conspect

After writing, the files are decoded again and read back the way the program reads them;
every word of the package must be found where the program looks for it.  Run:

  python3 scripts/make_demo.py          (writes and checks)
  python3 scripts/make_demo.py --check  (only checks the files on disk)
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DEMO = os.path.join(ROOT, "demo")
TAIL_NUMBER = 1
TAIL = "demo"                      # lower-case Latin, at most 8 characters
TITLE = "...DEMO/BEACON"           # "..." + tail name in capitals, "/" + the story's tag
HEADING = "Огонь на мысу"          # the story's name

# ---------------------------------------------------------------------------------------------
# The words.  n: word number; tr: transcription code ("_" = none); t: type; root: for D, Q, I
# the number of the main word; for O and G it is computed (count of the words hanging on it);
# "_" leaves it unset.  c: in the conspect.  pos: part-of-speech label.  m: meanings (Russian,
# inline markup allowed).  cm: which meanings (1-based) the conspect uses.  ph: phrases as
# (meaning, text, in conspect).
# ---------------------------------------------------------------------------------------------

W = []


def word(n, w, tr, t, root=None, c=False, pos="", m=(), cm=(), ph=()):
    W.append(dict(n=n, w=w, tr=tr, t=t, root=root, c=c, pos=pos, m=list(m), cm=list(cm),
                  ph=list(ph)))


# --- main vocabulary (O) --------------------------------------------------------------------
word(1, "beacon", "b'i:k6n", "O", c=True, pos="сущ.",
     m=["сигнальный огонь, маяк", "<i>перен.</i> путеводный свет, ориентир"], cm=[1],
     ph=[(1, "The beacon on the cape was lit every night at dusk.", True),
         (1, "Sailors watched for the beacon through the rain.", False),
         (2, "Her letters were a beacon of hope for him.", False)])
word(2, "keeper", "k'i:p6", "O", c=True, pos="сущ.",
     m=["смотритель (маяка, парка)", "хранитель, сторож"], cm=[1],
     ph=[(1, "The old keeper climbed the tower twice a night.", True),
         (1, "A lighthouse keeper must never fall asleep on duty.", False),
         (2, "He was the keeper of the village's old secrets.", False)])
word(3, "shore", "$0:;#A$0:r", "O", pos="сущ.",
     m=["берег (моря, озера)"],
     ph=[(1, "The waves threw seaweed onto the shore.", False),
         (1, "We walked along the shore until sunset.", False)])
word(4, "tide", "ta1d", "O", pos="сущ.",
     m=["прилив и отлив", "<i>перен.</i> течение, поток"],
     ph=[(1, "At high tide the rocks disappear under water.", False),
         (1, "The tide was going out fast.", False),
         (2, "The tide of public opinion turned against him.", False)])
word(5, "gale", "ge1l", "O", c=True, pos="сущ.",
     m=["шторм, очень сильный ветер"], cm=[1],
     ph=[(1, "A gale blew from the north all night.", True),
         (1, "The fishing boats stayed in the harbour because of the gale.", False)])
word(6, "wreck", "rek", "O", c=True, pos="сущ., гл.",
     m=["крушение (судна)", "обломки судна, затонувшее судно",
        "<i>(гл.)</i> разбить, погубить"], cm=[2, 3],
     ph=[(1, "The wreck of the schooner was in all the morning papers.", False),
         (2, "Divers explored the wreck at the bottom of the bay.", True),
         (3, "The storm wrecked three boats in one night.", True),
         (3, "Don't wreck your chances by being late.", False)])
word(7, "anchor", "'@7k6", "O", c=True, pos="сущ., гл.",
     m=["якорь", "<i>(гл.)</i> стать на якорь"], cm=[1],
     ph=[(1, "The ship dropped anchor in the bay.", True),
         (1, "They raised the anchor at first light.", False),
         (2, "We anchored near the little island.", False)])
word(8, "port", "p0:t=1", "O", c=True, pos="сущ.",
     m=["порт, гавань", "портовый город"], cm=[1],
     ph=[(1, "The ship reached port just before the storm.", True),
         (2, "Odessa is a busy port on the Black Sea.", False)])
word(9, "port", "p0:t=2", "O", pos="сущ.",
     m=["левый борт (судна, самолёта)"],
     ph=[(1, "The captain ordered a turn to port.", False),
         (1, "A red light burns on the port side of a ship.", False)])
word(10, "lantern", "l'@nt6n;-t3:n", "O", pos="сущ.",
     m=["фонарь"],
     ph=[(1, "She carried a lantern down to the boat.", False)])
word(11, "steep", "sti:p", "O", pos="прил.",
     m=["крутой", "<i>разг.</i> чрезмерный (о цене)"],
     ph=[(1, "A steep path led up to the lighthouse.", False),
         (2, "The price of the new boat was too steep for him.", False)])
word(12, "drift", "dr1ft", "O", pos="гл., сущ.",
     m=["дрейфовать, плыть по течению", "<i>(сущ.)</i> дрейф, снос"],
     ph=[(1, "The empty boat drifted towards the rocks.", False),
         (2, "The pilot corrected the drift of the ship.", False)])
word(13, "haul", "h0:l", "O", pos="гл., сущ.",
     m=["тащить, тянуть (с усилием)", "<i>(сущ.)</i> улов, добыча"],
     ph=[(1, "The fishermen hauled their nets aboard.", False),
         (2, "It was a good haul of herring.", False)])
word(14, "shiver", "$'1v6", "O", pos="гл.",
     m=["дрожать (от холода, страха)"],
     ph=[(1, "The rescued men were shivering by the stove.", False)])
word(15, "gloomy", "gl'u:m1", "O", pos="прил.",
     m=["мрачный, угрюмый", "тёмный, сумрачный"],
     ph=[(1, "The keeper was gloomy and silent after the storm.", False),
         (2, "A gloomy sky hung low over the sea.", False)])
word(16, "rescue", "r'eskju:", "O", c=True, pos="гл., сущ.",
     m=["спасать", "<i>(сущ.)</i> спасение"], cm=[1, 2],
     ph=[(1, "The keeper rescued four sailors from the wreck.", True),
         (2, "The rescue took all night.", True),
         (2, "A boat came to their rescue at last.", False)])
word(17, "fog", "f*g", "O", c=True, pos="сущ.",
     m=["туман"], cm=[1],
     ph=[(1, "Thick fog rolled in from the sea.", True),
         (1, "The ship was lost in the fog.", False)])
word(18, "dawn", "d0:n", "O", c=True, pos="сущ.",
     m=["рассвет", "<i>перен.</i> заря, начало"], cm=[1],
     ph=[(1, "At dawn the wind dropped at last.", True),
         (2, "It was the dawn of a new age of steam.", False)])
# --- additional vocabulary (D), hanging on main words ---------------------------------------
word(19, "foggy", "f'*g1", "D", root=17, pos="прил.",
     m=["туманный", "<i>перен.</i> смутный"],
     ph=[(1, "It was a foggy morning in November.", False),
         (2, "I have only a foggy idea of what happened.", False)])
word(20, "wreckage", "r'ek1d5", "D", root=6, c=True, pos="сущ.",
     m=["обломки (крушения)"], cm=[1],
     ph=[(1, "Wreckage was washed up on the shore for days.", True)])
word(21, "driftwood", "dr'1ftw~d", "D", root=12, pos="сущ.",
     m=["плавник (лес, выброшенный морем)"],
     ph=[(1, "They made a fire of driftwood on the beach.", False)])
word(22, "gloom", "glu:m", "D", root=15, pos="сущ.",
     m=["мрак, темнота", "уныние"],
     ph=[(1, "A light appeared in the gloom.", False),
         (2, "A mood of gloom filled the house.", False)])
word(23, "tidal", "t'a1dl", "D", root=4, pos="прил.",
     m=["приливный, приливо-отливный"],
     ph=[(1, "A tidal wave destroyed the old pier.", False)])
# --- idioms (I) -------------------------------------------------------------------------------
word(24, "any port in a storm", "_", "I", root=8,
     m=["в беде выбирать не приходится"],
     ph=[(1, "The inn was dirty, but any port in a storm.", False)])
word(25, "swim against the tide", "_", "I", root=4,
     m=["идти против течения"],
     ph=[(1, "All her life she #swam against the tide#.", False)])
word(26, "at anchor", "_", "I", root=7, c=True,
     m=["на якоре"], cm=[1],
     ph=[(1, "Three ships lay at anchor in the bay.", True)])
# --- words to recognise on one's own (Q) ------------------------------------------------------
word(27, "anchorage", "'@7k6r1d5", "Q", root=7,
     ph=[(1, "The bay is a safe anchorage in any wind.", False)])
word(28, "rescuer", "r'eskju:6", "Q", root=16, c=True,
     ph=[(1, "The rescuers reached the wreck at dawn.", True)])
# --- words for reference (Z) -----------------------------------------------------------------
word(29, "foghorn", "f'*gh0:n", "Z", root="_", c=True, pos="сущ.",
     m=["туманный горн, ревун"], cm=[1],
     ph=[(1, "All night the foghorn moaned over the water.", True)])
word(30, "bollard", "b'*l6d", "Z", root="_", pos="сущ.",
     m=["причальная тумба, кнехт"],
     ph=[(1, "He tied the rope round a bollard on the quay.", False)])
# --- well-known words (G) --------------------------------------------------------------------
word(31, "sailor", "s'e1l6", "G",
     ph=[(1, "Every sailor in the port knew the old keeper.", False)])
word(32, "boat", "b6~t", "G",
     ph=[(1, "A small boat was pulled up on the sand.", False)])
# --- unusable word (X) ------------------------------------------------------------------------
word(33, "shallop", "$'@l6p", "X", root="_", pos="сущ.",
     m=["(<i>устар.</i>) шлюп, лёгкое парусное судно"],
     ph=[(1, "The crew went ashore in the shallop. <from the story 'Fire on the Cape'>",
          False)])

BY_N = {x["n"]: x for x in W}
RELATED = ("D", "Q", "I", "V")


def root_value(x):
    """Root column as written in the package."""
    if x["t"] in ("O", "G"):
        return str(sum(1 for y in W if y["t"] in RELATED and y["root"] == x["n"]))
    return str(x["root"])


def code_without_suffix(tr):
    if len(tr) > 3 and tr[-2] == "=":
        return tr[:-2]
    return tr


def homonym_digit(tr):
    if len(tr) > 3 and tr[-2] == "=" and tr[-1].isdigit():
        return int(tr[-1])
    return 0


def html_transcription(tr):
    """The code as printed in the vocabulary files: no suffix, no labels, no blanks."""
    s = code_without_suffix(tr)
    s = re.sub(r"#.", "", s)
    assert " " not in s
    return "[" + s + "]"


# ---------------------------------------------------------------------------------------------
# Package
# ---------------------------------------------------------------------------------------------

def make_package():
    lines = [str(TAIL_NUMBER), TAIL]
    for x in W:
        lines.append("%d\\%s\\%s\\%s\\%s\\%s" % (x["n"], x["w"], x["tr"], x["t"],
                                                 root_value(x), "T" if x["c"] else ""))
    lines.append(".")
    for x in W:
        counts = {}
        for (mn, text, k) in x["ph"]:
            counts[mn] = counts.get(mn, 0) + 1
            lines.append("%d\\%d\\%d\\%s\\%s" % (x["n"], mn, counts[mn], text, "T" if k else ""))
    lines.append(".")
    return "".join(l + "\r\n" for l in lines)


# ---------------------------------------------------------------------------------------------
# HTML pieces
# ---------------------------------------------------------------------------------------------

def html_head(subtitle):
    return ('<html>\n<head>\n<title>"%s"</title>\n'
            '<meta http-equiv="Content-Type" content="text/html; charset=koi8-r">\n'
            '<meta name="description" content="Lexorin study material">\n'
            '</head>\n<body bgcolor="#F8F8F8">\n'
            '<h3>%s: %s</h3>\n' % (TITLE, HEADING, subtitle))


HTML_TAIL = "</pre>\n</body>\n</html>\n"

# --- novella ----------------------------------------------------------------------------------
# {word} is a link to a main word, {word|N} to the N-th word spelled so.  Only the link word
# is English; the rest of the story is Russian.
STORY = """\
   На самом краю мыса, где скалы обрываются в холодное море, стоит
маяк. Каждый вечер старый Фома зажигает наверху {beacon}.
"Би-и-кон!" - кричит ему чайка, а Фоме слышится "бекон": на таком
сигнальном огне, смеётся он, можно бы и бекон поджарить.
   Фома - {keeper} маяка, и у этого "кипера" вечно кипит чайник.
Тропа к маяку такая {steep}, что на ней "стиип" - стынет дыхание:
крутая, как стена. Внизу о {shore} шуршит галька: "шо-о-р", и
берег отвечает ей тем же шорохом.
   Море живёт по своим часам: {tide} подкрадывается тайно,
"тайд-тайд", и так же тайно отступает. В гавани, в {port|1},
стоят суда; у каждого на левом борту, на {port|2}, горит
красный огонь - красный, как портвейн.
   В ту ночь задул {gale}. Ветер выл и галдел: "гейл! гейл!" -
будто по морю гуляла пьяная ватага. С моря пополз {fog} -
"фог", фу, какой густой! - и Фома включил {foghorn}: ревун
застонал над водой.
   В тумане старая {shallop} рыбаков - шаланда, как её звали в
порту, - сорвалась с причальной тумбы, с {bollard}, и ушла в
{drift} - в дрейф, "дрифт", куда понесёт течение.
   А за мысом раздалось: "рэк!" - треск дерева о камни. Это был
{wreck}: шхуну бросило на рифы. Её {anchor} не удержал -
анкерная цепь лопнула, и якорь остался лежать на дне.
   Фома схватил {lantern} - "ла-а-нтерн", напевал он на бегу, -
и спустился к воде. Рискуя жизнью - "рэ-скью", - он кинулся
{rescue} людей: каждый {sailor} на шхуне знал, что без старика
им не выбраться. Фома подогнал свою {boat}, и вместе с рыбаками
они принялись {haul} канат - "хол-хол", - как бурлаки на Волге.
   Спасённые сидели у печки: {shiver} - "шивер", шевелились от
дрожи их плечи. А Фома был {gloomy} - "глуми", глухо молчал:
шхуну было уже не спасти. <i>Any port in a storm</i>, - только и
сказал штурман, - в бурю любая гавань хороша.
   Но вот пришёл {dawn}, "до-он" - ударил колокол в порту, и над
морем встал <font color=green>рассвет</font>. Туман ушёл, а маяк всё горел.
"""


def story_links():
    """(word, homonym digit or 0) of every link, in order."""
    out = []
    for m in re.finditer(r"\{([^}|]+)(?:\|(\d))?\}", STORY):
        out.append((m.group(1), int(m.group(2) or 0)))
    return out


def link_target(w, digit):
    cands = [x for x in W if x["w"] == w]
    x = cands[digit - 1] if digit else cands[0]
    return x


def make_nov():
    def repl(m):
        w, d = m.group(1), m.group(2)
        x = link_target(w, int(d or 0))
        target = "os.htm" if x["t"] == "O" else "ds.htm"
        anchor = w.replace(" ", "_") + (d or "")
        return '<a href="%s#%s">%s</a>' % (target, anchor, w)

    body = re.sub(r"\{([^}|]+)(?:\|(\d))?\}", repl, STORY)
    return ('<html>\n<head>\n<title>"%s"</title>\n'
            '<meta http-equiv="Content-Type" content="text/html; charset=koi8-r">\n'
            '</head>\n<body bgcolor="#F8F8F8">\n<pre>\n'
            '            <font size=6><b>%s</b></font>\n'
            '<p>\n%s</pre>\n</body>\n</html>\n' % (TITLE, HEADING, body))


# --- main vocabularies (os, cos) --------------------------------------------------------------

def os_entry(x, meanings):
    anchor = x["w"] + (str(homonym_digit(x["tr"])) if homonym_digit(x["tr"]) else "")
    head = '<a name="%s"></a><b>%s</b> %s - <i>%s</i>' % (anchor, x["w"], html_transcription(x["tr"]),
                                                       x["pos"])
    if len(meanings) == 1:
        return head + " " + meanings[0] + "\n"
    return head + "\n" + "".join("    %d. %s\n" % (i + 1, m) for i, m in enumerate(meanings))


def make_os(conspect):
    words = [x for x in W if x["t"] == "O" and (x["c"] or not conspect)]
    sub = "основной словник к конспекту" if conspect else "основной словник к новелле"
    out = html_head(sub) + "<pre>\n"
    for x in words:
        meanings = [x["m"][i - 1] for i in x["cm"]] if conspect else x["m"]
        out += os_entry(x, meanings)
    return out + HTML_TAIL


# --- additional vocabularies (ds, cds) --------------------------------------------------------
SECTIONS = [  # (type letter, image path, title as written after the image)
    ("G", "../ga.gif", "Уже известные"),
    ("X", "../cx.gif", "Неупотребимые"),
    ("Z", "../uz.gif", "Взять на заметку"),
    ("D", "../rd.gif", "Слова"),
    ("I", "../gd.gif", "Идиомы"),
    ("Q", "../vq.gif", "Без перевода"),
]


def ds_entry(x, meanings):
    if x["tr"] != "_":
        head = "<b>%s</b> %s - " % (x["w"], html_transcription(x["tr"]))
    else:
        head = "<b>%s</b> - " % x["w"]
    if x["pos"]:
        head += "<i>%s</i> " % x["pos"]
    if len(meanings) == 1:
        return head + meanings[0] + "\n"
    return head + "; ".join("%d. %s" % (i + 1, m) for i, m in enumerate(meanings)) + "\n"


def make_ds(conspect):
    sub = "дополнительный словник к конспекту" if conspect else "дополнительный словник к новелле"
    out = html_head(sub) + "<pre>\n"
    first = True
    for (t, img, title) in SECTIONS:
        words = [x for x in W if x["t"] == t and (x["c"] or not conspect)]
        if not words:
            continue
        if not first:
            out += "\n"
        first = False
        out += '<img src="%s"> %s\n' % (img, title)
        if t == "G":
            # each known word in a bold run of its own, so that no list mode applies
            out += ", ".join("<b>%s</b>" % x["w"] for x in words) + "\n"
        elif t == "Q":
            # words to recognise: one bold run holding the list
            out += "<b>" + ", ".join(x["w"] for x in words) + "</b>\n"
        else:
            for x in words:
                meanings = [x["m"][i - 1] for i in x["cm"]] if conspect else x["m"]
                out += ds_entry(x, meanings)
    return out + HTML_TAIL


# --- conspect ---------------------------------------------------------------------------------
# (key word, second key word or None, note in brackets or None, homonym digit or 0, text)
CONSPECT_ROWS = [
    ("beacon", None, None, 0,
     "Каждый вечер старый Фома зажигает на маяке <b>сигнальный огонь</b>."),
    ("keeper", None, None, 0,
     "Фома - <b>смотритель</b> маяка; у него вечно кипит чайник."),
    ("fog", "foghorn", None, 0,
     "С моря ползёт <b>туман</b>, и над водой стонет <i>ревун</i>."),
    ("gale", None, None, 0,
     "Ночью налетает <font color=red>шторм</font>.<br>\nВетер воет и галдит, как пьяная ватага."),
    None,  # separator
    ("wreck", None, None, 0,
     "За мысом <b>крушение</b>: шхуну разбило о рифы, на берег выносит обломки (<i>wreckage</i>)."),
    ("anchor", None, None, 0,
     "<b>Якорь</b> шхуны не удержал; в бухте суда стоят на якоре (<i>at anchor</i>)."),
    ("rescue", None, "v", 0,
     "Рискуя жизнью, Фома <b>спасает</b> моряков; <font color=green>спасатели</font> "
     "(<i>rescuers</i>) тянут канат всю ночь."),
    ("port", None, None, 1,
     "В <b>порту</b>, в гавани, пережидают бурю рыбацкие суда."),
    ("dawn", None, None, 0,
     "На <b>рассвете</b> ветер стихает, а маяк всё горит. <font color=maroon>Конец.</font>"),
]


def make_cct():
    out = ('<html>\n<head>\n<title>"%s"</title>\n'
           '<meta http-equiv="Content-Type" content="text/html; charset=koi8-r">\n'
           '</head>\n<body bgcolor="#F8F8F8">\n'
           '<center><h1>%s</h1></center>\n'
           '<table border cellpadding=6 cellspacing=0>\n' % (TITLE, HEADING))
    for row in CONSPECT_ROWS:
        if row is None:
            out += "</TABLE>\n<br>\n<TABLE border cellpadding=6 cellspacing=0>\n"
            continue
        key, second, note, digit, text = row
        anchor = '<a name="%s%d"></a>' % (key, digit) if digit else ""
        cell = "<b>%s%s</b>" % (key, " [%s]" % note if note else "")
        if second:
            cell += '<br><a href="cds.htm"><b>%s</b></a>' % second
        out += ('<tr bgcolor="#FFFFF0"><td align=center valign=middle>%s%s</td>\n'
                '<td> %s </td></tr>\n' % (anchor, cell, text))
    return out + "</table>\n</body>\n</html>\n"


# ---------------------------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------------------------

def write_all():
    folder = os.path.join(DEMO, TAIL)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(DEMO, "demo.lxw"), "wb") as f:
        f.write(make_package().encode("cp1251"))
    files = {"nov": make_nov(), "os": make_os(False), "ds": make_ds(False),
             "cct": make_cct(), "cos": make_os(True), "cds": make_ds(True)}
    for stem, text in files.items():
        with open(os.path.join(folder, stem + ".htm"), "wb") as f:
            f.write(text.encode("koi8_r"))


# ---------------------------------------------------------------------------------------------
# Checking: read the files back as the program does
# ---------------------------------------------------------------------------------------------

FAILS = []


def check(cond, msg):
    if not cond:
        FAILS.append(msg)


def read_package(path):
    raw = open(path, "rb").read()
    check(b"\n" not in raw.replace(b"\r\n", b""), "package: a line end other than CR LF")
    text = raw.decode("cp1251")
    lines = text.split("\r\n")
    tn, tail = int(lines[0]), lines[1]
    words, phrases, i = [], [], 2

    def fields(line, count):
        parts, pos = [], 0
        for _ in range(count):
            end = line.index("\\", pos + 1)   # first character always belongs to the field
            parts.append(line[pos:end])
            pos = end + 1
        return parts, line[pos:pos + 1]

    while lines[i] != ".":
        f, flag = fields(lines[i], 5)
        check(1 <= int(f[0]) <= 500, "package: word number out of range")
        words.append(dict(n=int(f[0]), w=f[1], tr=f[2], t=f[3], root=f[4], c=(flag == "T")))
        i += 1
    i += 1
    while lines[i] != ".":
        f, flag = fields(lines[i], 4)
        phrases.append(dict(n=int(f[0]), m=int(f[1]), p=int(f[2]), text=f[3], k=(flag == "T")))
        i += 1
    check(all(l == "" for l in lines[i + 1:]), "package: text after the phrase section")
    return tn, tail, words, phrases


def read_merged(path):
    """The file read whole, one line feed after each line (any line end)."""
    raw = open(path, "rb").read()
    check(b"\r" not in raw, "%s: carriage return found" % path)
    # one byte per character, as the program reads it; the letters are KOI8-R underneath
    text = raw.decode("koi8_r")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return "".join(l + "\n" for l in lines) or "\n"


def title_of(text, start):
    """Text between the first pair of double quotes from 1-based position start on."""
    a = text.find('"', start - 1)
    b = text.find('"', a + 1)
    return text[a + 1:b] if a >= 0 and b >= 0 else None


def bold_runs(text, start=200):
    """Texts of "<b>" runs from the 201st character on (the meaning lookup's scan)."""
    return [m.group(1) for m in re.finditer(r"<b>([^<]*)", text[start:])]


def lookup_entry(text, head, n):
    """The entry found by the meaning lookup: index of the run, or None."""
    count = n
    for i, run in enumerate(bold_runs(text)):
        if run == head:
            count -= 1
            if count < 1:
                return i
    return None


def novella_links(text):
    a = text.find('"', 10)
    b = text.find('"', a + 1)
    h6 = text.find("=6>", b)
    hb = text.find("<b>", h6)
    heading = text[hb + 3:text.find("<", hb + 3)]
    body_start = text.find("<p>", hb) + 3
    body_end = re.compile(r"<[^>]*re>").search(text, body_start).start()
    body = text[body_start:body_end]
    links = []
    for m in re.finditer(r"<a(?! n)([^>]*)>([^<]*)<", body):
        digits = [c for c in m.group(1) if c in "1234"]
        links.append((m.group(2), int(digits[-1]) if digits else 0))
    visible = re.sub(r"<[^>]*>", "", body)
    return heading, links, visible


def vocab_words(text, additional):
    """Head words of a vocabulary list, with list runs split, and with homonym digits."""
    pre = text.find("re>")
    end = text.find("</pr")
    body = text[pre + 3:end]
    out = []
    section = None
    pending = 0
    for m in re.finditer(r"<img src=\"(...)(..)[^\"]*\">|<a name=\"([^\"]*)\"|<b>([^<]*)</b>",
                         body):
        if m.group(1):
            c4, c5 = m.group(2)[0], m.group(2)[1]
            section = {"c": "X", "u": "Z", "v": "Q"}.get(c4) or \
                {("g", "a"): "G", ("g", "d"): "I", ("r", "d"): "D"}.get((c4, c5))
            check(section is not None, "unknown section image %s" % m.group(0))
        elif m.group(3) is not None:
            digits = [c for c in m.group(3) if c in "1234"]
            pending = int(digits[-1]) if digits else 0
        else:
            run = m.group(4)
            if additional and section in ("Q", "G") and "," in run:
                for w in re.split(r"[,;\n]", run):
                    out.append((w.strip(), 0, section))
            else:
                out.append((run, pending, section))
            pending = 0
    return out


def conspect_rows(text):
    h1 = text.find("h1>")
    heading = text[h1 + 3:text.find("<", h1 + 3)]
    pos = text.find("#", h1) + 1
    rows = []
    while True:
        b = text.find("<b>", pos)
        stretch = text[pos:b]
        digits = [c for c in stretch if c in "1234"]
        kend = text.find("<", b + 3)
        key = text[b + 3:kend]
        td = text.find("<td>", kend)
        between = text[kend:td]
        am = re.search(r"<a[^>]*>", between)
        if am:
            sb = between.find("b>", am.end()) + 2
            key = "2" + key + "," + between[sb:between.find("<", sb)]
        ct = text.find("</t", td)
        cell = text[td + 5:ct - 1]
        rows.append(dict(key=key, digit=int(digits[-1]) if digits else 0, cell=cell))
        marks = [(text.find(s, ct), s) for s in ("#", "BLE", "ble")]
        marks = [(p, s) for p, s in marks if p >= 0]
        p, s = min(marks)
        if s == "ble":
            break
        if s == "BLE":
            rows.append(dict(key="*", digit=0, cell=""))
            pos = p + 3
        else:
            pos = p + 1
    return heading, rows


def row_word(key, head):
    if key.startswith("2"):
        first, second = key[1:].split(",", 1)
        return first if first == head else second
    return key.split("[")[0].strip()


def phrase_key_found(text, word):
    shown = text
    k = shown.find("<", 1)
    if k >= 0:
        shown = shown[:k]
    if "#" in shown:
        return shown.count("#") >= 2
    key = word.lower()
    if len(key) >= 3 and key.startswith("to "):
        key = key[3:]
    elif len(key) > 3 and key.endswith("y"):
        key = key[:-1]
    key = re.sub(r"\[[^\]]*\].", "", key)
    return key in shown.lower()


def run_checks():
    folder = os.path.join(DEMO, TAIL)
    tn, tail, words, phrases = read_package(os.path.join(DEMO, "demo.lxw"))
    check(tn == TAIL_NUMBER and tail == TAIL, "package header")
    check(re.fullmatch(r"[a-z0-9]{1,8}", tail) is not None, "tail name")
    check(20 <= len(words) <= 40, "20 to 40 words")
    texts = {s: read_merged(os.path.join(folder, s + ".htm"))
             for s in ("nov", "os", "ds", "cct", "cos", "cds")}
    for s, t in texts.items():
        check(title_of(t, 10) == TITLE and title_of(t, 11) == TITLE, "%s: title" % s)
    by_n = {w["n"]: w for w in words}

    # novella
    heading, links, visible = novella_links(texts["nov"])
    check(heading == HEADING, "nov: heading")
    check(max(len(l) for l in visible.split("\n")) <= 80, "nov: a line wider than 80 columns")
    check(len(links) <= 100, "nov: more than 100 links")
    linked = set(w for w, _ in links)

    # vocabularies
    voc = {s: vocab_words(texts[s], s in ("ds", "cds")) for s in ("os", "ds", "cos", "cds")}
    for s in ("os", "ds", "cos", "cds"):
        t = texts[s]
        check(t.find("re>") == t.find("<pre>") + 2, "%s: <pre> is the first re>" % s)
        check(t.find("<b>") > 200, "%s: a head word inside the first 200 characters" % s)
    listed = set(w for s in ("os", "ds") for (w, _, _) in voc[s])

    # conspect
    cheading, rows = conspect_rows(texts["cct"])
    check(cheading == HEADING, "cct: heading")
    keys = [r["key"] for r in rows]

    # root links
    for w in words:
        if w["t"] in ("O", "G"):
            hanging = sum(1 for v in words if v["t"] in RELATED and v["root"] == str(w["n"]))
            check(w["root"] == str(hanging), "%s: root count" % w["w"])
        elif w["t"] in RELATED:
            check(by_n[int(w["root"])]["t"] in ("O", "G"), "%s: root is not a main word" % w["w"])

    def head_and_n(w, for_texts):
        """Head word and homonym number as the meaning lookup (Q, V) or the texts (D, Q, I, V)
        take them."""
        kinds = ("D", "Q", "I", "V") if for_texts else ("Q", "V")
        if w["t"] in kinds:
            r = by_n[int(w["root"])]
            return r["w"], homonym_digit(r["tr"])
        return w["w"], homonym_digit(w["tr"]) if w["tr"] != "_" else 0

    for w in words:
        # meaning lookup, novella coverage and conspect coverage
        head, n = head_and_n(w, False)
        main = w["t"] in ("O", "Q", "V")
        for conspect in (False, True):
            if conspect and not w["c"]:
                continue
            stem = ("cos" if conspect else "os") if main else ("cds" if conspect else "ds")
            check(lookup_entry(texts[stem], head, n) is not None,
                  "%s: no entry in %s" % (w["w"], stem))
        # novella: the head word's N-th link
        head, n = head_and_n(w, True)
        count, found = n, None
        for i, (lw, ld) in enumerate(links):
            if lw == head:
                count -= 1
                if count < 1:
                    found = (lw, ld)
                    break
        check(found is not None, "%s: not linked in the novella" % w["w"])
        if found and n:
            check(found[1] == n, "%s: link carries digit %s, not %d" % (w["w"], found[1], n))
        # conspect: the head word's row
        if w["c"]:
            count, hit = n, None
            for r in rows:
                if r["key"] == "*":
                    continue
                if row_word(r["key"], head) == head:
                    if count > 0:
                        count -= 1
                    if count == 0:
                        hit = r
                        break
            check(hit is not None, "%s: no conspect row" % w["w"])

    # homonyms: the N-th occurrence in os of the word carries the anchor digit N
    for s in ("os", "cos"):
        seen = {}
        for (hw, d, _) in voc[s]:
            seen[hw] = seen.get(hw, 0) + 1
            same = [w for w in words if w["w"] == hw]
            if s == "os":
                want = seen[hw] if len(same) > 1 else 0
            else:
                want = homonym_digit([w for w in same if w["c"]][seen[hw] - 1]["tr"])
            check(d == want, "%s: homonym anchor of %s" % (s, hw))
    # every list line fits the click map (81 columns), with the three blanks put before it
    for s in ("os", "ds", "cos", "cds"):
        t = texts[s]
        lst = re.sub(r"<[^>]*>", "", t[t.find("<pre>") + 5:t.find("</pre>")])
        check(max(len(l) for l in lst.split("\n")) + 3 <= 80, "%s: a line too wide" % s)

    # every word of the package is linked or listed, and nothing else is
    package_words = set(w["w"] for w in words)
    check(package_words == listed, "listed words differ from the package: %s" %
          sorted(package_words ^ listed))
    check(linked <= package_words, "linked words outside the package: %s" %
          sorted(linked - package_words))
    check(package_words == linked | listed, "words neither linked nor listed")
    cwords = set(w["w"] for w in words if w["c"])
    clisted = set(w for s in ("cos", "cds") for (w, _, _) in voc[s])
    check(cwords == clisted, "conspect words differ from cos+cds: %s" % sorted(cwords ^ clisted))

    # phrases
    slovo = {w["n"]: w["w"] for w in words}
    for p in phrases:
        check(p["n"] in slovo, "phrase of a missing word %d" % p["n"])
        w = by_n[p["n"]]
        check(phrase_key_found(p["text"], w["w"]), "%s: word not found in '%s'" %
              (w["w"], p["text"]))
        if p["k"]:
            check(w["c"], "%s: conspect phrase of a word outside the conspect" % w["w"])
    # meaning numbers against the entries; conspect numbering against cos/cds
    for w in words:
        mine = [p for p in phrases if p["n"] == w["n"]]
        idx = [i for i, p in enumerate(phrases) if p["n"] == w["n"]]
        check(idx == list(range(idx[0], idx[0] + len(idx))) if idx else True,
              "%s: phrases not together" % w["w"])
        x = BY_N[w["n"]]
        if x["m"]:
            check(max(p["m"] for p in mine) <= len(x["m"]), "%s: meaning number" % w["w"])
        if w["c"] and x["m"]:
            groups, last = [], None
            for p in mine:
                if p["m"] != last:
                    groups.append(p)
                    last = p["m"]
            numbered = [g["m"] for g in groups if g["k"]]
            check(numbered == x["cm"], "%s: conspect meanings %s vs %s" %
                  (w["w"], numbered, x["cm"]))

    kinds = {}
    for w in words:
        kinds[w["t"]] = kinds.get(w["t"], 0) + 1
    print("tail %d %s, title %s, heading %s" % (tn, tail, TITLE, HEADING))
    print("words %d (%s), phrases %d (%d in the conspect)" % (
        len(words), ", ".join("%s %d" % kv for kv in sorted(kinds.items())),
        len(phrases), sum(1 for p in phrases if p["k"])))
    print("novella links %d (%d words), os %d, ds %d, cos %d, cds %d, conspect rows %d" % (
        len(links), len(linked), len(voc["os"]), len(voc["ds"]), len(voc["cos"]),
        len(voc["cds"]), len(rows)))
    print("distinct words in the package %d = linked or listed %d; "
          "conspect words %d = cos+cds %d" % (
              len(package_words), len(linked | listed), len(cwords), len(clisted)))
    for f in FAILS:
        print("FAIL:", f)
    return not FAILS


if __name__ == "__main__":
    if "--check" not in sys.argv:
        write_all()
    sys.exit(0 if run_checks() else 1)
