# Shared by ./run.sh and ./test.sh: installs missing Debian packages and builds a preset.
# Sourced, not run.

VORDANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

say() { printf '\033[1m==> %s\033[0m\n' "$*"; }

# Packages the programs need to build and run: all that the package preset needs (the
# README's Installing section names them).
PROGRAM_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libcairo2-dev
    libpango1.0-dev fonts-dejavu-core fonts-dejavu-extra)
# The default build folder also builds the tests, so GoogleTest is needed even just to run the
# program from there.
BUILD_PACKAGES=("${PROGRAM_PACKAGES[@]}" libgtest-dev libgmock-dev)
# Packages only the tests need: benchmarks, the X server and tools the display and end-to-end
# suites drive the real program with, clang for fuzzing, clang-format for the layout check, and
# the validators and the manual reader the install check runs on the installed files.
TEST_PACKAGES=(libbenchmark-dev xvfb xauth xdotool imagemagick openbox x11-utils python3
    clang libclang-rt-14-dev clang-format desktop-file-utils appstream man-db)

install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "All needed Debian packages are installed"
        return 0
    fi
    say "Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Not root and no sudo: please install ${missing[*]} and try again." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# build_preset NAME: configures (first time only) and builds the CMake preset NAME.
build_preset() {
    local preset="$1"
    cd "$VORDANE_ROOT"
    if [ ! -f "build/$preset/build.ninja" ]; then
        say "Configuring the $preset build in build/$preset"
        cmake --preset "$preset" >/dev/null
    fi
    say "Building ($preset)"
    cmake --build --preset "$preset" -- -k 0
}
