#!/bin/sh
# Builds fixture_save.bin (a save file) from fixture_save.json with the openssl command line,
# independently of the game's own cipher code: two-key Triple-DES EDE, ECB, PKCS#7 padding,
# key = MD5 of the passphrase, Base64 without line breaks.
set -eu
cd "$(dirname "$0")"
passphrase=${1:-mirtopelvanqu27x8h}
key=$(printf '%s' "$passphrase" | openssl dgst -md5 -r | cut -d' ' -f1)
openssl enc -des-ede -K "$key" -nosalt -base64 -A -in fixture_save.json -out fixture_save.bin
