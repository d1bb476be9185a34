// JSON numbers that RapidJSON's own range checks stop at, for the tests of every reader: finite ones
// that read as their values, and malformed ones that end with their grammar's error, as short ones do.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <rapidjson/error/error.h>

namespace soporte {

struct NumeroFueraDeRango {
    std::string nombre;
    std::string texto;
    rapidjson::ParseErrorCode codigo = rapidjson::kParseErrorNone;  // kParseErrorNone: it reads
    std::size_t posicion = 0;  // of the error, counted from the number's first character
    double valor = 0;          // bit for bit, when it reads
};

inline void PrintTo(const NumeroFueraDeRango& n, std::ostream* os) { *os << n.nombre; }

inline std::vector<NumeroFueraDeRango> numerosFueraDeRango() {
    const std::string ceros(400, '0');
    return {
        {"CeroConExponenteDe400", "0e400", rapidjson::kParseErrorNone, 0, 0.0},
        {"MenosCeroConExponenteYSigno", "-0E+400", rapidjson::kParseErrorNone, 0, -0.0},
        {"MenosCeroConFraccionYExponente", "-0.0e999", rapidjson::kParseErrorNone, 0, -0.0},
        {"CeroConExponenteDeVeinteCifras", "0.000e99999999999999999999", rapidjson::kParseErrorNone, 0, 0.0},
        {"CuatrocientasCifrasDevueltasAlRango", "1" + ceros + "e-390", rapidjson::kParseErrorNone, 0, 1e10},
        {"CuatrocientasCifrasConFraccion", "-1" + ceros + ".5e-399", rapidjson::kParseErrorNone, 0, -10.0},
        {"CuatrocientasCifrasQueQuedanEnCero", "1" + ceros + "e-99999", rapidjson::kParseErrorNone, 0, 0.0},
        {"ExponenteSinCifras", "10e", rapidjson::kParseErrorNumberMissExponent, 3, 0},
        {"ExponenteSinCifrasTrasCuatrocientasCifras", "1" + ceros + "e", rapidjson::kParseErrorNumberMissExponent, 402, 0},
        {"SignoDeExponenteSinCifras", "1" + ceros + "E-", rapidjson::kParseErrorNumberMissExponent, 403, 0},
        {"FraccionYExponenteSinCifras", "-1" + ceros + ".25e+", rapidjson::kParseErrorNumberMissExponent, 407, 0},
        {"PuntoSinCifrasTrasCuatrocientasCifras", "1" + ceros + ".", rapidjson::kParseErrorNumberMissFraction, 402, 0},
    };
}

}  // namespace soporte
