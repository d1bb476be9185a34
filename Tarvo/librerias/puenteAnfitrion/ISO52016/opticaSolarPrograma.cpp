// opticaSolar run as a program: prints the twelve monthly solar factors of a sample glazing (U 3.0, g 0.5,
// vertical, facing 60° east of south, latitude 40.4°) and draws them against the characteristic days as an SVG
// figure. Usage: opticaSolar [figure.svg]   (default: factorSolarCalculado.svg in the current folder)

#include "Tarvo/librerias/numeros.h"
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/opticaSolar.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace os = Tarvo::librerias::puenteAnfitrion::ISO52016::opticaSolar;
namespace num = Tarvo::librerias::numeros;

// Escapes the five XML special characters of a text.
std::string xml(const std::string& texto) {
    // Builds a new string in one pass over the input, so the ampersand that an escape brings in is
    // never escaped again. Other bytes, those of a multi-byte character such as ñ included, pass
    // through unchanged.
    std::string r;
    for (char c : texto) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            case '\'': r += "&apos;"; break;
            default: r += c;
        }
    }
    return r;
}

// A minimal line-plot figure written as SVG: one plot area, axis labels, grid lines, a title.
class FiguraSvg {
public:
    // svg() pairs x and y by index and reads y_ at every index of x_, so y must be at least as
    // long as x. Both must hold at least one value, because rango dereferences the extremes it
    // finds.
    FiguraSvg(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {}

    void ejeX(std::string etiqueta) { etiquetaX_ = std::move(etiqueta); }
    void ejeY(std::string etiqueta) { etiquetaY_ = std::move(etiqueta); }
    void titulo(std::string t) { titulo_ = std::move(t); }

    // Widens the data ranges to whole tick steps, then writes the elements in painting order,
    // since later SVG elements cover earlier ones: background, grid, frame, tick labels, line,
    // points and texts. The margins leave a plot area of 690 by 370: 800 − 80 − 30 and 500 − 60 −
    // 70.
    std::string svg() const {
        constexpr double ancho = 800, alto = 500, izq = 80, der = 30, arriba = 60, abajo = 70;
        const double w = ancho - izq - der, h = alto - arriba - abajo;
        // Plain variables: the lambdas below capture them, and clang 14 captures no structured binding.
        double xmin, xmax, ymin, ymax;
        std::tie(xmin, xmax) = rango(x_);
        std::tie(ymin, ymax) = rango(y_);
        double pasoX = pasoRedondo(xmax - xmin), pasoY = pasoRedondo(ymax - ymin);
        // The limits move outwards to multiples of the step, so every point falls inside the frame
        // and the ticks land on round values. Days 15 to 349 give a step of 100 and an axis from 0
        // to 400.
        xmin = std::floor(xmin / pasoX) * pasoX;
        xmax = std::ceil(xmax / pasoX) * pasoX;
        ymin = std::floor(ymin / pasoY) * pasoY;
        ymax = std::ceil(ymax / pasoY) * pasoY;
        auto px = [&](double v) { return izq + (v - xmin) / (xmax - xmin) * w; };
        // SVG heights grow downwards, hence the subtraction: ymin lands at 430, the bottom of the
        // frame, and ymax at 60, its top.
        auto py = [&](double v) { return arriba + h - (v - ymin) / (ymax - ymin) * h; };
        auto n = [](double v) { return num::fijoRedondeado(v, 2); };

        std::ostringstream s;
        s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << ancho << "\" height=\"" << alto
          << "\" viewBox=\"0 0 " << ancho << ' ' << alto << "\" font-family=\"sans-serif\">\n"
          << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
        s << "<g stroke=\"#d0d0d0\" stroke-width=\"1\">\n";
        // Repeated addition of the step accumulates rounding, so the loop runs to half a step past
        // the limit; with a plain v <= xmax the last line could be lost. The label loops use the
        // same bounds, which gives each line its label.
        for (double v = xmin; v <= xmax + pasoX / 2; v += pasoX) {
            s << "<line x1=\"" << n(px(v)) << "\" y1=\"" << arriba << "\" x2=\"" << n(px(v)) << "\" y2=\""
              << arriba + h << "\"/>\n";
        }
        for (double v = ymin; v <= ymax + pasoY / 2; v += pasoY) {
            s << "<line x1=\"" << izq << "\" y1=\"" << n(py(v)) << "\" x2=\"" << izq + w << "\" y2=\"" << n(py(v))
              << "\"/>\n";
        }
        s << "</g>\n<rect x=\"" << izq << "\" y=\"" << arriba << "\" width=\"" << w << "\" height=\"" << h
          << "\" fill=\"none\" stroke=\"black\"/>\n<g font-size=\"12\">\n";
        for (double v = xmin; v <= xmax + pasoX / 2; v += pasoX) {
            s << "<text x=\"" << n(px(v)) << "\" y=\"" << arriba + h + 18 << "\" text-anchor=\"middle\">"
              << num::fijoRedondeado(v, decimales(pasoX)) << "</text>\n";
        }
        int decimalesY = decimales(pasoY);
        for (double v = ymin; v <= ymax + pasoY / 2; v += pasoY) {
            s << "<text x=\"" << izq - 8 << "\" y=\"" << n(py(v) + 4) << "\" text-anchor=\"end\">"
              << num::fijoRedondeado(v, decimalesY) << "</text>\n";
        }
        s << "</g>\n<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"2\" points=\"";
        for (std::size_t i = 0; i < x_.size(); ++i) s << (i ? " " : "") << n(px(x_[i])) << ',' << n(py(y_[i]));
        s << "\"/>\n<g fill=\"#1f77b4\">\n";
        for (std::size_t i = 0; i < x_.size(); ++i) {
            s << "<circle cx=\"" << n(px(x_[i])) << "\" cy=\"" << n(py(y_[i])) << "\" r=\"3.5\"/>\n";
        }
        s << "</g>\n<text x=\"" << izq + w / 2 << "\" y=\"" << alto - 20 << "\" font-size=\"14\" text-anchor=\"middle\">"
          << xml(etiquetaX_) << "</text>\n"
          << "<text transform=\"translate(22 " << arriba + h / 2 << ") rotate(-90)\" font-size=\"14\" "
          << "text-anchor=\"middle\">" << xml(etiquetaY_) << "</text>\n"
          << "<text x=\"" << ancho / 2 << "\" y=\"32\" font-size=\"16\" text-anchor=\"middle\">" << xml(titulo_)
          << "</text>\n</svg>\n";
        return s.str();
    }

private:
    static std::pair<double, double> rango(const std::vector<double>& v) {
        auto [a, b] = std::minmax_element(v.begin(), v.end());
        double lo = *a, hi = *b;
        // A constant series would have amplitude zero, leading to log10(0) in pasoRedondo and a
        // division by zero in the scaling. Half a unit on each side avoids both: a series fixed at
        // 0.5 is drawn from 0 to 1.
        if (hi - lo < 1e-12) {
            lo -= 0.5;
            hi += 0.5;
        }
        return {lo, hi};
    }

    // Decimal places that show a tick step exactly.
    static int decimales(double paso) { return std::max(0, static_cast<int>(std::ceil(-std::log10(paso) - 1e-9))); }

    // A step of 1, 2 or 5 times a power of ten giving about six divisions.
    static double pasoRedondo(double amplitud) {
        // The amplitude must be positive, which rango ensures. potencia is the power of ten at or
        // below the raw step: 334 / 6 = 55.7 gives 10, the candidates 10, 20 and 50 all fall
        // short, and the result is 100. An amplitude of 0.25 gives 0.042 and a step of 0.05.
        double bruto = amplitud / 6, potencia = std::pow(10.0, std::floor(std::log10(bruto)));
        for (double f : {1.0, 2.0, 5.0}) {
            if (bruto <= f * potencia) return f * potencia;
        }
        return 10 * potencia;
    }

    std::vector<double> x_, y_;
    std::string etiquetaX_, etiquetaY_, titulo_;
};

std::string lista(const os::SerieMensual& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + num::textoMaquina(v[i]);
    return s + "]";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const double U = 3.0, g = 0.5;
        const double aRad = std::numbers::pi / 180;
        const double latitud = 40.4 * aRad, anguloOrientacion = -60.0 * aRad, inclinacionSuperficie = 90.0 * aRad;
        std::string destino = argc > 1 ? argv[1] : "factorSolarCalculado.svg";

        std::cout << "anguloOrientacion: " << num::textoMaquina(anguloOrientacion) << '\n';
        os::SerieMensual fs = os::factorSolarCalculado(U, g, {.anguloOrientacion = anguloOrientacion,
                                                              .inclinacionSuperficie = inclinacionSuperficie,
                                                              .latitud = latitud});
        // The factors are printed before the figure is written, so they still reach standard
        // output when the file cannot be created.
        std::cout << "factor solar calculado: " << lista(fs) << '\n';

        FiguraSvg figura(std::vector<double>(os::diasCaracteristicosDeCadaMes.begin(), os::diasCaracteristicosDeCadaMes.end()),
                         std::vector<double>(fs.begin(), fs.end()));
        figura.ejeX("Dia del año");
        figura.ejeY("Factor solar");
        figura.titulo("Factor solar calculado orientacion: " + num::textoDecimal(anguloOrientacion * 180 / std::numbers::pi) +
                      " - U: " + num::textoDecimal(U) + " - g: " + num::textoDecimal(g));
        std::ofstream salida(destino, std::ios::binary);
        salida << figura.svg();
        // Closing first flushes what is still buffered, so the test below sees a failed open, a
        // failed write and a failed flush alike.
        salida.close();
        if (!salida) throw std::runtime_error("cannot write " + destino);
        std::cout << destino << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "opticaSolar: " << e.what() << '\n';
        return 1;
    }
}
