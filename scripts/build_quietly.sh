# build_quietly SOURCE_DIR SETUP [TARGET...]: installs what is missing (SETUP: "run",
# or "tests" for the tests too), configures and builds in SOURCE_DIR/build. Silent when everything is up to date; otherwise the
# progress goes to stderr. (Sourced by run.sh and test.sh.)
build_quietly() {
  local src=$1 setup=$2; shift 2
  "$src/scripts/setup.sh" "$setup" >&2
  cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  # The lines ninja prints on every run, work or none, are left out.
  ninja -C "$src/build" "$@" | {
    grep -v -e '^ninja: Entering directory' -e 'Re-checking globbed directories' \
            -e '^ninja: no work to do\.$' || true
  } >&2
}
