#!/usr/bin/env bash
# Gives the Wine prefix in WINEPREFIX the font every Windows has and the form is drawn
# in, Tahoma (Wine's own, from fonts-wine): a fresh prefix has none, and the window
# would fall back to another font that no user sees.
set -euo pipefail
fonts=/usr/share/wine/fonts
cp "$fonts/tahoma.ttf" "$fonts/tahomabd.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
wine reg add "$key" /v 'Tahoma (TrueType)' /t REG_SZ /d tahoma.ttf /f >/dev/null 2>&1
wine reg add "$key" /v 'Tahoma Bold (TrueType)' /t REG_SZ /d tahomabd.ttf /f >/dev/null 2>&1
wineserver -w
