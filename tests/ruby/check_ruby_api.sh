#!/usr/bin/env bash
# The binding is built against one Ruby but must also build against the Ruby 1.9 and
# 2.7 extension interfaces: it may only use the names of ruby_interface.txt, which
# all of them offer. Lists every other Ruby interface name the sources use.
#   check_ruby_api.sh ALLOWED_NAMES FILE...
set -euo pipefail
allowed=$1
shift
pattern='\b(rb_[A-Za-z0-9_]+|ruby_[a-z0-9_]+|RUBY_[A-Z0-9_]+|R(STRING|ARRAY|TEST|FLOAT)[A-Z0-9_]*|(NUM|INT|LONG|FIX|DBL|ID|SYM)2[A-Z]+|StringValue[A-Za-z]*|Check_Type|T_[A-Z]+|Q(nil|true|false|undef)|NIL_P|FIXNUM_P)\b'
used=$(grep -ohE "$pattern" "$@" | sort -u)
unknown=$(comm -23 <(printf '%s\n' "$used") <(grep -v '^#' "$allowed" | tr -s ' \n' '\n' | sort -u))
if [ -n "$unknown" ]; then
    echo "Ruby interface names outside the list of $allowed:"
    echo "$unknown"
    exit 1
fi
echo "$(printf '%s\n' "$used" | wc -l) Ruby interface names, all in the list"
