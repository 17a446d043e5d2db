"""The documents of the behaviour corpus: made from a fixed seed, so every
run makes the same bytes. They cover the thirteen chart types with their
settings: sets and items, values with decimals, negatives and gaps, names,
labels, titles and notes, annotation modes, fonts and sizes, the five chart
lines, colours and patterns, rooms, the platform, the pie settings and the
value-axis limits, and a few documents made to reach the warnings."""

import random

STORE_LINES = 885
# Where each table starts in the store order (line of the save file).
FIRST = {1: 1, 2: 171, 3: 371, 9: 443, 40: 872}
WIDTH = {1: 1, 2: 2, 3: 3, 9: 9, 40: 40}
TYPES = "ABCDEFGHIJKLM"


class Document:
    """885 slot texts as bytes, addressed by table and index like the file."""

    def __init__(self):
        self.lines = [b""] * (STORE_LINES + 1)  # 1-based
        self.reset()

    def set(self, table, index, text):
        if isinstance(text, str):
            text = text.encode("cp437")
        self.lines[FIRST[table] + index - 1] = text[: WIDTH[table]]

    def reset(self):
        for k in range(1, STORE_LINES + 1):
            self.lines[k] = b""
        for i in range(1, 135):
            self.set(1, i, "0")
        for i in range(135, 139):
            self.set(1, i, "3")
        self.set(1, 139, "N")
        self.set(1, 140, "S")
        for i in range(141, 155):
            self.set(1, i, "1")
        for line in range(5):
            self.set(1, 155 + 3 * line, "Y" if line < 3 else "N")
            self.set(1, 156 + 3 * line, "1")
            self.set(1, 157 + 3 * line, "0")
        self.set(1, 170, "A")
        for x in range(1, 61):
            self.set(2, x, "%2d" % ((x - 1) % 15 + 1))
        for x in range(61, 121):
            self.set(2, x, "1")
        for x in range(121, 200):
            self.set(2, x, "15")
        self.set(2, 200, "0")
        for i, v in zip(range(31, 37), ["45", "45", "60", "70", "60", "100"]):
            self.set(3, i, v)
        for k in range(1, 7):
            self.set(9, 420 + k, "Label #%d" % k)
        for i in (427, 428, 429):
            self.set(9, i, "0")

    def bytes(self):
        return b"".join(self.lines[k] + b"\r\n" for k in range(1, STORE_LINES + 1))


WORDS = ["North", "South", "East", "West", "Jan", "Feb", "Mar", "Apr", "Q1", "Q2",
         "Widgets", "Gadgets", "R\u00e9gion", "Caf\u00e9", "Total", "Other", "A", "Long name"]
TITLES = ["Monthly sales by region", "Six years of sixty weeks", "Costs", "Units",
          "Thousands of dollars", "Market share 1989", "\u00c5rsrapport", ""]


def value_text(rng, style, k, i):
    if style == "ints":
        return str(rng.randint(1, 120))
    if style == "mixed":
        return str(rng.randint(-50, 150))
    if style == "decimals":
        return "%.2f" % rng.uniform(0, 99)
    if style == "large":
        return str(rng.randint(1000, 999999999))
    if style == "small":
        return "%.4f" % rng.uniform(0, 0.9)
    if style == "negative":
        return str(-rng.randint(1, 80))
    if style == "odd":
        return rng.choice(["12 ", " 7", "1e3", "-0", "abc", "$1F", "3.", ".5", "-", "1.5E2"])
    return str(rng.randint(0, 100))


