// Small model classes for the object model tests: an audit-like project with records, a host-bridge
// object class, a base class whose register its subclasses share, and a wall class stored in SQLite.
#pragma once

#include <string>
#include <vector>

#include "Tarvo/librerias/ormLigero/models.h"

namespace pruebas {

namespace orm = Tarvo::librerias::ormLigero::models;

// Escapes a document so it can stand inside another as a JSON string.
inline std::string comoTexto(const std::string& doc) {
    std::string e = "\"";
    for (char ch : doc) {
        if (ch == '"' || ch == '\\') e += '\\';
        e += ch;
    }
    return e + "\"";
}

// The host bridge's project: a plain object class (no register), told apart from the audit project by
// its module path.
class ProyectoPuente : public orm::Objeto {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = orm::Clase::declarar<ProyectoPuente>("Proyecto", "pruebas.puente");
        return c;
    }
};

class Proyecto : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c =
            orm::Clase::declarar<Proyecto>("Proyecto", "pruebas.auditoria")
                .registro()
                .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre"}, {"max_length", 10}}))
                .campo("superficie", orm::FloatField::crear({{"min", 0.0}}))
                .campo("proyectoAnfitrion",
                       orm::OneToOneField::crear({{"model", ProyectoPuente::meta()}, {"related_name", "proyectoTarvo"}}));
        return c;
    }
};

class Consumo : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c =
            orm::Clase::declarar<Consumo>("Consumo", "pruebas.auditoria")
                .registro()
                .campo("potencia", orm::FloatField::crear({{"verbose_name", "Potencia"}, {"min", 0.0}, {"max", 100.0}}))
                .campo("meses", orm::IntegerField::crear({}))
                .campo("activo", orm::BooleanField::crear({}))
                .campo("tipo", orm::ChoiceField::crear({{"choices", orm::Valor::lista({"gas", "luz"})}}))
                .campo("fecha", orm::DateField::crear({}))
                .campo("valores", orm::ListField::crear({{"max_length", 2}}))
                .campo("codigo", orm::CharField::crear({{"unico", true}}))
                .campo("proyecto", orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "consumos"}}));
        return c;
    }
    double potencia() const { return getDecimal("potencia"); }
};

// A record with validator operations and an icon operation, the way audit records declare them.
class Luminaria : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c =
            orm::Clase::declarar<Luminaria>("Luminaria", "pruebas.auditoria")
                .registro()
                .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre"}}))
                .campo("horas", orm::FloatField::crear({{"verbose_name", "Horas"}}))
                .campo("proyecto", orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "luminarias"}}))
                .validador("horas",
                           [](orm::Model& m, const orm::Nombrados&) {
                               // Hours are required only for lights that have a name.
                               bool requerido = !m.get("nombre").esNada();
                               return m.getListaErroresDeDescriptor("horas", {{"required", requerido}});
                           })
                .validador("nota", [](orm::Model& m, const orm::Nombrados&) {
                    std::vector<std::string> r;
                    if (m.get("nota") == orm::Valor("mal")) r.push_back("Nota no válida");
                    return r;
                })
                .operacion("posicionIcono", [](orm::Model&, const orm::Nombrados&) { return orm::Valor(4); });
        return c;
    }
};

// A base class declaring the register and a field that two record classes share.
class Equipo : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = orm::Clase::declarar<Equipo>("Equipo", "pruebas.auditoria")
                                   .registro()
                                   .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre"}}))
                                   .campo("anexo", orm::OneToOneField::crear({{"model", Proyecto::meta()}}));
        return c;
    }
};
class Caldera : public Equipo {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = orm::Clase::declarar<Caldera>("Caldera", "pruebas.auditoria", &Equipo::meta())
                                   .campo("rendimiento", orm::FloatField::crear({{"default", 0.9}}));
        return c;
    }
};
class Bomba : public Equipo {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = orm::Clase::declarar<Bomba>("Bomba", "pruebas.auditoria", &Equipo::meta())
                                   .campo("nombre", orm::IntegerField::crear({}));   // hides the base's field
        return c;
    }
};

// Stored table by table in SQLite (the database path is set by each test).
class Muro : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = orm::Clase::declarar<Muro>("Muro", "obra.modelos")
                                   .registro()
                                   .campo("nombre", orm::CharField::crear({}))
                                   .campo("alto", orm::FloatField::crear({}))
                                   .campo("capas", orm::IntegerField::crear({}))
                                   .campo("visible", orm::BooleanField::crear({}));
        return c;
    }
};

inline void declararTodo() {
    ProyectoPuente::meta();
    Proyecto::meta();
    Consumo::meta();
    Luminaria::meta();
    Equipo::meta();
    Caldera::meta();
    Bomba::meta();
    Muro::meta();
}

inline void vaciarRegistros() {
    declararTodo();
    for (orm::Clase* c : {&Proyecto::meta(), &Consumo::meta(), &Luminaria::meta(), &Equipo::meta(), &Muro::meta()})
        c->reset();
}

}  // namespace pruebas
