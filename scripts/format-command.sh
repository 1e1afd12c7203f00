# The clang-format every check and reformat uses, sourced by the scripts:
# Debian 12's, so that a newer one's style changes do not fail the check.
CLANG_FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$CLANG_FORMAT" ]]; then
    echo "error: clang-format-14 is not installed (Debian package clang-format-14)" >&2
    exit 1
fi
