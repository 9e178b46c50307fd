# The sanitizer and fuzzing builds (sourced by setup.sh as root, before
# configure): clang with its sanitizer runtimes and libFuzzer.
# scripts/test.d/40-reliability.sh builds and runs them.

quillet_sanitizer_packages=(clang-14 libclang-rt-14-dev llvm-14)

quillet_install_sanitizers()
{
    local missing=()
    local p
    for p in "${quillet_sanitizer_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done

    if ((${#missing[@]} == 0)); then
        return
    fi

    if [[ "${QUILLET_SKIP_INSTALL:-0}" == 1 || $(id -u) -ne 0 ]]; then
        echo "setup: missing packages for the sanitizer builds: ${missing[*]}; run as root to install them" >&2
        exit 1
    fi

    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

quillet_install_sanitizers
