#!/usr/bin/env bash
# Fails when a tracked C++ file differs from clang-format's output (.clang-format at the root).
# tools/checks/format.sh --fix rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 -P "$(nproc)" -n 16 clang-format -i
  exit 0
fi
# One short line per differing file, so parallel workers never interleave within a line.
bad=$(git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' '*.hpp' '*.cc' |
  xargs -0 -P "$(nproc)" -n 16 sh -c \
    'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _ |
  sort)
if [ -n "$bad" ]; then
  printf 'format: %s differs from clang-format (tools/checks/format.sh --fix)\n' $bad
  exit 1
fi
echo "format: ok"
