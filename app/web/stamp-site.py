#!/usr/bin/python3
"""Names a built site's version in its service worker: the SHA-256 of each file the worker keeps
(the keys of its FILES; their first 128 bits, in hexadecimal), and VERSION, a hash of those.

usage: stamp-site.py SITE [WORKER]

WORKER is the service worker to stamp (its FILES naming the files, their hashes left empty or
from before); SITE/sw.js by default, which is then stamped again in place. The stamped worker
is written to SITE/sw.js.
"""

import hashlib
import json
import os
import re
import sys

FILES = re.compile(r"^const FILES = (\{.*?\});$", re.MULTILINE | re.DOTALL)
VERSION = re.compile(r'^const VERSION = "[0-9a-f]*";$', re.MULTILINE)


def stamp(site, worker):
    with open(worker, encoding="utf-8") as source:
        text = source.read()
    found = FILES.search(text)
    if found is None or VERSION.search(text) is None:
        sys.exit(f"stamp-site.py: {worker} has no line 'const FILES = {{...}};' and "
                 "'const VERSION = \"\";'")
    files = {}
    for name in json.loads(found.group(1)):
        with open(os.path.join(site, name), "rb") as kept:
            files[name] = hashlib.sha256(kept.read()).hexdigest()[:32]
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    text = text[:found.start(1)] + json.dumps(files) + text[found.end(1):]
    text = VERSION.sub(f'const VERSION = "{version}";', text)
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as stamped:
        stamped.write(text)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    stamp(site, sys.argv[2] if len(sys.argv) == 3 else os.path.join(site, "sw.js"))


if __name__ == "__main__":
    main()
