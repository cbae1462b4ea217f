#!/usr/bin/env python3
"""Adds string-table entries to assets/Data/string_<code>.json without rewriting the others.

    tools/add_string_entries.py ENTRIES.json [ASSETS_DATA_DIR]

ENTRIES.json maps a language code to {id: text}. Each new entry is appended at the end of its
table as text, in the tables' own layout; an id the table already has is left as it is, so
the script can run again safely. Every code must name an existing table.
"""
import json
import pathlib
import sys


def add_entries(table_path: pathlib.Path, entries: dict) -> list:
    text = table_path.read_text(encoding="utf-8")
    existing = {e.get("id") for e in json.loads(text)}
    new = [(i, v) for i, v in entries.items() if i not in existing]
    if not new:
        return []
    end = text.rstrip().rfind("]")
    if end < 0:
        raise ValueError(f"{table_path}: not a list")
    head = text[:end].rstrip()
    blocks = [
        " {\n  \"id\": " + json.dumps(i, ensure_ascii=False) + ",\n  \"value\": " + json.dumps(v, ensure_ascii=False) + "\n }"
        for i, v in new
    ]
    separator = ",\n" if head.endswith("}") else "\n"
    updated = head + separator + ",\n".join(blocks) + "\n]\n"
    json.loads(updated)  # still a valid table
    table_path.write_text(updated, encoding="utf-8")
    return [i for i, _ in new]


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    entries = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    data_dir = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else pathlib.Path(__file__).resolve().parent.parent / "assets" / "Data"
    for code, table in sorted(entries.items()):
        path = data_dir / f"string_{code}.json"
        if not path.exists():
            print(f"no table {path}", file=sys.stderr)
            return 1
        added = add_entries(path, table)
        print(f"{path.name}: " + (", ".join(added) if added else "nothing new"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
