#!/usr/bin/env bash
# Makes the certificate authorities the network tests trust or refuse, into the folder given:
#   ca.pem                    the test authority (what a loopback build trusts)
#   server.pem, server.key    a certificate for localhost signed by it
#   other-server.pem/.key     a certificate for localhost from another authority, never trusted
# Nothing here is ever committed; an existing set is kept.
set -euo pipefail
dir=${1:?usage: test-ca.sh FOLDER}
[ -s "$dir/server.pem" ] && [ -s "$dir/other-server.pem" ] && [ -s "$dir/ca.pem" ] && exit 0
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
work=$(mktemp -d "$dir/.make.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

authority() { # name, subject
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=$2" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    -keyout "$1.key" -out "$1.pem" 2>/dev/null
}
leaf() { # name, authority
  openssl req -new -newkey rsa:2048 -nodes -subj /CN=localhost -keyout "$1.key" -out "$1.csr" 2>/dev/null
  printf 'subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -days 3650 -extfile "$1.ext" \
    -out "$1.pem" 2>/dev/null
}
authority ca "Lumikin test authority"
authority other-ca "Some other authority"
leaf server ca
leaf other-server other-ca
mv ca.pem server.pem server.key other-server.pem other-server.key "$dir/"
