"""The demo's lab: a local FTP server for the demo catalogue's endpoints.

Serves, on 127.0.0.1 only, to the demo account of the catalogue:
  /software.ini, /lumora/...   the update files with their ".md5" digests:
                               the demo price list, the help file, the design
                               lists, the designs and one design the demo lab
                               offers as new
                               (read-only)
  everything else              the upload area: build/demo-lab/incoming/

Run with /usr/bin/python3 (pyftpdlib lives there). Writes "ready" to the
file given by --ready once it accepts connections; ends when the process
--parent ends, so it never outlives the program that started it.

usage: demo-lab.py --build BUILD --lab LAB [--port 2121] --parent PID --ready FILE
"""

import argparse
import base64
import configparser
import hashlib
import io
import json
import logging
import os
import shutil
import subprocess
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

# The demo catalogue's endpoint records (data/demo/pricelist.json).
USER = "demo"
PASSWORD = "demo"
# The release number this program reports in software.ini.
PROGRAM_VERSION = 313
# The design the demo lab offers as new: a winter variant of an installed one.
NEW_DESIGN_SOURCE = "negyzet-levelek.zqat"
NEW_DESIGN_FILE = "negyzet-tel.zqat"
NEW_DESIGN_ID = 90
NEW_DESIGN_NAME = "Téli hangulat"
NEW_DESIGN_VERSION = "1.0"


