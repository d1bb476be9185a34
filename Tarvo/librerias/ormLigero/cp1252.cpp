// Text conversions of the object model: UTF-8 checks and the Windows-1252 converter.

#include "Tarvo/librerias/ormLigero/interno.h"

namespace Tarvo::librerias::ormLigero::models {

namespace {

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five undefined bytes.
constexpr char32_t kCp1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one code point as one to four bytes: the lead byte carries the length mark and the top
// bits, each later byte six more bits under 10xxxxxx. U+20AC takes the three-byte branch and gives
// E2 82 AC. Nothing is checked here; the callers pass only bytes or entries of the table above.
void anadirUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Next code point of UTF-8 text at `i`; nullopt on a malformed sequence.
std::optional<char32_t> siguienteUtf8(std::string_view s, std::size_t& i) {
    // Reads s[i] unchecked, so the caller must keep i below the size. On failure i stays where it
    // was.
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int n;
    char32_t c;
    if ((b & 0xE0) == 0xC0) { n = 1; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { n = 2; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { n = 3; c = b & 0x07; }
    else return std::nullopt;
    // The last byte needed is at i + n, so it must lie inside the text; a sequence cut off at the
    // end is malformed.
    if (i + static_cast<std::size_t>(n) >= s.size()) return std::nullopt;
    for (int k = 1; k <= n; ++k) {
        auto x = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((x & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (x & 0x3F);
    }
    // Smallest code point each length may hold, indexed by the number of continuation bytes. C0 80
    // decodes to 0, below 0x80, and is refused as overlong; surrogates and values past 0x10FFFF
    // are refused too.
    static constexpr char32_t minimo[4] = {0, 0x80, 0x800, 0x10000};
    if (c < minimo[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(n) + 1;
    return c;
}

bool esCp1252(std::string_view codificacion) {
    std::string c = minusculas(std::string(codificacion));
    return c == "cp1252" || c == "windows-1252" || c == "windows1252";
}

}  // namespace

// Same rules as siguienteUtf8, but over a whole text and with a fast path for ASCII. An empty text
// is valid.
bool esUtf8Valido(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* fin = p + s.size();
    while (p < fin) {
        // Runs of ASCII, eight bytes at a time.
        while (fin - p >= 8) {
            std::uint64_t w;
            // Copied with memcpy because p may not be aligned for a 64-bit read. The mask tests
            // the top bit of all eight bytes at once, so byte order does not matter.
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p >= fin) break;
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t n;
        char32_t cp;
        // Starting at C2 leaves out C0 and C1, which could only begin overlong forms; that is why
        // two-byte sequences need no range check after the loop.
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
        else return false;
        if (static_cast<std::size_t>(fin - p) <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if (n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        // The lead byte alone does not settle the range: F4 90 80 80 passes the tests above but
        // gives 0x110000.
        if (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        p += n + 1;
    }
    return true;
}

// Counts code points by skipping continuation bytes, so "ñ" (C3 B1) counts as 1. The text is not
// validated: stray continuation bytes simply go uncounted.
std::size_t longitudUtf8(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string nombreCodificacion(const Valor& v) {
    if (v.esBytes()) return v.comoBytes().bytes;
    if (v.esTexto()) return v.comoTexto();
    return "cp1252";
}

// UTF-8 input is checked and returned as it is; cp1252 is converted byte by byte. With
// omitirIndefinidos, the five undefined bytes are dropped from the result instead of throwing.
std::string decodificar(std::string_view bytes, std::string_view codificacion, bool omitirIndefinidos) {
    std::string c = minusculas(std::string(codificacion));
    if (c == "utf-8" || c == "utf8") {
        if (!esUtf8Valido(bytes)) throw ErrorCodificacion("Texto UTF-8 no válido");
        return std::string(bytes);
    }
    if (!esCp1252(codificacion)) throw ErrorCodificacion("Codificación desconocida: " + std::string(codificacion));
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        // Outside 0x80..0x9F a cp1252 byte equals its code point, so F1 becomes U+00F1 without the
        // table.
        if (b < 0x80 || b >= 0xA0) {
            anadirUtf8(r, b);
        } else if (char32_t cp = kCp1252Alto[b - 0x80]) {
            anadirUtf8(r, cp);
        } else if (!omitirIndefinidos) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "El byte 0x%02X no está definido en cp1252", b);
            throw ErrorCodificacion(buf);
        }
    }
    return r;
}

std::string codificar(std::string_view texto, std::string_view codificacion) {
    std::string c = minusculas(std::string(codificacion));
    if (c == "utf-8" || c == "utf8") {
        if (!esUtf8Valido(texto)) throw ErrorCodificacion("Texto UTF-8 no válido");
        return std::string(texto);
    }
    if (!esCp1252(codificacion)) throw ErrorCodificacion("Codificación desconocida: " + std::string(codificacion));
    std::string r;
    r.reserve(texto.size());
    std::size_t i = 0;
    while (i < texto.size()) {
        auto cp = siguienteUtf8(texto, i);
        if (!cp) throw ErrorCodificacion("Texto UTF-8 no válido");
        // Code points 0x80..0x9F are left out on purpose: those bytes mean other characters in
        // cp1252, so U+0080 falls through to the search and is refused.
        if (*cp < 0x80 || (*cp >= 0xA0 && *cp <= 0xFF)) {
            r += static_cast<char>(*cp);
            continue;
        }
        bool hallado = false;
        // Reverse lookup in the decoding table: U+2122 stands at k = 25 and becomes byte 0x99. The
        // zero entries are skipped, as they mark bytes with no character.
        for (int k = 0; k < 32; ++k)
            if (kCp1252Alto[k] && kCp1252Alto[k] == *cp) {
                r += static_cast<char>(0x80 + k);
                hallado = true;
                break;
            }
        if (!hallado) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "El carácter U+%04X no se puede codificar en cp1252", static_cast<unsigned>(*cp));
            throw ErrorCodificacion(buf);
        }
    }
    return r;
}

}  // namespace Tarvo::librerias::ormLigero::models
