#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shell completion of varnholt-calc against the program itself: every option that a
# command's help lists is offered by the bash and the zsh completion, and the bash
# completion completes commands, options, materials and option values.
#   completion.sh PROGRAM COMPLETION_FOLDER
set -euo pipefail
program=$1
folder=$2
bash_file=$folder/varnholt-calc.bash
zsh_file=$folder/_varnholt-calc
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# In English and in Chinese: the help lists the same options, and the completion (which does
# not run the program) offers them.
for lang in en zh; do
  for command in pipe table size fill batch; do
    # The options the command's help lists (each at the start of its line).
    for option in $("$program" --lang "$lang" help "$command" | grep -oE -- '^ +--[a-z][a-z-]*' | sort -u); do
      [ "$option" = --help ] && continue
      grep -q -- "$option" "$bash_file" || fail "bash completion lacks $command $option ($lang)"
      grep -q -- "'$option\[" "$zsh_file" || fail "zsh completion lacks $command $option ($lang)"
    done
  done
  # The program's own options: those before the first command's section.
  for option in $("$program" --lang "$lang" --help | sed '/^\(Command\|命令\) [a-z]*[:：]/,$d' \
    | grep -oE -- '^ +(-[a-zA-Z],)?--[a-z][a-z-]*' | grep -o -- '--[a-z][a-z-]*'); do
    grep -q -- "$option" "$bash_file" || fail "bash completion lacks $option ($lang)"
  done
done
# The options of a command's help, before the text after them (Materials:, 管材：).
options_of() {
  "$program" --lang "$1" help "$2" | sed '/^\(Materials:\|管材：\)/,$d' | grep -oE -- '^ +--[a-z][a-z-]*' | sort
}
for command in pipe table size fill batch; do
  [ "$(options_of zh "$command")" = "$(options_of en "$command")" ] ||
    fail "the Chinese help of $command lists other options than the English"
done

# shellcheck source=/dev/null
source "$bash_file"
# completes WORD... : the candidates for the last word of "varnholt-calc WORD...".
completes() {
  COMP_WORDS=(varnholt-calc "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _varnholt_calc
  echo "${COMPREPLY[*]}"
}
expect() {
  local want=$1
  shift
  local got
  got=$(completes "$@")
  [ "$got" = "$want" ] || fail "varnholt-calc $*: got '$got', want '$want'"
}
# Every option that a command's help lists (each at the start of its line) is offered for
# that command: by bash after "COMMAND ARGUMENT --", by zsh in the command's block of
# _arguments or an array of options that the block names.
zsh_block() {
  local block array
  block=$(sed -n "/^$1)/,/;;/p" "$zsh_file")
  echo "$block"
  for array in $(grep -oE '\$[a-z]+' <<<"$block" | tr -d '$' | sort -u); do
    sed -n "/^$array=(/,/^)/p" "$zsh_file"
  done
}
for command in pipe table size fill batch line; do
  argument=steel
  [ "$command" = batch ] || [ "$command" = line ] && argument=x.csv
  [ "$command" = fill ] && argument=--size
  offered=" $(completes "$command" "$argument" --) "
  [ "$command" = fill ] && offered=" $(completes "$command" --) "
  block=$(zsh_block "$command")
  for option in $("$program" help "$command" | sed '/^Materials:/,$d' | grep -oE -- '^ +--[a-z][a-z0-9-]*' | sort -u); do
    [ "$option" = --help ] && continue
    [[ $offered == *" $option "* ]] || fail "bash completion lacks $command $option"
    grep -q -- "'$option\[" <<<"$block" || fail "zsh completion lacks $command $option"
  done
done
for option in $("$program" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--[a-z][a-z-]*'); do
  grep -q -- "$option" "$bash_file" || fail "bash completion lacks $option"
done

expect "pipe" pi
expect "help" he
expect "concrete-full concrete-partial" pipe conc
expect "--velocity" pipe steel --vel
expect "--vmin --vmax" size upvc --vm
expect "hazen-williams" table steel --formula h
expect "gb18030 gbk" batch --encoding g
expect "--jobs" batch x.csv --jo
expect "csv" --format c
expect "xlsx" --format x
expect "captions" --header c
expect "zh" --lang z
expect "gb18030 gbk" --output-encoding g
expect "batch" help ba

[ "$failures" -eq 0 ] && echo "completion: all checks passed"
exit "$((failures > 0))"
