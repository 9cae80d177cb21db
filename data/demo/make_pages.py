#!/usr/bin/python3
"""Packs the two web pages of the demo price list into MHTML web archives.

    make_pages.py SOURCE_DIR STAGE_DIR

Takes SOURCE_DIR/pages/info.html and SOURCE_DIR/pages/pricelist.html, fills
their "<!--#name-->" markers with sections generated from
SOURCE_DIR/pricelist.json and the design sources (so the pages never disagree
with the catalogue), and writes STAGE_DIR/pages/info.mht and
STAGE_DIR/pages/pricelist.mht. Every "src" of the pages is a path below
STAGE_DIR, where draw_designs.py has drawn the pictures.

The archive is multipart/related: the page as quoted-printable UTF-8, every
picture as base64, each part with its Content-Location. No part is 8bit, so
the whole file is 7-bit ASCII (browser engines garble 8bit MHTML parts).
"""

import base64
import html
import json
import quopri
import re
import sys
import zlib
from email.header import Header
from pathlib import Path

BASE_URL = "http://fotolabor.lumora.example/"
MONTHS = ["január", "február", "március", "április", "május", "június", "július", "augusztus",
          "szeptember", "október", "november", "december"]
IMAGE_TYPES = {".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".gif": "image/gif"}


def load_json(path):
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)


def text(value):
    return html.escape(str(value), quote=True)


def number(value):
    """Hungarian grouping: 12 990 (no-break space between thousands)."""
    whole = round(value)
    digits = f"{abs(whole):,}".replace(",", "&nbsp;")
    if value != whole:
        digits = f"{abs(value):,.2f}".replace(",", "&nbsp;").replace(".", ",")
    return ("-" if value < 0 else "") + digits


def money(value, currency):
    return f"{number(value)}&nbsp;{text(currency)}"


def table(headers, rows, price_columns=()):
    """A table whose cells carry their column's header, so that a narrow
    page can show each row as a block of labelled lines."""
    out = ["<table>", "<tr>" + "".join(f"<th>{h}</th>" for h in headers) + "</tr>"]
    for row in rows:
        cells = []
        for i, cell in enumerate(row):
            css = ' class="price"' if i in price_columns else ""
            cells.append(f'<td{css} data-label="{text(html.unescape(headers[i]))}">{cell}</td>')
        out.append("<tr>" + "".join(cells) + "</tr>")
    out.append("</table>")
    return "\n".join(out)


def fee_text(fee, currency):
    return "ingyenes" if fee == 0 else money(fee, currency)


def bracket_text(transfer, currency):
    """The three brackets as text; the last two merge when they share their limit and fee."""
    first_limit = money(transfer["first_limit"], currency)
    first = f"{first_limit}-ig {fee_text(transfer['first_fee'], currency)}"
    if transfer["third_limit"] == transfer["second_limit"] and transfer["third_fee"] == transfer["second_fee"]:
        return f"{first}; {first_limit} felett {fee_text(transfer['second_fee'], currency)}"
    second = f"{money(transfer['second_limit'], currency)}-ig {fee_text(transfer['second_fee'], currency)}"
    third_limit = money(transfer["third_limit"], currency)
    over = f"{third_limit} felett" if transfer["third_limit"] == transfer["second_limit"] else f"{third_limit}-tól"
    return "; ".join([first, second, f"{over} {fee_text(transfer['third_fee'], currency)}"])


def transport_title(transport):
    prefix = transport["title_prefix"]
    return f"{prefix} – {transport['name']}" if prefix else transport["name"]


def section_terms(pricelist):
    currency = pricelist["currency"]
    year, month, day = (int(part) for part in pricelist["expiry_date"][:10].split("-"))
    return (f"<p>Legkisebb rendelési érték: <b>{money(pricelist['minimum_order_price'], currency)}</b>. "
            f"Az árlista {year}. {MONTHS[month - 1]} {day}-ig érvényes.</p>")


def section_photo_sizes(pricelist):
    currency = pricelist["currency"]
    rows = []
    for size in pricelist["photo_sizes"]:
        note = f"legalább {size['minimum_quantity']} db" if size["minimum_quantity"] > 1 else ""
        rows.append([text(size["name"]), f"{number(size['width_mm'])} × {number(size['height_mm'])} mm",
                     note, money(size["unit_price"], currency)])
    return table(["Méret", "Pontos méret", "Megjegyzés", "Ár / db"], rows, price_columns=(3,))


def section_poster_media(pricelist):
    currency = pricelist["currency"]
    rows = [[text(m["name"]), f"legfeljebb {number(m['max_short_side_cm'])} × {number(m['max_long_side_cm'])} cm",
             money(m["minimum_charge"], currency), money(m["price_per_square_metre"], currency) + "/m&sup2;"]
            for m in pricelist["poster_media"]]
    return table(["Anyag", "Méret", "Legkisebb díj", "Ár"], rows, price_columns=(3,))


def section_albums(pricelist):
    currency = pricelist["currency"]
    rows = [[text(a["name"]), f"{a['minimum_pages']}–{a['maximum_pages']} oldal",
             f"{money(a['base_price'], currency)} + {money(a['price_per_page'], currency)} oldalanként",
             money(a["base_price"] + a["minimum_pages"] * a["price_per_page"], currency)]
            for a in pricelist["album_types"]]
    return table(["Album", "Terjedelem", "Ár", "Legkisebb ár"], rows, price_columns=(3,))


