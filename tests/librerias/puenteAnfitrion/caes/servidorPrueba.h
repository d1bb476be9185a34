// HTTP servers on 127.0.0.1 for the network tests: a cpp-httplib server on an ephemeral port that
// records every request, a port that refuses connections and a port that accepts but never answers.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace soporte {

struct Recibida {
    std::string metodo;
    std::string ruta;  // as sent, not decoded
    httplib::Headers cabeceras;
    std::string cuerpo;
    httplib::Params campos;                 // fields of a form-encoded body
    httplib::MultipartFormDataMap partes;  // parts of a multipart body
    std::string cabecera(const std::string& nombre) const {
        auto it = cabeceras.find(nombre);
        return it == cabeceras.end() ? std::string("<ninguna>") : it->second;
    }
    std::string campo(const std::string& nombre) const {
        auto it = campos.find(nombre);
        return it == campos.end() ? std::string("<ninguno>") : it->second;
    }
};

class ServidorPrueba {
    std::unique_ptr<httplib::Server> propio_;
    std::string esquema_;

public:
    // A plain HTTP server, or the given one (an httplib::SSLServer, with esquema "https").
    explicit ServidorPrueba(std::unique_ptr<httplib::Server> servidor = std::make_unique<httplib::Server>(),
                            std::string esquema = "http")
        : propio_(std::move(servidor)), esquema_(std::move(esquema)), srv(*propio_) {}
    httplib::Server& srv;

    ~ServidorPrueba() {
        if (hilo_.joinable()) {
            srv.stop();
            hilo_.join();
        }
    }
    // Call after the routes are registered.
    void arrancar() {
        puerto_ = srv.bind_to_any_port("127.0.0.1");
        hilo_ = std::thread([this] { srv.listen_after_bind(); });
        while (!srv.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string base() const { return esquema_ + "://127.0.0.1:" + std::to_string(puerto_); }

    // A route that records the request and answers with the given status, body and content type.
    void responder(const std::string& metodo, const std::string& ruta, int estado, std::string cuerpo,
                   std::string tipo = "application/json") {
        auto manejador = [this, estado, cuerpo, tipo](const httplib::Request& req, httplib::Response& res) {
            anotar(req);
            res.status = estado;
            res.set_content(cuerpo, tipo.c_str());
        };
        if (metodo == "GET") srv.Get(ruta, manejador);
        else srv.Post(ruta, manejador);
    }
    // A POST route that records each request and answers with the next reply queued by encolar(), or with
    // 500 "{}" once none is left.
    void responderEnOrden(const std::string& ruta) {
        srv.Post(ruta, [this](const httplib::Request& req, httplib::Response& res) {
            anotar(req);
            std::lock_guard<std::mutex> l(m_);
            auto [estado, cuerpo] = cola_.empty() ? std::pair<int, std::string>{500, "{}"} : cola_.front();
            if (!cola_.empty()) cola_.pop_front();
            res.status = estado;
            res.set_content(cuerpo, "application/json");
        });
    }
    void encolar(int estado, std::string cuerpo) {
        std::lock_guard<std::mutex> l(m_);
        cola_.emplace_back(estado, std::move(cuerpo));
    }
    void anotar(const httplib::Request& req) {
        std::lock_guard<std::mutex> l(m_);
        recibidas_.push_back({req.method, req.target, req.headers, req.body, req.params, req.files});
    }
    std::vector<Recibida> recibidas() {
        std::lock_guard<std::mutex> l(m_);
        return recibidas_;
    }

private:
    int puerto_ = 0;
    std::thread hilo_;
    std::mutex m_;
    std::vector<Recibida> recibidas_;
    std::deque<std::pair<int, std::string>> cola_;
};

// A listening socket that never accepts nor answers (the client waits until its time-out), or, when
// closed at once, a port that refuses connections.
class PuertoMudo {
public:
    explicit PuertoMudo(bool escuchar = true) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        socklen_t largo = sizeof dir;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&dir), &largo);
        puerto_ = ntohs(dir.sin_port);
        if (escuchar) {
            ::listen(fd_, 8);
        } else {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~PuertoMudo() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(puerto_); }

private:
    int fd_ = -1;
    int puerto_ = 0;
};

}  // namespace soporte
