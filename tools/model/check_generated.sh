#!/bin/sh
# Regenerates the model documents into a temporary folder and compares them with the
# committed ones. Exit 0 when they are equal; otherwise lists the differing documents
# with the first lines of each difference and exits 1 (2 when the sources are refused).
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

if ! /usr/bin/python3 "$here/generate.py" --out "$tmp" >"$tmp/log" 2>&1; then
    cat "$tmp/log" >&2
    echo "check_generated: the model sources are refused (see above)" >&2
    exit 2
fi

status=0
for doc in corvel/src/model_pack.json desktop/src/model_description.json desktop/src/model_index.json; do
    if [ ! -f "$root/$doc" ]; then
        echo "check_generated: $doc is missing; run /usr/bin/python3 tools/model/generate.py" >&2
        status=1
    elif ! cmp -s "$tmp/$doc" "$root/$doc"; then
        echo "check_generated: $doc differs from what the sources generate:" >&2
        diff -u "$root/$doc" "$tmp/$doc" | head -n 40 | cut -c1-300 >&2
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "check_generated: regenerate with /usr/bin/python3 tools/model/generate.py and commit the result" >&2
fi
exit "$status"
