// RapidJSON's document and value, without the library's own deep copy of a value.
//
// A number read from a text its value does not hold carries that text in bytes of the value (see
// lecturaJson::textoLeido) that RapidJSON's copy of an array or an object (`Value(v, asignador)`,
// `CopyFrom`, or a value's `Accept` into a document) drops: it rebuilds the tree through its handlers,
// number by number. So that no copy goes around the one that keeps the texts, that copy does not compile
// where this header is seen: copy a value with lecturaJson::copiar, and a string from its characters
// (`Value(s.GetString(), s.GetStringLength(), a)`). The project's sources take RapidJSON's document through
// this header only.
#pragma once

#include <rapidjson/document.h>

#ifndef TARVO_COPIA_RAPIDJSON_ADMITIDA
namespace rapidjson {
template <>
template <>
GenericValue<UTF8<>, MemoryPoolAllocator<>>::GenericValue(const GenericValue<UTF8<>, MemoryPoolAllocator<>>& rhs,
                                                           MemoryPoolAllocator<>& allocator) = delete;
template <>
template <>
bool GenericValue<UTF8<>, MemoryPoolAllocator<>>::Accept(
    GenericDocument<UTF8<>, MemoryPoolAllocator<>, CrtAllocator>& handler) const = delete;
}  // namespace rapidjson
#endif
