# Sourced by the libc++ checks: exits with 77 (skipped) when clang++ or libc++ is missing.
# Usage: require_libcxx WORK_DIR
require_libcxx() {
  if ! command -v clang++ >/dev/null; then
    echo "clang++ is missing (scripts/deps.sh installs it): skipped"
    exit 77
  fi
  mkdir -p "$1"
  if ! echo '#include <random>
#include <string>
int main() {}' | clang++ -std=c++20 -stdlib=libc++ -x c++ - -o "$1/probe" 2>/dev/null; then
    echo "libc++ is missing (scripts/deps.sh installs it): skipped"
    exit 77
  fi
}
