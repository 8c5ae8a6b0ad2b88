#!/usr/bin/env bash
# A private CUPS server with one cups-pdf queue, for the printing tests; the machine's
# own CUPS is never touched.
#   scripts/cups-private.sh start BASE QUEUE   starts it; prints the socket path
#   scripts/cups-private.sh stop BASE QUEUE    stops it and removes the queue's conf
# The only file written outside BASE is /etc/cups/cups-pdf-QUEUE.conf, which cups-pdf
# reads for the device URI cups-pdf:/QUEUE; stop removes it.
set -euo pipefail
cmd=$1
BASE=$2
QUEUE=${3:-QuilloraPDF}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

start() {
  mkdir -p "$BASE"/{etc,run,spool,tmp,cache,state,log,pdf}
  chmod 1777 "$BASE/tmp" "$BASE/pdf"
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  cat > "$BASE/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Listen $BASE/run/cups.sock
Browsing No
DefaultAuthType None
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  cat > "$BASE/etc/cups-files.conf" <<CONF
ServerRoot $BASE/etc
RequestRoot $BASE/spool
TempDir $BASE/tmp
CacheDir $BASE/cache
StateDir $BASE/state
AccessLog $BASE/log/access_log
ErrorLog $BASE/log/error_log
PageLog $BASE/log/page_log
Printcap $BASE/run/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
CONF
  $SUDO tee "/etc/cups/cups-pdf-$QUEUE.conf" >/dev/null <<CONF
Out $BASE/pdf
AnonDirName $BASE/pdf
Label 0
TitlePref 0
AnonUMask 0022
UserUMask 0022
CONF
  # The spool and output folders must be reachable by the lp user that cupsd runs as.
  chmod 755 "$BASE" "$BASE/etc" "$BASE/run"
  $SUDO cupsd -f -c "$BASE/etc/cupsd.conf" -s "$BASE/etc/cups-files.conf" &
  echo $! > "$BASE/run/cupsd.pid"
  for _ in $(seq 100); do
    [ -S "$BASE/run/cups.sock" ] && break
    sleep 0.1
  done
  CUPS_SERVER="$BASE/run/cups.sock" lpadmin -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" \
    -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  CUPS_SERVER="$BASE/run/cups.sock" lpadmin -d "$QUEUE"
  echo "$BASE/run/cups.sock"
}

stop() {
  if [ -f "$BASE/run/cupsd.pid" ]; then
    $SUDO kill "$(cat "$BASE/run/cupsd.pid")" 2>/dev/null || true
    rm -f "$BASE/run/cupsd.pid"
  fi
  $SUDO rm -f "/etc/cups/cups-pdf-$QUEUE.conf"
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop BASE [QUEUE]" >&2; exit 2 ;;
esac
