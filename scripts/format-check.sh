#!/usr/bin/env bash
# Checks that every C++ source and header under src, apps, tests, bench, soak and fuzz is laid
# out as the repository's .clang-format says. Lists the files that are not and exits non-zero;
# `clang-format -i FILE` lays one out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then
    echo "format-check: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 2
fi

files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
    find src apps tests bench soak fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

unformatted=()
for file in "${files[@]}"; do
    if ! report=$(clang-format --style=file --dry-run --Werror "$file" 2>&1); then
        if ! grep -q -- '-Wclang-format-violations' <<<"$report"; then
            echo "format-check: clang-format failed on $file:" >&2
            echo "$report" >&2
            exit 2
        fi
        unformatted+=("$file")
    fi
done

if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format-check: ${#unformatted[@]} of ${#files[@]} files are not formatted:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "format-check: all ${#files[@]} files formatted"
