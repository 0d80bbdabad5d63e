# SPDX-License-Identifier: MIT
# Shared by scripts/update_messages.sh and scripts/check_messages.sh.

# extract_messages OUT.pot: every text of src/cli marked tr, trf or N_, in file order (a few
# English texts quote the window's Chinese captions: the template is UTF-8).
extract_messages() {
  xgettext --language=C++ --from-code=UTF-8 --keyword=tr --keyword=trf --keyword=N_ \
    --add-comments=TRANSLATORS: --package-name=varnholt-calc --no-wrap --sort-by-file \
    --add-location=file \
    --output="$1" src/cli/*.cpp 2> >(grep -v -e 'non-ASCII' -e 'cause problems' \
      -e 'different from yours' -e 'pure ASCII msgid' -e '^ ' >&2)
  sed -i -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' "$1"
}
