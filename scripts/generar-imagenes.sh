#!/usr/bin/env bash
# Draws the plug-in's own images (logos, window and tree icons, the viewer's blank picture) with ImageMagick
# and writes them under datos/imagenes/, laid out as the installation has them:
#   datos/imagenes/imagenes/                     the plug-in's images folder (DirectorioImagenes)
#   datos/imagenes/Imagenes/Fotos_Materiales/    the host's picture folder (blanco.bmp)
# The generated files are kept in the repository, so building needs no ImageMagick. Run it again after a
# change here and commit the result.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
destino=$raiz/datos/imagenes
letra=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
letraNormal=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$letra" ] || { echo "needs the DejaVu fonts (fonts-dejavu-core)" >&2; exit 1; }
command -v convert >/dev/null || { echo "needs ImageMagick (convert)" >&2; exit 1; }

# Same bytes on every run: no dates or tool versions in the files.
fijo=(-strip -define png:exclude-chunks=date,time +set date:create +set date:modify)

plug=$destino/imagenes
rm -rf "$plug" "$destino/Imagenes"
mkdir -p "$plug"/{instalacionesTermicas,otrosEquipos,movilidad,iluminacion,estandaresGestion,datosGenerales,consumos,renovables}
mkdir -p "$destino/Imagenes/Fotos_Materiales"

# icono <file> <background> <glyph> [glyph colour]: a 14x14 rounded square with one letter.
icono() {
  local archivo=$1 fondo=$2 signo=$3 tinta=${4:-white}
  convert -size 14x14 xc:none -fill "$fondo" -draw "roundrectangle 0,0 13,13 3,3" \
    -font "$letra" -pointsize 10 -fill "$tinta" -gravity center -annotate +0+0 "$signo" \
    "${fijo[@]}" "$archivo"
}
# punto <file> <colour>: a 14x14 coloured disc with a dark rim.
punto() {
  convert -size 14x14 xc:none -fill "$2" -stroke '#263238' -strokewidth 1 -draw "circle 6.5,6.5 6.5,1" \
    "${fijo[@]}" "$1"
}

# The plug-in icon of its windows: a green house with a "T", at 32 and 16 pixels.
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
for lado in 32 16; do
  m=$((lado - 1)); tejado=$((lado * 2 / 5))
  convert -size ${lado}x${lado} xc:none -fill '#2e7d32' \
    -draw "polygon 0,$tejado $((lado / 2)),0 $m,$tejado" -draw "rectangle $((lado / 8)),$tejado $((m - lado / 8)),$m" \
    -font "$letra" -pointsize $((lado * 5 / 8)) -fill white -gravity south -annotate +0+0 T \
    "${fijo[@]}" "$temporal/icono$lado.png"
done
convert "$temporal/icono32.png" "$temporal/icono16.png" "${fijo[@]}" "$plug/icono.ico"

# The header logos: the same design, Spanish and Catalan subtitle (widths differ on purpose).
logo() {
  local archivo=$1 ancho=$2 subtitulo=$3
  convert -size ${ancho}x56 xc:none -fill '#1b5e20' -draw "roundrectangle 0,0 $((ancho - 1)),55 8,8" \
    -fill '#a5d6a7' -draw "polygon 10,28 26,12 42,28" -draw "rectangle 14,28 38,46" \
    -fill '#1b5e20' -draw "rectangle 22,34 30,46" \
    -font "$letra" -pointsize 22 -fill white -annotate +50+28 "TARVO 3" \
    -font "$letraNormal" -pointsize 11 -fill '#e8f5e9' -annotate +50+46 "$subtitulo" \
    "${fijo[@]}" "$archivo"
}
logo "$plug/logoTarvo3.png" 210 "Auditoría energética"
logo "$plug/logoTarvo3Catalan.png" 230 "Auditoria energètica"

icono "$plug/edificioObjeto.ico" '#546e7a' E
icono "$plug/logoVadro.ico" '#ef6c00' V

t=$plug/instalacionesTermicas
icono "$t/aguaCaliente.ico" '#1565c0' A
icono "$t/calefaccion.ico" '#c62828' C
icono "$t/refrigeracion.ico" '#00838f' R
icono "$t/calefaccionAguaCaliente.ico" '#ad1457' 2
icono "$t/calefaccionRefrigeracion.ico" '#6a1b9a' K
icono "$t/calefaccionRefrigeracionAguaCaliente.ico" '#4e342e' 3
icono "$t/ventiladores.ico" '#455a64' F
icono "$t/ventilacion.ico" '#00695c' V
icono "$t/iluminacion.ico" '#f9a825' L '#212121'
icono "$t/bombeo.ico" '#283593' B
icono "$t/torreRefrigeracion.ico" '#0277bd' T
icono "$t/contribuciones.ico" '#2e7d32' S

o=$plug/otrosEquipos
icono "$o/mixto3.ico" '#4e342e' 3
icono "$o/electrodomesticos.png" '#ef6c00' E
icono "$o/tratamientoAgua.png" '#0288d1' W
icono "$o/elevador.png" '#5d4037' U
icono "$o/edificio.png" '#616161' H
icono "$o/consumo.png" '#827717' Q
icono "$o/parking.png" '#1565c0' P
icono "$o/vending.png" '#8e24aa' V
icono "$o/ofimatica.png" '#37474f' O
punto "$o/verde.png" '#43a047'
punto "$o/rojo.png" '#e53935'
punto "$o/azul.png" '#1e88e5'
punto "$o/naranja.png" '#fb8c00'

m=$plug/movilidad
icono "$m/moto.png" '#d84315' M
icono "$m/coche.png" '#1565c0' C
icono "$m/furgoneta.png" '#2e7d32' F
icono "$m/otros.png" '#757575' +

icono "$plug/iluminacion/iluminacion.ico" '#f9a825' L '#212121'
icono "$plug/estandaresGestion/actuacion.png" '#00897b' G
icono "$plug/datosGenerales/icono.png" '#3949ab' i
icono "$plug/consumos/consumo.png" '#827717' Q
icono "$plug/renovables/renovable.png" '#2e7d32' S

# The viewer's placeholder: a white 250x250 bitmap.
convert -size 250x250 xc:white -strip BMP3:"$destino/Imagenes/Fotos_Materiales/blanco.bmp"

echo "images written under $destino"
