#!/usr/bin/env bash
# Makes the catalogs' template (po/nightshaft.pot) anew from the code, brings
# every language's catalog up to it (new texts come in untranslated, texts
# gone from the code go), and makes the English one, which holds each text
# as it stands. Translate what msgmerge left empty or fuzzy in po/<code>.po.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/po-sources.sh
source scripts/po-sources.sh
xgettext "${XGETTEXT_OPTIONS[@]}" -o po/nightshaft.pot "${PO_SOURCES[@]}" 2> >(grep -v -e "msgid-bugs-address" -e "Makevars" -e "MSGID_BUGS_ADDRESS" -e "option --msgid" >&2)
for po in po/*.po; do
  [ "$po" = po/en.po ] && continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/nightshaft.pot
done
msgen --lang=en -o po/en.po po/nightshaft.pot
sed -i -e 's/^# SOME DESCRIPTIVE TITLE\./# English texts of Night Shaft: each as the code writes it./' \
  -e "s/(C) YEAR/(C) $(date +%Y)/" -e '/^# FIRST AUTHOR/d' -e '/^#, fuzzy$/d' \
  -e 's/^"PO-Revision-Date: .*$/"PO-Revision-Date: \\n"/' \
  -e 's/^"Last-Translator: .*$/"Last-Translator: The Night Shaft developers\\n"/' \
  -e 's/^"Language-Team: .*$/"Language-Team: English\\n"/' po/en.po
echo "po/nightshaft.pot: $(grep -c '^msgid ' po/nightshaft.pot) texts (with the header)"
