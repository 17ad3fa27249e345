# The files the game's texts are taken from, and how: sourced by
# scripts/update-po.sh and by the test that holds the template to the code.
PO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mapfile -t PO_SOURCES < <(cd "$PO_ROOT" && find lang gui content input editor sim render studio startup profile \
  -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
XGETTEXT_OPTIONS=(--language=C++ --from-code=UTF-8 --keyword=Tr --keyword=N_ --keyword=TrIn:2 --keyword=TrUtf8 --keyword=TrUtf8In:2
  --add-comments=TRANSLATORS: --add-location=file --sort-by-file --package-name=nightshaft
  --copyright-holder="The Night Shaft developers" --msgid-bugs-address= --directory="$PO_ROOT")
