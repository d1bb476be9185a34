/*
 * Answers two questions from constant tables: the g-value of a glazing with a blind, and the July
 * irradiation of a climate zone and orientation. For the first, the U-value is reduced to a glass
 * row and the colour to a column, and the cell where they meet is returned without interpolation.
 * The second has no function of its own: callers read the nested map directly. Nothing here
 * changes after loading, so calls do not depend on each other or on their order.
 */
#include "Tarvo/librerias/puenteAnfitrion/acristalaSombra.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace Tarvo::librerias::puenteAnfitrion::acristalaSombra {
namespace {

// g-value of glazing with a blind by glass type (rows) and blind colour (columns).
constexpr std::array<std::string_view, 4> colores = {"blanco", "pastel", "oscuro", "negro"};
// The row is the number returned by tipoVidrio and the column is the position of the colour in
// colores. Reordering either one without the other shifts the results silently, because nothing
// checks the match. Within a row the values rise from "blanco" to "negro".
constexpr double diccionarioPersianas[4][4] = {
    {0.06, 0.11, 0.15, 0.19},  // "Vidrio sencillo"
    {0.05, 0.08, 0.11, 0.14},  // "Vidrio doble"
    {0.03, 0.05, 0.08, 0.1},   // "Vidrio doble bajo emisivo"
    {0.03, 0.05, 0.06, 0.08},  // "Vidrio triple bajo emisivo"
};

// Returns a row index of diccionarioPersianas, from 0 to 3. The tests run from the highest limit
// down, so each one needs only its lower bound. The comparisons are strict, and a U exactly on a
// limit belongs to the next row: 5.0 gives 1, 2.5 gives 2 and 1.8 gives 3. NaN fails the three
// tests and also ends in row 3.
int tipoVidrio(double U) {
    if (U > 5.0) return 0;
    if (U > 2.5) return 1;
    if (U > 1.8) return 2;
    return 3;
}

}  // namespace

// Searches the four colours in order and consults U only once one matches, so an unknown colour
// throws whatever the U. For example, U = 2.7 with "oscuro" gives row 1 and column 2, that is
// 0.11.
double transmitanciaTotalDeEnergiaSolarAcristalamientosConPersianas(double U, const std::string& color) {
    for (std::size_t c = 0; c < colores.size(); ++c) {
        if (colores[c] == color) return diccionarioPersianas[tipoVidrio(U)][c];
    }
    // No default colour is substituted here: an empty text or "Blanco" with a capital gets this
    // far too. The quotes in the message make an empty or padded word visible.
    throw std::out_of_range("'" + color + "'");
}