def section_calendars(pricelist):
    currency = pricelist["currency"]
    rows = [[text(c["name"]), f"{number(c['page_width'])} × {number(c['page_height'])} mm, {len(c['pages'])} lap",
             money(c["price"], currency)] for c in pricelist["calendar_types"]]
    return table(["Naptár", "Méret", "Ár / db"], rows, price_columns=(2,))


def section_delivery(pricelist):
    currency = pricelist["currency"]
    transfers = {t["id"]: t for t in pricelist["transfers"]}
    rows = []
    for transport in pricelist["transports"]:
        details = "<br>".join(text(line) for line in (transport["detail_line1"], transport["detail_line2"]) if line)
        transfer = transfers.get(transport["transfer_id"])
        fees = bracket_text(transfer, currency) if transfer else ""
        rows.append([f"<b>{text(transport_title(transport))}</b>", details, fees])
    return table(["Átvétel", "Cím, telefon", "Díj a rendelés értékétől függően"], rows)


def section_designs(source, pricelist):
    names = {("album", t["id"]): t["name"] for t in pricelist["album_types"]}
    names.update({("calendar", t["id"]): t["name"] for t in pricelist["calendar_types"]})
    figures = []
    for folder in ("albums", "calendars"):
        for path in sorted((source / folder).glob("*.json")):
            design = load_json(path)
            kind = design["kind"]
            product = names.get((kind, design[f"{kind}_type_id"]), "")
            src = f"{folder}/{design['preview_file']}"
            figures.append(f'<figure><img src="{text(src)}" alt="{text(design["name"])}">'
                           f"<figcaption>{text(product)}: {text(design['name'])}</figcaption></figure>")
    return '<div class="gallery">\n' + "\n".join(figures) + "\n</div>"


def fill(template, sections):
    def replace(match):
        name = match.group(1)
        if name not in sections:
            raise SystemExit(f"unknown marker <!--#{name}-->")
        return sections[name]()
    return re.sub(r"<!--#([a-z_]+)-->", replace, template)


def wrap(data, width=76):
    return [data[i:i + width] for i in range(0, len(data), width)]


def mht(title, page_name, page_html, stage):
    """The web archive of one page and every picture it names, CRLF line ends."""
    resources = []
    for src in dict.fromkeys(re.findall(r'src="([^"]+)"', page_html)):
        path = (stage / html.unescape(src)).resolve()
        if not path.is_file() or stage.resolve() not in path.parents:
            raise SystemExit(f"{page_name}: picture {src} is not below {stage}")
        content_type = IMAGE_TYPES.get(path.suffix.lower())
        if content_type is None:
            raise SystemExit(f"{page_name}: unknown picture type {src}")
        resources.append((BASE_URL + html.unescape(src), content_type, path.read_bytes()))
    body = page_html.replace("\r\n", "\n").encode("utf-8")
    boundary = f"----=_NextPart_Lumora_{zlib.crc32(body):08X}"
    lines = ["MIME-Version: 1.0",
             f"Subject: {Header(title, 'utf-8').encode()}",
             "Content-Type: multipart/related;",
             '\ttype="text/html";',
             f'\tboundary="{boundary}"',
             "",
             "This is a multi-part message in MIME format.",
             "",
             f"--{boundary}",
             'Content-Type: text/html; charset="utf-8"',
             "Content-Transfer-Encoding: quoted-printable",
             f"Content-Location: {BASE_URL}{page_name}",
             ""]
    lines += quopri.encodestring(body).decode("ascii").split("\n")
    for location, content_type, data in resources:
        lines += ["", f"--{boundary}",
                  f"Content-Type: {content_type}",
                  "Content-Transfer-Encoding: base64",
                  f"Content-Location: {location}",
                  ""]
        lines += wrap(base64.b64encode(data).decode("ascii"))
    lines += ["", f"--{boundary}--", ""]
    return "\r\n".join(lines).encode("ascii")


def build_page(source, stage, name, sections):
    template = (source / "pages" / f"{name}.html").read_text(encoding="utf-8")
    page_html = fill(template, sections)
    title = re.search(r"<title>(.*?)</title>", page_html, re.S).group(1).strip()
    target = stage / "pages" / f"{name}.mht"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(mht(html.unescape(title), f"{name}.html", page_html, stage))


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: make_pages.py SOURCE_DIR STAGE_DIR")
    source, stage = Path(argv[1]), Path(argv[2])
    pricelist = load_json(source / "pricelist.json")
    build_page(source, stage, "info", {
        "designs": lambda: section_designs(source, pricelist),
        "delivery": lambda: section_delivery(pricelist)})
    build_page(source, stage, "pricelist", {
        "terms": lambda: section_terms(pricelist),
        "photo_sizes": lambda: section_photo_sizes(pricelist),
        "poster_media": lambda: section_poster_media(pricelist),
        "albums": lambda: section_albums(pricelist),
        "calendars": lambda: section_calendars(pricelist),
        "delivery": lambda: section_delivery(pricelist)})


if __name__ == "__main__":
    main(sys.argv)
