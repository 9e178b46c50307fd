# The Windows and 32-bit Linux builds (sourced by setup.sh as root, before
# configure): Debian's MinGW-w64 cross compilers, wine to run the Windows
# modules, the i386 architecture for 32-bit wine and the 32-bit Linux build
# with its -dev packages, and the Debian sources of libpng and libjpeg-turbo,
# which the Windows builds compile themselves (Debian has no MinGW builds of
# them). scripts/test.d/50-cross.sh builds and tests with all of it.

quillet_cross_packages=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    wine wine64 wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
    g++-multilib
    libfreetype-dev:i386 libfontconfig1-dev:i386 libasound2-dev:i386
    libx11-dev:i386 libxext-dev:i386 libxrandr-dev:i386 libxinerama-dev:i386
    libxcursor-dev:i386 libxcomposite-dev:i386
    libgl-dev:i386 libpng-dev:i386 libjpeg-dev:i386 zlib1g-dev:i386
    libgtest-dev:i386
    dpkg-dev
)
quillet_cross_source_packages=(libpng1.6 libjpeg-turbo)
quillet_cross_sources="$root/build-deps/debian-sources"
quillet_cross_source_list=/etc/apt/sources.list.d/quillet-deb-src.sources

quillet_cross_require_root()
{
    if [[ "${QUILLET_SKIP_INSTALL:-0}" == 1 || $(id -u) -ne 0 ]]; then
        echo "setup: the cross builds need $1; run as root to set it up" >&2
        exit 1
    fi
}

# apt-get source needs source entries for the suites the machine installs
# from; they are made from its own binary entries, so they name the same
# mirror and suites.
quillet_cross_has_source_entries()
{
    grep -Eqs '^[[:space:]]*deb-src[[:space:]]|^Types:.*deb-src' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

quillet_cross_add_source_entries()
{
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        sed 's/^Types:[[:space:]]*deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$quillet_cross_source_list"
    else
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list > "${quillet_cross_source_list%.sources}.list"
    fi
}

quillet_cross_setup()
{
    local update=0 missing=() p

    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        quillet_cross_require_root "the i386 architecture"
        dpkg --add-architecture i386
        update=1
    fi

    if ! quillet_cross_has_source_entries; then
        quillet_cross_require_root "Debian source entries"
        quillet_cross_add_source_entries
        update=1
    fi

    for p in "${quillet_cross_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done

    if ((${#missing[@]} > 0)); then
        quillet_cross_require_root "packages: ${missing[*]}"
        update=1
    fi

    if ((update)); then
        DEBIAN_FRONTEND=noninteractive apt-get update -qq
    fi

    if ((${#missing[@]} > 0)); then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi

    mkdir -p "$quillet_cross_sources"
    for p in "${quillet_cross_source_packages[@]}"; do
        if ! compgen -G "$quillet_cross_sources/$p-[0-9]*/CMakeLists.txt" >/dev/null; then
            (cd "$quillet_cross_sources" && apt-get source -qq "$p" > /dev/null)
        fi
    done
}

quillet_cross_setup
