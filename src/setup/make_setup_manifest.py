#!/usr/bin/env python3
"""Makes the file list of kavrix-setup from the install rules themselves.

Runs the build tree's install script (what `cmake --install` runs) into a
staging folder (DESTDIR), reads the list of files it installed, and writes
kavrix-setup.manifest: one line per file, link or template, with the kind,
the weight (the size in bytes), the source below the manifest's folder (a
link's text for links) and the target below the installation prefix. The
list therefore holds exactly what `cmake --install` installs, the manual's
docs/ folder included. Files installed outside the prefix cannot follow the
installation directory: those of a folder given with --relocate go to the
folder below the installation directory it names instead, the others are left
out with a warning.
The install script names the files by their place in the installation,
without the staging folder.

The manifest is rewritten only when it changes.
"""

import argparse
import os
import subprocess
import sys


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cmake", required=True, help="the cmake program")
    parser.add_argument("--build", required=True, help="the build tree")
    parser.add_argument("--stage", required=True, help="the staging folder (DESTDIR)")
    parser.add_argument("--prefix", required=True, help="the build's installation prefix")
    parser.add_argument("--output", required=True, help="the manifest to write")
    parser.add_argument("--template", action="append", default=[],
                        metavar="TARGET=SOURCE",
                        help="a target made from a template (SOURCE below the manifest's folder)")
    parser.add_argument("--relocate", action="append", default=[],
                        metavar="FOLDER=TARGET",
                        help="files installed into FOLDER, outside the prefix, go to TARGET "
                             "below the installation directory")
    return parser.parse_args()


def run_install_script(cmake, build, stage):
    """Installs into the stage and returns the installed files. The install
    script lists them in the build tree's install_manifest.txt; what a real
    installation left there is put back, so that it still names that
    installation's files."""
    listing = os.path.join(build, "install_manifest.txt")
    try:
        with open(listing, "rb") as kept:
            earlier = kept.read()
    except FileNotFoundError:
        earlier = None
    environment = dict(os.environ, DESTDIR=stage)
    script = os.path.join(build, "cmake_install.cmake")
    try:
        result = subprocess.run([cmake, "-P", script], cwd=build, env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                check=False)
        if result.returncode != 0:
            sys.stderr.write(result.stdout)
            sys.exit("make_setup_manifest: the install script failed")
        with open(listing, encoding="utf-8") as installed:
            return [line.rstrip("\n") for line in installed if line.strip()]
    finally:
        if earlier is None:
            if os.path.exists(listing):
                os.remove(listing)
        else:
            with open(listing, "wb") as restored:
                restored.write(earlier)


def below(path, folder):
    """Whether path lies inside folder."""
    return path.startswith(folder.rstrip(os.sep) + os.sep)


def target_of(path, root, relocations):
    """The place below the installation directory of an installed file, None
    for a file that cannot follow it."""
    if below(path, root):
        return os.path.relpath(path, root)
    for folder, target in relocations:
        if below(path, folder):
            return os.path.normpath(os.path.join(target, os.path.relpath(path, folder)))
    return None


def manifest_lines(installed, stage, prefix, folder, templates, relocations=()):
    """The manifest's lines for the installed files, which the install script
    names by their place in the installation (without DESTDIR)."""
    root = os.path.normpath(prefix)
    relocations = [(os.path.normpath(f), t) for f, t in relocations]
    lines = []
    for path in installed:
        path = os.path.normpath(path)
        target = target_of(path, root, relocations)
        if target is None:
            print(f"make_setup_manifest: warning: {path} lies outside the prefix; "
                  "kavrix-setup leaves it out", file=sys.stderr)
            continue
        staged = stage + path
        if target in templates:
            source = templates[target]
            size = os.path.getsize(os.path.join(folder, source))
            lines.append(f"template\t{size}\t{source}\t{target}")
        elif os.path.islink(staged):
            lines.append(f"link\t0\t{os.readlink(staged)}\t{target}")
        else:
            source = os.path.relpath(staged, folder)
            lines.append(f"file\t{os.path.getsize(staged)}\t{source}\t{target}")
    # By target, links after the files they name.
    lines.sort(key=lambda line: (line.startswith("link"), line.split("\t")[3]))
    return lines


def write_if_changed(output, text):
    try:
        with open(output, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    temporary = output + ".new"
    with open(temporary, "w", encoding="utf-8") as new:
        new.write(text)
    os.replace(temporary, output)


def main():
    args = parse_arguments()
    folder = os.path.dirname(os.path.abspath(args.output))
    templates = dict(entry.split("=", 1) for entry in args.template)
    relocations = [tuple(entry.split("=", 1)) for entry in args.relocate]
    installed = run_install_script(args.cmake, args.build, os.path.abspath(args.stage))
    lines = manifest_lines(installed, os.path.abspath(args.stage), args.prefix, folder, templates,
                           relocations)
    header = ("# kavrix-setup manifest, made by the build from its install rules: kind, weight,\n"
              "# source (below this folder; a link's text), target (below the installation directory)\n")
    write_if_changed(args.output, header + "".join(line + "\n" for line in lines))


if __name__ == "__main__":
    main()