def random_document(rng, chart_type):
    d = Document()
    d.set(1, 170, chart_type)
    sets = rng.choice([1, 1, 2, 3, 4, 6])
    items = rng.choice([1, 3, 5, 8, 12, 20, 31, 45, 60])
    style = rng.choice(["ints", "ints", "mixed", "decimals", "large", "small", "negative", "odd"])
    for k in range(1, sets + 1):
        for i in range(1, items + 1):
            d.set(9, 60 * (k - 1) + i, value_text(rng, style, k, i))
        if rng.random() < 0.1 and items > 3:
            d.set(9, 60 * (k - 1) + rng.randint(2, items), "")  # a gap ends the run
    if rng.random() < 0.7:
        for i in range(1, items + 1):
            d.set(9, 360 + i, rng.choice(WORDS) + ("" if rng.random() < 0.5 else str(i)))
    for k in range(1, 7):
        if rng.random() < 0.6:
            d.set(9, 420 + k, rng.choice(WORDS))
    for t in range(1, 6):
        if rng.random() < 0.6:
            d.set(40, t, rng.choice(TITLES))
        d.set(1, 120 + t, str(rng.choice([0, 0, 1, 2, 3, 4, 5, 6])))
        d.set(1, 140 + t, str(rng.choice([0, 1, 1, 2, 3, 4])))
        d.set(2, 180 + t, "%2d" % rng.randint(0, 15))
    for n in range(1, 10):
        if rng.random() < 0.25:
            d.set(40, 5 + n, rng.choice(TITLES[:-1]) + " note")
            d.set(3, 2 * n - 1, str(rng.randint(0, 600)))
            d.set(3, 2 * n, str(rng.randint(0, 340)))
            d.set(1, 125 + n, str(rng.choice([0, 1, 2, 3])))
            d.set(1, 145 + n, str(rng.choice([1, 1, 2])))
            d.set(2, 185 + n, "%2d" % rng.randint(1, 15))
            if rng.random() < 0.5:
                for j in range(4):
                    d.set(3, 4 * n + 33 + j, str(rng.randint(0, 600 if j % 2 == 0 else 340)))
    for a in range(135, 139):
        d.set(1, a, str(rng.choice([1, 2, 3, 4])))
    d.set(1, 139, rng.choice("YNyn"))
    d.set(1, 140, rng.choice("SBsb"))
    for line in range(5):
        d.set(1, 155 + 3 * line, rng.choice("YNyn"))
        d.set(1, 156 + 3 * line, str(rng.choice([0, 1, 2, 3, 4])))
        d.set(1, 157 + 3 * line, str(rng.choice([0, 1, 2, 3, 4, 5, 6])))
        d.set(2, 195 + line, "%2d" % rng.randint(0, 16))
    for x in range(1, 61):
        if rng.random() < 0.3:
            d.set(2, x, "%2d" % rng.randint(0, 16))
            d.set(2, 60 + x, "%2d" % rng.randint(0, 12))
            d.set(2, 120 + x, "%2d" % rng.randint(0, 16))
            d.set(1, x, str(rng.choice([0, 1, 2, 3])))
            d.set(1, 60 + x, str(rng.choice([0, 1, 2, 4])))
    d.set(2, 200, "%2d" % rng.choice([0, 0, 0, 1, 7, 8, 15]))
    if rng.random() < 0.3:
        for i, v in zip(range(31, 35), [rng.randint(0, 120) for _ in range(4)]):
            d.set(3, i, str(v))
    d.set(3, 35, str(rng.choice([0, 12, 30, 60, 100, 200, 349])))
    d.set(3, 36, str(rng.choice([0, 50, 80, 100, 120, 150])))
    for p in range(1, 7):
        if rng.random() < 0.15:
            d.set(3, 2 * p + 17, str(rng.randint(60, 580)))
            d.set(3, 2 * p + 18, str(rng.randint(60, 290)))
    limits = rng.random()
    if limits < 0.15:
        d.set(9, 427, rng.choice(["0.5", "10", "0.25", "5", "0.001"]))
    elif limits < 0.3:
        d.set(9, 428, rng.choice(["-100", "10", "0"]))
        d.set(9, 429, rng.choice(["200", "50", "1000"]))
    return d


def handmade_documents():
    """Documents that reach what random ones rarely do."""
    docs = []

    def doc(name, chart_type, edit):
        d = Document()
        d.set(1, 170, chart_type)
        edit(d)
        docs.append((name, d))

    doc("EMPTY", "A", lambda d: None)
    doc("EMPTYPIE", "I", lambda d: None)

    def negative_stack(d):
        for i, v in enumerate(["10", "-5", "7", "-12"], 1):
            d.set(9, i, v)
            d.set(9, 60 + i, str(3 * i))
    for t in "BDFHLM":
        doc("NEGSTK" + t, t, negative_stack)

    def big_rooms(d):
        for i in range(1, 4):
            d.set(9, i, str(10 * i))
        for i, v in zip(range(31, 35), ["200", "200", "400", "300"]):
            d.set(3, i, v)
    doc("ROOMS", "A", big_rooms)
    doc("ROOMSH", "E", big_rooms)

    def deep_platform(d):
        for i in range(1, 6):
            d.set(9, i, str(20 * i))
        d.set(3, 31, "120")
        d.set(3, 32, "120")
        d.set(3, 35, "300")
    doc("DEEP", "C", deep_platform)
    doc("DEEPM", "M", deep_platform)

    def decimals(d):
        for i, v in enumerate(["0.15", "0.35", "0.05", "0.5"], 1):
            d.set(9, i, v)
        d.set(9, 427, "0.05")
        d.set(1, 135, "4")
    doc("DECIMALS", "A", decimals)
    doc("DECIMLSE", "E", decimals)

    def six_pies(d):
        for k in range(1, 7):
            for i in range(1, 13):
                d.set(9, 60 * (k - 1) + i, str((i * 7 + k * 3) % 40 + 1))
            d.set(9, 420 + k, "Year %d" % (1984 + k))
        for i in range(1, 13):
            d.set(9, 360 + i, "Item %d" % i)
        d.set(1, 136, "3")
        d.set(1, 140, "B")
        d.set(1, 139, "Y")
    doc("SIXPIES", "I", six_pies)

    def full(d):
        for k in range(1, 7):
            for i in range(1, 61):
                d.set(9, 60 * (k - 1) + i, str((i * 37 + k * 11) % 90 + 10))
            d.set(9, 420 + k, "Year %d" % (1984 + k))
        for i in range(1, 61):
            d.set(9, 360 + i, "W%d" % i)
        d.set(1, 135, "4")
        d.set(1, 136, "4")
        d.set(40, 1, "Sales by Region")
        d.set(40, 2, "Six years of sixty weeks")
        d.set(40, 4, "Week")
        d.set(40, 5, "Thousands")
    for t in TYPES:
        doc("FULL" + t, t, full)

    def odd_type(letter):
        def edit(d):
            d.set(9, 1, "5")
            d.set(1, 170, letter)
        return edit
    doc("TYPEZ", "Z", odd_type("Z"))
    doc("TYPEBLNK", "A", odd_type(""))
    return docs


def corpus_documents():
    """(name, Document) pairs: the handmade ones and twelve random ones of each type."""
    rng = random.Random(19890401)
    docs = handmade_documents()
    for n in range(12):
        for t in TYPES:
            docs.append(("R%s%02d" % (t, n), random_document(rng, t)))
    return docs
