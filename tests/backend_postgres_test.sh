#!/usr/bin/env bash
# The store's and the server's unit tests again, on a PostgreSQL cluster of their own.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/postgres.sh"
start_postgres || fail "the PostgreSQL cluster did not start"
for binary in "$@"; do
  "$binary" --gtest_filter='*postgresql*' --gtest_brief=1 || fail "$(basename "$binary") failed on PostgreSQL"
done
echo "backend on PostgreSQL: ok"
