#!/usr/bin/python3
"""The peer benchmarks (bench/peers) take a Debian package for installed only when
dpkg says so: a stand-in dpkg-query on the PATH answers for packages in each state
dpkg knows, the way the real one formats their status fields."""

import importlib.machinery
import importlib.util
import os
import stat
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Package: (the whole status, its last word), as dpkg keeps them.
STATES = {
    "installed-one": ("install ok installed", "installed"),
    "known-only": ("unknown ok not-installed", "not-installed"),
    "removed-one": ("deinstall ok config-files", "config-files"),
    "held-one": ("hold ok installed", "installed"),
    "broken-one": ("install reinstreq half-installed", "half-installed"),
}

STAND_IN = """#!/usr/bin/python3
import sys
STATES = %r
fmt = next(a[3:] for a in sys.argv[1:] if a.startswith("-f="))
name = sys.argv[-1]
if name not in STATES:
    sys.stderr.write("dpkg-query: no packages found matching %%s\\n" %% name)
    sys.exit(1)
whole, word = STATES[name]
sys.stdout.write(fmt.replace("${db:Status-Status}", word).replace("${Status}", whole))
"""


def load_peers():
    loader = importlib.machinery.SourceFileLoader(
        "peers", os.path.join(ROOT, "bench", "peers", "run"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("peers", loader))
    loader.exec_module(module)
    return module


class PeerPackagesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        program = os.path.join(self.folder.name, "dpkg-query")
        with open(program, "w") as f:
            f.write(STAND_IN % (STATES,))
        os.chmod(program, stat.S_IRWXU)
        self.path = os.environ["PATH"]
        os.environ["PATH"] = self.folder.name + os.pathsep + self.path
        self.peers = load_peers()

    def tearDown(self):
        os.environ["PATH"] = self.path
        self.folder.cleanup()

    def test_only_installed_packages_count_as_installed(self):
        for name, (_, word) in STATES.items():
            with self.subTest(package=name):
                self.assertEqual(self.peers.package_installed(name), word == "installed")
        self.assertFalse(self.peers.package_installed("never-heard-of"))

    def test_packages_are_missing_unless_installed_or_their_file_is_there(self):
        packages = [(name, None) for name in STATES] + [
            ("never-heard-of", None),
            ("known-only", os.path.join(self.folder.name, "dpkg-query")),
            ("known-only", os.path.join(self.folder.name, "no-such-file")),
        ]
        self.assertEqual(self.peers.missing_packages(packages),
                         ["known-only", "removed-one", "broken-one", "never-heard-of",
                          "known-only"])


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