def write_with_digest(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as target:
        target.write(data)
    with open(path + ".md5", "w", encoding="ascii") as target:
        target.write("%s  %s\r\n" % (hashlib.md5(data).hexdigest(), os.path.basename(path)))


def read(path):
    with open(path, "rb") as source:
        return source.read()


def lab_tool(build, *args):
    tool = os.path.join(build, "src", "apps", "lumora-lab", "lumora-lab")
    return subprocess.run([tool, *args], check=True, capture_output=True).stdout


def winter(picture_base64):
    """The picture in cold blue tones, as JPEG base64."""
    from PIL import Image, ImageOps
    picture = Image.open(io.BytesIO(base64.b64decode(picture_base64)))
    tinted = ImageOps.colorize(ImageOps.grayscale(picture), black="#12304f", white="#eef6ff")
    out = io.BytesIO()
    tinted.save(out, "JPEG", quality=88)
    return base64.b64encode(out.getvalue()).decode("ascii")


def make_new_design(build, target):
    design = json.loads(lab_tool(build, "design", "dump", os.path.join(build, "demo", "albums", NEW_DESIGN_SOURCE)))
    design.update(id=NEW_DESIGN_ID, name=NEW_DESIGN_NAME, text1=NEW_DESIGN_VERSION)
    for key in ("preview", "background"):
        if design.get(key):
            design[key] = winter(design[key])
    source = target + ".json"
    with open(source, "w", encoding="utf-8") as out:
        json.dump(design, out, ensure_ascii=False)
    lab_tool(build, "design", "build", source, "-o", target)
    os.remove(source)


def design_list(build, kind, designs):
    """album.ini / calendar.ini: type id, id, version, name and file of each
    design; the version is the design's "text1" (albums) or "text"
    (calendars), as the update check compares them."""
    version_key = "text1" if kind == "album" else "text"
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    ini["COMMON"] = {"templates": str(len(designs))}
    for number, path in enumerate(designs, start=1):
        design = json.loads(lab_tool(build, "design", "dump", path))
        ini["TEMPLATE%d" % number] = {
            kind + "id": str(design[kind + "_type_id"]),
            "id": str(design["id"]),
            "version": design.get(version_key, ""),
            "name": design["name"],
            "filename": os.path.basename(path),
        }
    text = io.StringIO()
    ini.write(text)
    return text.getvalue().replace("\n", "\r\n").encode("cp1250")


def publish(build, updates):
    """The update files of the demo lab, rebuilt at every start."""
    shutil.rmtree(updates, ignore_errors=True)
    demo = os.path.join(build, "demo")
    write_with_digest(os.path.join(updates, "software.ini"),
                      b"[SOFTWARE]\r\nversion=%d\r\n" % PROGRAM_VERSION)
    write_with_digest(os.path.join(updates, "lumora", "lumora.zq3"), read(os.path.join(demo, "lumora.zq3")))
    help_file = os.path.join(demo, "lumora.chm")
    if os.path.exists(help_file):
        write_with_digest(os.path.join(updates, "lumora", "lumora.chm"), read(help_file))
    albums = os.path.join(updates, "lumora", "albums")
    calendars = os.path.join(updates, "lumora", "calendars")
    os.makedirs(albums)
    os.makedirs(calendars)
    for name in sorted(os.listdir(os.path.join(demo, "albums"))):
        shutil.copy(os.path.join(demo, "albums", name), albums)
    for name in sorted(os.listdir(os.path.join(demo, "calendars"))):
        shutil.copy(os.path.join(demo, "calendars", name), calendars)
    make_new_design(build, os.path.join(albums, NEW_DESIGN_FILE))
    album_files = [os.path.join(albums, n) for n in sorted(os.listdir(albums)) if n.endswith(".zqat")]
    calendar_files = [os.path.join(calendars, n) for n in sorted(os.listdir(calendars)) if n.endswith(".zqct")]
    # Each design is installed only when it matches the digest beside it.
    for path in album_files + calendar_files:
        write_with_digest(path, read(path))
    write_with_digest(os.path.join(albums, "album.ini"), design_list(build, "album", album_files))
    write_with_digest(os.path.join(calendars, "calendar.ini"),
                      design_list(build, "calendar", calendar_files))


def inside(path, folder):
    path = os.path.realpath(path)
    return path == folder or path.startswith(folder + os.sep)


class LabFS(AbstractedFS):
    """The account's root is the upload area; the update files appear at
    their published paths from a folder of their own."""

    updates = ""

    @staticmethod
    def is_published(ftppath):
        return ftppath in ("/lumora", "/software.ini", "/software.ini.md5") or ftppath.startswith("/lumora/")

    def ftp2fs(self, ftppath):
        normal = self.ftpnorm(ftppath)
        if self.is_published(normal):
            return os.path.join(self.updates, normal.lstrip("/"))
        return AbstractedFS.ftp2fs(self, ftppath)

    def fs2ftp(self, fspath):
        if inside(fspath, self.updates):
            return "/" + os.path.relpath(os.path.realpath(fspath), self.updates)
        return AbstractedFS.fs2ftp(self, fspath)

    def validpath(self, path):
        return inside(path, self.updates) or AbstractedFS.validpath(self, path)


class LabAuthorizer(DummyAuthorizer):
    """Full rights in the upload area; the published files are read-only."""

    def has_perm(self, username, perm, path=None):
        if path is not None and inside(path, LabFS.updates):
            return perm in "elr"
        return DummyAuthorizer.has_perm(self, username, perm, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--lab", required=True)
    parser.add_argument("--port", type=int, default=2121)
    parser.add_argument("--parent", type=int, required=True)
    parser.add_argument("--ready", required=True)
    args = parser.parse_args()

    updates = os.path.realpath(os.path.join(args.lab, "updates"))
    incoming = os.path.realpath(os.path.join(args.lab, "incoming"))
    os.makedirs(incoming, exist_ok=True)
    publish(args.build, updates)
    LabFS.updates = updates

    logging.basicConfig(filename=os.path.join(args.lab, "lab.log"), level=logging.INFO,
                        format="%(asctime)s %(message)s")
    authorizer = LabAuthorizer()
    authorizer.add_user(USER, PASSWORD, incoming, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = LabFS
    handler.banner = "Lumora demo lab ready."
    try:
        server = FTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        print("demo lab: 127.0.0.1:%d: %s" % (args.port, error.strerror), file=sys.stderr)
        return 1
    with open(args.ready, "w", encoding="ascii") as ready:
        ready.write("ready\n")
    while True:
        server.serve_forever(timeout=0.2, blocking=False)
        try:
            os.kill(args.parent, 0)
        except ProcessLookupError:
            break
    server.close_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
