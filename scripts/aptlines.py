"""The one-line apt source entries of a machine ("deb [options] URI suite
[components]"), read the same way by deb-src-entry.py and guest-sources.py."""
import glob
import os


def one_line_debs(folder):
    """Each "deb" line of sources.list and sources.list.d/*.list: its
    options (the words inside [...], brackets stripped) and the words after
    them (URI, suite, components)."""
    paths = [os.path.join(folder, "sources.list")]
    paths += sorted(glob.glob(os.path.join(folder, "sources.list.d", "*.list")))
    for path in paths:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
        except OSError:
            continue
        for line in lines:
            words = line.split("#", 1)[0].split()
            if len(words) < 3 or words[0] != "deb":
                continue
            words, options = words[1:], []
            if words[0].startswith("["):
                while words:
                    word = words.pop(0)
                    options.append(word.strip("[]"))
                    if word.endswith("]"):
                        break
            yield options, words
