#!/bin/sh
# Draws Varnel's icon into this folder and the window's pictures into ui/images.
#
# The rendered files are committed, so building never runs this; run it after
# changing a drawing below.  Needs ImageMagick 6 (`convert`) and the DejaVu
# Sans Condensed fonts (Debian: fonts-dejavu-extra).  Output is
# byte-for-byte the same on every run with the same ImageMagick, libjpeg and
# FreeType; other versions may round text and JPEG blocks differently.
set -eu

cd "$(dirname "$0")"
form=../../ui/images

fonts=/usr/share/fonts/truetype/dejavu
regular=$fonts/DejaVuSansCondensed.ttf
bold=$fonts/DejaVuSansCondensed-Bold.ttf
for f in "$regular" "$bold"; do
    [ -r "$f" ] || { echo "render.sh: missing font $f" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "render.sh: needs ImageMagick's convert" >&2; exit 1; }

# --- options-dialog.jpg ------------------------------------------------------
# A small picture of an IDE's options dialog on its Library page, showing the
# user which field the copied folder list goes into.  Coordinates are pixels;
# filled rectangles include both corners.  Text is drawn as MVG; the font
# paths are filled in below so they are spelled only once.
dialog=$(cat <<'MVG'
# window frame, body and title bar
fill '#4A5A70' rectangle 0,0 199,130
fill '#F0F0F0' rectangle 1,14 198,129
fill '#2F5F9E' rectangle 1,1 198,13
font '@BOLD@'
font-size 8
fill white text 5,10 'Options'
fill '#C8464B' rectangle 184,3 195,11
stroke white stroke-width 1 line 187,5 192,9 line 192,5 187,9 stroke none

# tree of option pages, Library selected
fill '#9A9A9A' rectangle 4,17 59,106
fill white rectangle 5,18 58,105
fill '#8A8A8A' rectangle 7,21 11,25 rectangle 7,61 11,65 rectangle 7,71 11,75
fill white rectangle 8,22 10,24 rectangle 8,62 10,64 rectangle 8,72 10,74
fill '#303030' rectangle 8,23 10,23
fill '#303030' rectangle 8,63 10,63 rectangle 9,62 9,64
fill '#303030' rectangle 8,73 10,73 rectangle 9,72 9,74
fill '#3A78C8' rectangle 14,40 57,49
font '@REGULAR@'
font-size 7
fill '#202020' text 14,26 'Environment'
fill '#202020' text 17,36 'General'
fill white text 17,47 'Library'
fill '#202020' text 17,57 'Debugger'
fill '#202020' text 14,66 'Projects'
fill '#202020' text 14,76 'Tools'

# the Library page
font '@BOLD@'
font-size 8
fill '#202020' text 65,26 'Library'
fill '#B4B4B4' rectangle 65,29 195,29
font '@REGULAR@'
font-size 7
fill '#202020' text 65,40 'Platform:'
fill '#202020' text 65,59 'Library path:'
fill '#202020' text 65,75 'Browsing path:'
fill '#202020' text 65,91 'Output folder:'
fill '#A0A0A0' rectangle 115,33 191,43 rectangle 115,52 191,62
fill '#A0A0A0' rectangle 115,68 191,78 rectangle 115,84 191,94
fill white rectangle 116,34 190,42 rectangle 116,53 190,61
fill white rectangle 116,69 190,77 rectangle 116,85 190,93

# field texts; the long ones are cut at the browse button like a real edit box
push defs
push clip-path "libraryfield"
push graphic-context
rectangle 117,53 180,61
pop graphic-context
pop clip-path
push clip-path "browsingfield"
push graphic-context
rectangle 117,69 180,77
pop graphic-context
pop clip-path
pop defs
fill '#202020' text 118,41 'Windows 32-bit'
push graphic-context
clip-path url(#libraryfield)
fill '#202020' text 118,60 'C:\Lib\Win32;C:\Comp\Source;D:\Shared'
pop graphic-context
push graphic-context
clip-path url(#browsingfield)
fill '#202020' text 118,76 'C:\Comp\Source'
pop graphic-context
fill '#202020' text 118,92 'C:\Build\Bin'

# drop-down and browse buttons at the right end of the fields
fill '#C0C0C0' rectangle 181,34 181,42 rectangle 181,53 181,61 rectangle 181,69 181,77
fill '#E4E4E4' rectangle 182,34 190,42 rectangle 182,53 190,61 rectangle 182,69 190,77
fill '#303030' polygon 184,37 188,37 186,39
fill '#303030' rectangle 184,59 184,59 rectangle 186,59 186,59 rectangle 188,59 188,59
fill '#303030' rectangle 184,75 184,75 rectangle 186,75 186,75 rectangle 188,75 188,75

# the mark: this is where the list goes (2 px, one pixel clear of the field)
fill none stroke '#E01818' stroke-width 2 rectangle 112.5,49.5 193.5,64.5 stroke none

# a check box, then the rule above the dialog buttons
fill '#8A8A8A' rectangle 65,98 71,104
fill white rectangle 66,99 70,103
stroke '#303030' stroke-width 1.2 fill none polyline 66.5,101 68,102.6 70.5,99.3 stroke none
fill '#202020' text 75,104 'Use debug libraries'
fill '#D0D0D0' rectangle 4,110 195,110
fill white rectangle 4,111 195,111

# dialog buttons
fill '#ADADAD' rectangle 100,114 131,126 rectangle 134,114 165,126 rectangle 168,114 195,126
fill '#E6E6E6' rectangle 101,115 130,125 rectangle 135,115 164,125 rectangle 169,115 194,125
fill '#202020' text 110,123 'OK'
fill '#202020' text 139,123 'Cancel'
fill '#202020' text 172,123 'Help'
MVG
)
dialog=$(printf '%s\n' "$dialog" | sed -e "s|@REGULAR@|$regular|g" -e "s|@BOLD@|$bold|g")

# Baseline JFIF, full-resolution colour (no chroma subsampling keeps the red
# mark's edges clean); quality 80 lands near 9 KB.
convert -size 200x131 xc:white -draw "$dialog" \
    -strip -type TrueColor -interlace none -sampling-factor 1x1 -quality 80 \
    -units PixelsPerInch -density 96 \
    JPEG:"$form"/options-dialog.jpg

# --- arrows ------------------------------------------------------------------
# 16 x 16 glyphs as 24-bit BMPs.  Their bottom-left pixel gives the transparent
# colour, so the background is pure white and the arrows never touch the
# bottom row.  #767676 is the lightest grey that still has 4.5:1 contrast
# on white.  -type TrueColor stops ImageMagick from choosing a palette: a
# two-colour picture would otherwise become a 1 bpp BMP.
bmp() {
    convert xpm:- -alpha off -type TrueColor -strip BMP3:"$1"
}

bmp "$form"/arrow-down-right.bmp <<'XPM'
/* XPM */
static char *arrow_down_right[] = {
"16 16 2 1",
". c #FFFFFF",
"# c #767676",
"................",
"................",
"..##............",
"..###...........",
"...###..........",
"....###.........",
".....###.....#..",
"......###...##..",
".......###.###..",
"........######..",
".........#####..",
"........######..",
".......#######..",
"......########..",
"................",
"................"};
XPM

bmp "$form"/arrow-right.bmp <<'XPM'
/* XPM */
static char *arrow_right[] = {
"16 16 2 1",
". c #FFFFFF",
"# c #767676",
"................",
"................",
"........#.......",
"........##......",
"........###.....",
"........####....",
"........#####...",
"..############..",
"..############..",
"........#####...",
"........####....",
"........###.....",
"........##......",
"........#.......",
"................",
"................"};
XPM

# --- program icon ------------------------------------------------------------
# A folder with two sub-folders hanging off it, each followed by a line of
# path: folders and the list made of them.  Hard pixel edges read better at
# 32 x 32 than smoothed ones; the dark outline keeps it visible on dark
# taskbars too.
icon=$(cat <<'XPM'
/* XPM */
static char *varnel[] = {
"32 32 7 1",
". c None",
"o c #9C6A0C",
"b c #D89B22",
"f c #F5C04A",
"h c #FBDC8A",
"l c #6B7C93",
"p c #3B78D8",
"................................",
"..oooooooo......................",
".obbbbbbbbo.....................",
".obbbbbbbbooooooooooooooooo.....",
".obbbbbbbbbbbbbbbbbbbbbbbbbo....",
".obbbbbbbbbbbbbbbbbbbbbbbbbo....",
".ooooooooooooooooooooooooooo....",
".ohhhhhhhhhhhhhhhhhhhhhhhhho....",
".offfffffffffffffffffffffffo....",
".offfffffffffffffffffffffffo....",
".offfffffffffffffffffffffffo....",
".offfffffffffffffffffffffffo....",
".offfffffffffffffffffffffffo....",
".offfffffffffffffffffffffffo....",
".offfffffffffffffffffffffffo....",
"..ooooooooooooooooooooooooo.....",
".....l..........................",
".....l...ooo....................",
".....l..obbboooo................",
".....l..ohhhhhhho...............",
".....l..offfffffo..pppppppppppp.",
".....lllofffffffo..pppppppppppp.",
".....l..offfffffo...............",
".....l...ooooooo................",
".....l..........................",
".....l...ooo....................",
".....l..obbboooo................",
".....l..ohhhhhhho...............",
".....l..offfffffo..ppppppppp....",
".....lllofffffffo..ppppppppp....",
"........offfffffo...............",
".........ooooooo................"};
XPM
)

# PNG32 forces 8-bit RGBA; leaving out the time chunks keeps reruns identical.
printf '%s\n' "$icon" | convert xpm:- -strip \
    -define png:exclude-chunks=date,time PNG32:varnel.png
# ImageMagick stores a 32 x 32 icon as a 32 bpp DIB with its AND mask, the
# classic form that both windres and rc.exe read.
convert varnel.png -strip ICO:varnel.ico
