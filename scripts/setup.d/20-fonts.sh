# Fonts embedded in the framework catalogue (sourced by setup.sh as root,
# before configure). The font files are not kept in the repository: the
# Debian packages and the npm package below install them, and the build
# copies them into the catalogue under their resource names.
#
#   courier_new.ttf, courier_new_bold.ttf  Liberation Mono (fonts-liberation2)
#   font_regular.otf, font_bold.otf        Cantarell (fonts-cantarell)
#   source_sans_pro.otf                    Source Sans Pro (npm source-sans-pro)
#
# python3-pil is for tools/artwork, which redraws the committed pictures.

quillet_font_packages=(fonts-liberation2 fonts-cantarell)
quillet_artwork_packages=(python3-pil python3-numpy)
quillet_source_sans_version=3.6.0
quillet_font_deps="$root/build-deps/fonts"

quillet_install_fonts()
{
    local missing=() optional=()
    local p
    for p in "${quillet_font_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    command -v npm >/dev/null || missing+=(nodejs npm)
    for p in "${quillet_artwork_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || optional+=("$p")
    done

    if [[ "${QUILLET_SKIP_INSTALL:-0}" == 1 || $(id -u) -ne 0 ]]; then
        if ((${#missing[@]} > 0)); then
            echo "setup: missing packages for the embedded fonts: ${missing[*]}; run as root to install them" >&2
            exit 1
        fi
    elif ((${#missing[@]} + ${#optional[@]} > 0)); then
        DEBIAN_FRONTEND=noninteractive apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" "${optional[@]}"
    fi

    local installed="$quillet_font_deps/node_modules/source-sans-pro/package.json"
    if [[ -f "$installed" ]] && grep -q "\"version\": \"$quillet_source_sans_version\"" "$installed"; then
        return
    fi

    # A pinned data package, fetched without running any of its scripts.
    mkdir -p "$quillet_font_deps"
    npm install --prefix "$quillet_font_deps" --no-save --no-package-lock --ignore-scripts \
        --no-audit --no-fund --loglevel=error "source-sans-pro@$quillet_source_sans_version"
}

quillet_install_fonts
