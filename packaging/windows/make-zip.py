#!/usr/bin/python3
"""make-zip.py EPOCH OUTPUT NAME=FILE...

Writes the portable download: a zip holding each FILE under NAME, the same bytes each time.
Entries are sorted by name and dated EPOCH (seconds, UTC; the commit's date), with fixed
attributes; nothing of the builder's clock, time zone, umask or file order gets in.
"""

import sys
import time
import zipfile


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip())
    epoch = int(argv[1])
    output = argv[2]
    entries = sorted(tuple(arg.split("=", 1)) for arg in argv[3:])
    # A zip's dates are local times from 1980 on, to two seconds; the commit's date in UTC.
    date_time = time.gmtime(max(epoch, 315532800))[:6]

    with zipfile.ZipFile(output, "w") as archive:
        for name, path in entries:
            with open(path, "rb") as source:
                data = source.read()
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            # Made on "MS-DOS" with no attributes: what Windows' own zip folders write.
            info.create_system = 0
            info.external_attr = 0
            archive.writestr(info, data, compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
