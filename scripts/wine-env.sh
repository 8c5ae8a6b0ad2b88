# Sourced by the run and test scripts: the Wine settings of this checkout.
#   QUILLORA_WINE_KIND=user (default) or test
# The user prefix shows the program's windows on the desktop as they are; the test prefix
# puts them in Wine's virtual desktop, which spares Wine's wait for a window manager.
ROOT=${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
BUILD=${QUILLORA_BUILD:-$ROOT/build}
kind=${QUILLORA_WINE_KIND:-user}
export WINEPREFIX="$BUILD/wine-$kind"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# Creates the prefix when missing, then starts a persistent wineserver with its output
# detached: a wineserver started by a piped wine call would hold that pipe open.
quillora_wine_prefix() {
  quillora_make_prefix </dev/null >/dev/null 2>&1
  wineserver -p </dev/null >/dev/null 2>&1
  # Wine's own services start with the first program: start them here, detached too.
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

quillora_make_prefix() {
  if [ -f "$WINEPREFIX/.quillora-ready" ]; then return 0; fi
  echo "wine: creating prefix $WINEPREFIX" >&2
  rm -rf "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  local reg="$WINEPREFIX/quillora-setup.reg"
  {
    echo 'REGEDIT4'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    echo '"Arial"="Liberation Sans"'
    echo '"Times New Roman"="Liberation Serif"'
    echo '"Courier New"="Liberation Mono"'
    echo
    if [ "$kind" = test ]; then
      echo '[HKEY_CURRENT_USER\Software\Wine\Explorer]'
      echo '"Desktop"="Default"'
      echo
      echo '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
      echo '"Default"="1024x768"'
      echo
    fi
  } > "$reg"
  DISPLAY= wine regedit /S "$reg" >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.quillora-ready"
}