// Read as zone first and orientation second: at("D3").at("Sur") is 89.15. The table is const, so
// operator[] does not compile on it and a mistyped key cannot add an empty entry. A new zone needs
// its nine orientations, since at() throws for a missing one. The maps are filled at program
// start, so initialisers of globals in other source files must not read them: the order between
// files is not fixed. The extern declaration in the header gives this const object the external
// linkage that other files need.
const TablaIrradiacion diccionarioIrradiacionJulio = {
    {"A3", {{"Norte", 59.39}, {"NE", 96.73}, {"Este", 127.81}, {"SE", 117.82}, {"Sur", 89.53}, {"SO", 115.84}, {"Oeste", 124.7}, {"NO", 94.3}, {"Techo", 220.36}}},
    {"A4", {{"Norte", 61.12}, {"NE", 99.25}, {"Este", 132.86}, {"SE", 123.7}, {"Sur", 94.78}, {"SO", 123.83}, {"Oeste", 133.97}, {"NO", 100.69}, {"Techo", 235.35}}},
    {"B3", {{"Norte", 57.92}, {"NE", 92.03}, {"Este", 121.85}, {"SE", 114.45}, {"Sur", 89.73}, {"SO", 114.64}, {"Oeste", 122.02}, {"NO", 92.07}, {"Techo", 220.33}}},
    {"B4", {{"Norte", 61.0}, {"NE", 101.7}, {"Este", 135.64}, {"SE", 125.09}, {"Sur", 94.13}, {"SO", 121.94}, {"Oeste", 131.14}, {"NO", 98.48}, {"Techo", 235.31}}},
    {"C1", {{"Norte", 56.85}, {"NE", 88.49}, {"Este", 114.47}, {"SE", 106.12}, {"Sur", 81.72}, {"SO", 101.55}, {"Oeste", 108.06}, {"NO", 84.0}, {"Techo", 195.77}}},
    {"C2", {{"Norte", 58.23}, {"NE", 96.61}, {"Este", 128.05}, {"SE", 117.89}, {"Sur", 88.17}, {"SO", 111.22}, {"Oeste", 118.78}, {"NO", 90.17}, {"Techo", 217.19}}},
    {"C3", {{"Norte", 59.61}, {"NE", 97.05}, {"Este", 128.62}, {"SE", 118.69}, {"Sur", 89.37}, {"SO", 115.69}, {"Oeste", 125.22}, {"NO", 95.24}, {"Techo", 220.34}}},
    {"C4", {{"Norte", 60.36}, {"NE", 101.78}, {"Este", 136.41}, {"SE", 126.01}, {"Sur", 94.84}, {"SO", 121.68}, {"Oeste", 130.08}, {"NO", 97.16}, {"Techo", 235.35}}},
    {"D1", {{"Norte", 56.51}, {"NE", 88.53}, {"Este", 114.54}, {"SE", 106.15}, {"Sur", 81.96}, {"SO", 101.33}, {"Oeste", 107.19}, {"NO", 82.96}, {"Techo", 195.8}}},
    {"D2", {{"Norte", 58.27}, {"NE", 94.76}, {"Este", 125.48}, {"SE", 116.31}, {"Sur", 88.51}, {"SO", 113.39}, {"Oeste", 121.59}, {"NO", 92.18}, {"Techo", 217.18}}},
    {"D3", {{"Norte", 58.91}, {"NE", 94.22}, {"Este", 124.81}, {"SE", 116.03}, {"Sur", 89.15}, {"SO", 115.91}, {"Oeste", 125.24}, {"NO", 94.95}, {"Techo", 220.32}}},
    {"E1", {{"Norte", 56.67}, {"NE", 88.95}, {"Este", 114.88}, {"SE", 106.34}, {"Sur", 82.09}, {"SO", 101.16}, {"Oeste", 106.71}, {"NO", 82.58}, {"Techo", 195.79}}},
    {"A1c", {{"Norte", 60.7}, {"NE", 92.08}, {"Este", 107.59}, {"SE", 86.64}, {"Sur", 53.96}, {"SO", 86.32}, {"Oeste", 106.2}, {"NO", 90.43}, {"Techo", 195.58}}},
    {"A2c", {{"Norte", 61.64}, {"NE", 100.05}, {"Este", 119.62}, {"SE", 95.52}, {"Sur", 56.26}, {"SO", 91.6}, {"Oeste", 113.03}, {"NO", 94.66}, {"Techo", 216.93}}},
    {"A3c", {{"Norte", 65.16}, {"NE", 104.09}, {"Este", 123.24}, {"SE", 96.75}, {"Sur", 55.46}, {"SO", 94.84}, {"Oeste", 119.85}, {"NO", 101.22}, {"Techo", 220.08}}},
    {"A4c", {{"Norte", 66.24}, {"NE", 106.01}, {"Este", 127.09}, {"SE", 100.74}, {"Sur", 58.43}, {"SO", 102.22}, {"Oeste", 129.54}, {"NO", 108.0}, {"Techo", 235.08}}},
    {"B1c", {{"Norte", 62.03}, {"NE", 94.7}, {"Este", 111.24}, {"SE", 89.32}, {"Sur", 54.32}, {"SO", 86.49}, {"Oeste", 107.33}, {"NO", 92.0}, {"Techo", 195.57}}},
    {"B2c", {{"Norte", 62.8}, {"NE", 98.2}, {"Este", 116.52}, {"SE", 92.9}, {"Sur", 55.18}, {"SO", 94.02}, {"Oeste", 118.23}, {"NO", 99.5}, {"Techo", 216.9}}},
    {"B3c", {{"Norte", 64.72}, {"NE", 103.16}, {"Este", 122.46}, {"SE", 96.54}, {"Sur", 55.97}, {"SO", 95.26}, {"Oeste", 120.03}, {"NO", 101.0}, {"Techo", 220.11}}},
    {"B4c", {{"Norte", 66.06}, {"NE", 106.88}, {"Este", 128.05}, {"SE", 101.19}, {"Sur", 57.89}, {"SO", 99.94}, {"Oeste", 126.41}, {"NO", 105.8}, {"Techo", 235.08}}},
    {"C1c", {{"Norte", 61.18}, {"NE", 91.62}, {"Este", 107.19}, {"SE", 86.49}, {"Sur", 54.19}, {"SO", 88.17}, {"Oeste", 109.31}, {"NO", 92.94}, {"Techo", 195.57}}},
    {"C2c", {{"Norte", 63.06}, {"NE", 101.03}, {"Este", 119.95}, {"SE", 94.85}, {"Sur", 55.33}, {"SO", 91.94}, {"Oeste", 114.83}, {"NO", 96.7}, {"Techo", 216.91}}},
    {"C3c", {{"Norte", 63.15}, {"NE", 100.28}, {"Este", 119.36}, {"SE", 95.02}, {"Sur", 56.22}, {"SO", 96.18}, {"Oeste", 120.49}, {"NO", 100.72}, {"Techo", 220.1}}},
    {"C4c", {{"Norte", 64.95}, {"NE", 107.93}, {"Este", 129.02}, {"SE", 101.38}, {"Sur", 57.65}, {"SO", 97.95}, {"Oeste", 122.21}, {"NO", 101.72}, {"Techo", 235.05}}},
    {"D1c", {{"Norte", 59.36}, {"NE", 89.55}, {"Este", 105.74}, {"SE", 86.9}, {"Sur", 55.6}, {"SO", 85.63}, {"Oeste", 103.96}, {"NO", 88.3}, {"Techo", 195.59}}},
    {"D2c", {{"Norte", 62.98}, {"NE", 98.35}, {"Este", 116.78}, {"SE", 93.15}, {"Sur", 55.16}, {"SO", 94.32}, {"Oeste", 118.89}, {"NO", 100.17}, {"Techo", 216.92}}},
    {"D3c", {{"Norte", 63.79}, {"NE", 102.24}, {"Este", 121.33}, {"SE", 95.77}, {"Sur", 55.79}, {"SO", 94.87}, {"Oeste", 118.9}, {"NO", 99.71}, {"Techo", 220.1}}},
    {"E1c", {{"Norte", 60.74}, {"NE", 91.03}, {"Este", 106.12}, {"SE", 85.63}, {"Sur", 53.95}, {"SO", 85.66}, {"Oeste", 105.32}, {"NO", 89.87}, {"Techo", 195.58}}},
    {"alpha1", {{"Norte", 60.59}, {"NE", 92.34}, {"Este", 108.38}, {"SE", 87.67}, {"Sur", 54.6}, {"SO", 85.65}, {"Oeste", 104.9}, {"NO", 89.43}, {"Techo", 195.56}}},
    {"alpha2", {{"Norte", 62.89}, {"NE", 99.0}, {"Este", 117.97}, {"SE", 94.19}, {"Sur", 56.0}, {"SO", 94.88}, {"Oeste", 119.03}, {"NO", 99.82}, {"Techo", 216.93}}},
    {"alpha3", {{"Norte", 63.76}, {"NE", 101.98}, {"Este", 121.5}, {"SE", 96.44}, {"Sur", 56.3}, {"SO", 95.45}, {"Oeste", 119.73}, {"NO", 100.47}, {"Techo", 220.11}}},
    {"alpha4", {{"Norte", 64.62}, {"NE", 104.21}, {"Este", 125.36}, {"SE", 100.0}, {"Sur", 58.41}, {"SO", 100.76}, {"Oeste", 126.69}, {"NO", 105.33}, {"Techo", 235.08}}},
};

}  // namespace Tarvo::librerias::puenteAnfitrion::acristalaSombra
