#pragma once
// The server's parts that the API's routes share (inside web/ only).
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "web/Bench.h"
#include "web/Events.h"
#include "web/Jobs.h"

namespace zok::web {

struct Served {
    explicit Served(Bench given)
        : bench(std::move(given)), edited(bench.page, bench.pageName), jobs(bench, edited, events) {}
    Bench bench;
    EditedPage edited;
    EventStream events;
    JobBoard jobs;
    httplib::Server http;
    int port = 0;
};

// A JSON answer; an error is {"error": "..."} with its status.
void sendJson(httplib::Response& response, const nlohmann::json& json, int status = 200);
void sendError(httplib::Response& response, int status, const std::string& message);

// The API's routes (/api/...).
void addApiRoutes(Served& served);
// The page itself: /, /app.js, /app.css.
void addPageRoutes(Served& served);
// The OpenAPI description served at /api.
const std::string& openApiText();

} // namespace zok::web
