#include "web/Server.h"

#include <chrono>
#include <thread>

#include "web/Routes.h"

namespace zok::web {

namespace {

// Requests in flight at once, each open page's event stream among them.
constexpr std::size_t serverThreads = 32;

// What every answer carries: nothing of it is cached or framed, and the page
// runs only its own script and style (never one injected into it).
const httplib::Headers safeHeaders = {
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; object-src 'none'; "
     "frame-ancestors 'none'; base-uri 'none'; form-action 'self'"},
};

// The token the request carries; for the page itself, ?token= too (the
// address the server prints), which then becomes the cookie.
std::string tokenGiven(const httplib::Request& request) {
    std::string token = tokenOf(request.get_header_value("Authorization"), request.get_header_value("Cookie"));
    if (token.empty() && request.path == "/" && request.has_param("token")) token = request.get_param_value("token");
    return token;
}

httplib::Server::HandlerResponse guard(Served& served, const httplib::Request& request, httplib::Response& response) {
    const std::string host = request.get_header_value("Host");
    if (!hostAllowed(host, served.bench.listen, served.port)) {
        sendError(response, 403, "the Host header names no address of this server");
        return httplib::Server::HandlerResponse::Handled;
    }
    if (changesSomething(request.method) && !originAllowed(request.get_header_value("Origin"), host)) {
        sendError(response, 403, "a request from another site changes nothing here");
        return httplib::Server::HandlerResponse::Handled;
    }
    if (!sameSecret(tokenGiven(request), served.bench.token)) {
        sendError(response, 401, "the token is missing or wrong: open the address the server printed");
        return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
}

} // namespace

struct BenchServer::State {
    explicit State(Bench bench) : served(std::move(bench)) {}
    Served served;
    std::atomic<bool> stopping = false;
};

void sendJson(httplib::Response& response, const nlohmann::json& json, int status) {
    response.status = status;
    // Texts from files and radios that are not UTF-8 travel with the
    // replacement character, never as a failed answer.
    response.set_content(json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void sendError(httplib::Response& response, int status, const std::string& message) {
    sendJson(response, {{"error", message}}, status);
}

BenchServer::BenchServer(Bench bench) : state_(std::make_unique<State>(std::move(bench))) {
    Served& served = state_->served;
    httplib::Server& http = served.http;
    http.new_task_queue = [] { return new httplib::ThreadPool(serverThreads); };
    http.set_default_headers(safeHeaders);
    http.set_payload_max_length(largestBody);
    // An answer's headers and body go out in two writes: without this each
    // answer would wait for the client's delayed acknowledgement (40 ms).
    http.set_tcp_nodelay(true);
    http.set_pre_routing_handler([&served](const httplib::Request& request, httplib::Response& response) {
        return guard(served, request, response);
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        switch (response.status) {
        case 404: sendError(response, 404, "nothing is served at this address"); break;
        case 413: sendError(response, 413, "the body is larger than 1 MiB"); break;
        case 400: sendError(response, 400, "the request is malformed"); break;
        default: sendError(response, response.status, "the request failed"); break;
        }
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
        std::string what = "unexpected failure";
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
        } catch (...) {
        }
        sendError(response, 500, what);
    });
    addPageRoutes(served);
    addApiRoutes(served);
}

BenchServer::~BenchServer() { stop(); }

std::optional<int> BenchServer::bind() {
    Served& served = state_->served;
    const ListenAddress& listen = served.bench.listen;
    const std::string host = listen.host == "localhost" ? "127.0.0.1" : listen.host;
    int port = listen.port;
    if (port == 0)
        port = served.http.bind_to_any_port(host.c_str());
    else if (!served.http.bind_to_port(host.c_str(), port))
        port = -1;
    if (port <= 0) return std::nullopt;
    served.port = port;
    return port;
}

std::string BenchServer::openAddress() const {
    const Served& served = state_->served;
    return "http://" + authorityOf(served.bench.listen.host, served.port) + "/?token=" + served.bench.token;
}

void BenchServer::run(const std::function<bool()>& stopAsked) {
    std::thread watcher;
    if (stopAsked)
        watcher = std::thread([this, stopAsked] {
            while (!state_->stopping && !stopAsked()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop();
        });
    state_->served.http.listen_after_bind();
    stop();
    if (watcher.joinable()) watcher.join();
    state_->served.jobs.stopAll();
}

void BenchServer::stop() {
    state_->stopping = true;
    // The event streams end first: the server waits for every request.
    state_->served.events.close();
    state_->served.jobs.stopAll();
    state_->served.http.stop();
}

} // namespace zok::web
